/*
 * Takes cDownloadManager from a list of files to the installed results and checks its state, its
 * errors and what is left on disk. A test prepares its server and folder, adds files, calls
 * start() and waitUntilFinished(), and then reads the outcome from the manager and from the shared
 * file objects. Bytes collect in a ".download" file beside the target, which replaces the target
 * only when the transfer is whole. When partial files are kept, a ".download.validator" file holds
 * the ETag with which a later manager asks for the rest.
 */
#include "networking/cDownloadManager.h"
#include "networking/cTransferSettings.h"

#include "FileBytes.h"
#include "cLoopbackServer.h"
#include "cRawHTTPServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <latch>
#include <mutex>
#include <sstream>
#include <string>

using namespace zopNetworking;
using qrxTest::cLoopbackServer;
using qrxTest::cRawHTTPServer;

namespace
{

zopIO::cURI uri(std::string const& text)
{
    return zopIO::cURI(std::string_view(text));
}

// Gives the same bytes for the same size and seed, so a server's body and the installed file can
// be compared without stored data.
std::string content(size_t size, int seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
    {
        // The term i / 253 breaks the period of 256 that i * 31 alone would have: with seed 0,
        // byte 0 is 0 but byte 256 is 1. A block moved by 256 bytes is therefore noticed. Each
        // step of the seed shifts the values by 7.
        bytes[i] = static_cast<char>((i * 31 + static_cast<size_t>(seed) * 7 + i / 253) & 0xff);
    }
    return bytes;
}

// Builds a raw HTTP answer. Content-Length counts the whole body even when sentBytes cuts it,
// which is how a broken transfer is played: "0123456789" with 4 announces ten bytes and sends
// "0123". Each line in headers must bring its own line break, as the next header follows directly.
std::string answer(std::string const& statusLine, std::string const& headers, std::string const& body,
                   size_t sentBytes = std::string::npos)
{
    return "HTTP/1.1 " + statusLine + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           headers + "Connection: close\r\n\r\n" + body.substr(0, sentBytes);
}

class DownloadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A parameterised test's name holds a "/": it would make a nested folder
        // whose parent stayed behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        // The process id and the test name keep the folders of tests that run at the same time
        // apart.
        mFolder = std::filesystem::temp_directory_path() /
                  ("qrx-downloads-" + std::to_string(::getpid()) + "-" + name);
        // An earlier run that ended before TearDown may have left a folder of the same name; its
        // partial files would change what is resumed.
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    // Creates nothing on disk. An expected size of 0 means unknown: the manager then asks the
    // server with a HEAD request before it transfers. The caller can keep the pointer to read the
    // size or the failure from it afterwards.
    std::shared_ptr<cDownloadableFile> file(std::string const& url, std::string const& name, int64_t expected)
    {
        auto result = std::make_shared<cDownloadableFile>(uri(url));
        result->setTargetFile(zopIO::cFile(zopIO::cUNCPath((mFolder / name).string())));
        result->setExpectedSize(expected);
        return result;
    }
    std::filesystem::path path(std::string const& name) const { return mFolder / name; }

    std::filesystem::path mFolder;
};

// The parameter is handed to the manager's constructor. The expectations are the same for each
// value, 0 included.
class DownloadManagerWorkersTest : public DownloadManagerTest, public ::testing::WithParamInterface<int>
{
};

} // namespace

TEST_P(DownloadManagerWorkersTest, SeveralFilesArriveWhole)
{
    cLoopbackServer server;
    std::vector<std::string> bodies;
    for (int i = 0; i < 7; ++i)
    {
        // The sizes run from 20000 to 66662 and the seeds differ, so a file that received another
        // one's bytes fails the comparison.
        bodies.push_back(content(20000 + static_cast<size_t>(i) * 7777, i));
        server.getServer().Get("/files/" + std::to_string(i),
                               [body = bodies.back()](httplib::Request const&, httplib::Response& response)
                               { response.set_content(body, "application/octet-stream"); });
    }
    server.start();

    cDownloadManager manager(GetParam());
    cDownloadManager::FileList files;
    for (int i = 0; i < 7; ++i)
    {
        // Every other size is left for the size query.
        int64_t const expected = i % 2 == 0 ? static_cast<int64_t>(bodies[i].size()) : 0;
        files.push_back(
            file(server.url("/files/" + std::to_string(i)), "sub/f" + std::to_string(i), expected));
    }
    manager.addDownloads(files);
    std::filesystem::create_directories(path("sub"));
    // f0 starts with a target already in place, the other six without one, so both replacing and
    // creating are covered.
    writeFile(path("sub/f0"), "old content, replaced");
    manager.start(true);
    manager.waitUntilFinished();

    EXPECT_EQ(manager.getState(), kDownloadStateFinished);
    EXPECT_EQ(manager.getErrorCode(), kTransferNoError);
    EXPECT_FLOAT_EQ(manager.getProgress(), 1.0f);
    for (int i = 0; i < 7; ++i)
    {
        // Compared inside EXPECT_TRUE so that a failure prints the index and not tens of thousands
        // of bytes.
        EXPECT_TRUE(readFile(path("sub/f" + std::to_string(i))) == bodies[i]) << i;
        EXPECT_FALSE(std::filesystem::exists(path("sub/f" + std::to_string(i) + ".download")));
        // Files 1, 3 and 5 began with 0, so this also checks that the size found by the query is
        // written back to the file object.
        EXPECT_EQ(files[i]->getExpectedSize(), static_cast<int64_t>(bodies[i].size()));
    }
}

TEST_P(DownloadManagerWorkersTest, EverySizeIsKnownBeforeTheFirstTransfer)
{
    // Guards the list of methods, as the server may run several handlers at once.
    std::mutex mutex;
    std::vector<std::string> methods;
    std::string const body = content(30000, 9);
    cLoopbackServer server;
    // httplib also passes HEAD requests to a Get handler, so this one route records both the size
    // queries and the transfers.
    server.getServer().Get("/files/\\d+",
                           [&](httplib::Request const& request, httplib::Response& response)
                           {
                               {
                                   std::lock_guard lock(mutex);
                                   methods.push_back(request.method);
                               }
                               response.set_content(body, "application/octet-stream");
                           });
    server.start();

    cDownloadManager manager(GetParam());
    for (int i = 0; i < 5; ++i)
    {
        manager.addDownload(file(server.url("/files/" + std::to_string(i)), "f" + std::to_string(i), 0));
    }
    manager.start(true);
    manager.waitUntilFinished();

    EXPECT_EQ(manager.getState(), kDownloadStateFinished);
    // No file came with a size, so the total of 150000 can only stem from the answers to the HEAD
    // requests.
    EXPECT_EQ(manager.getBytesToTransfer(), 5 * 30000);
    // Only methods are recorded, not paths. Several workers may take the files in any order, as
    // long as the fifth HEAD comes before the first GET.
    std::vector<std::string> const expected = {"HEAD", "HEAD", "HEAD", "HEAD", "HEAD",
                                               "GET",  "GET",  "GET",  "GET",  "GET"};
    std::lock_guard lock(mutex); // the handlers ran on the server's threads
    EXPECT_EQ(methods, expected);
}

// Each TEST_P runs three times. GoogleTest ends the names with the index and not the value: "/2"
// is the run with 3.
INSTANTIATE_TEST_SUITE_P(Workers, DownloadManagerWorkersTest, ::testing::Values(0, 1, 3));

TEST_F(DownloadManagerTest, ErrorStatusFailsAndLeavesTheOldTarget)
{
    cLoopbackServer server;
    server.start();
    writeFile(path("kept"), "old content");

    cDownloadManager manager(2);
    auto const missing = file(server.url("/missing"), "kept", 0);
    manager.addDownload(missing);
    // Even with partial files kept, the body of an error answer must not stay behind as the start
    // of the file.
    manager.setKeepPartialFiles(true);
    manager.start();
    manager.waitUntilFinished();

    EXPECT_EQ(manager.getState(), kDownloadStateFailed);
    EXPECT_EQ(manager.getErrorCode(), kTransferGenericError);
    EXPECT_EQ(missing->getFailureKind(), kTransferGenericError);
    EXPECT_EQ(readFile(path("kept")), "old content");
    EXPECT_FALSE(std::filesystem::exists(path("kept.download")));
}

TEST_F(DownloadManagerTest, BytesToTransferLeaveOutWhatTheTemporaryFilesHold)
{
    cDownloadManager manager(1);
    manager.addDownload(file("http://127.0.0.1:9/a", "a", 1000));
    manager.addDownload(file("http://127.0.0.1:9/b", "b", 500));
    manager.addDownload(file("http://127.0.0.1:9/c", "c", 100));
    // The temporary files have to exist before start(), which takes their sizes into account.
    writeFile(path("a.download"), std::string(300, 'x'));
    writeFile(path("c.download"), std::string(150, 'x'));
    manager.setKeepPartialFiles(true);
    manager.start();
    // File a lacks 1000 - 300 = 700 bytes and b all 500. The temporary file of c is longer than
    // the file itself, 150 against 100, and counts as 0 rather than -50. The sum must be ready
    // when start() returns, before the transfers have ended.
    EXPECT_EQ(manager.getBytesToTransfer(), 700 + 500 + 0);
    manager.waitUntilFinished();
    EXPECT_EQ(manager.getState(), kDownloadStateFailed);
}

TEST_F(DownloadManagerTest, CutTransferResumesWithARangeWhenPartialFilesAreKept)
{
    std::string const body = content(50000, 3);
    size_t const cut = 20000;
    // The raw server gives its answers in the order of the requests. The first announces 50000
    // bytes and breaks off after 20000, the second delivers bytes 20000 to 49999.
    cRawHTTPServer server(
        {answer("200 OK", "ETag: \"v1\"\r\n", body, cut),
         answer("206 Partial Content",
                "ETag: \"v1\"\r\nContent-Range: bytes " + std::to_string(cut) + "-" +
                    std::to_string(body.size() - 1) + "/" + std::to_string(body.size()) + "\r\n",
                body.substr(cut))});
    writeFile(path("data"), "old content");
    // The size is given so that no HEAD request uses up the first answer.
    auto const download = file(server.url("/data"), "data", static_cast<int64_t>(body.size()));

    cDownloadManager first(1);
    first.setKeepPartialFiles(true);
    first.addDownload(download);
    first.start();
    first.waitUntilFinished();
    EXPECT_EQ(first.getState(), kDownloadStateFailed);
    EXPECT_EQ(readFile(path("data")), "old content");
    EXPECT_TRUE(readFile(path("data.download")) == body.substr(0, cut));
    // The ETag is stored with its quotation marks, since If-Range has to repeat it exactly.
    EXPECT_EQ(readFile(path("data.download.validator")), "\"v1\"");

    // A new manager takes over the same file, as after a restart: the 20000 bytes and the ETag are
    // found on disk.
    cDownloadManager second(1);
    second.setKeepPartialFiles(true);
    second.addDownload(download);
    second.start();
    // Only the missing 50000 - 20000 = 30000 bytes count.
    EXPECT_EQ(second.getBytesToTransfer(), static_cast<int64_t>(body.size() - cut));
    second.waitUntilFinished();

    EXPECT_EQ(second.getState(), kDownloadStateFinished);
    EXPECT_EQ(server.getRequest(0).find("Range:"), std::string::npos);
    // The range begins at the size of the partial file, which is the first missing byte as offsets
    // count from 0, and has no end.
    EXPECT_NE(server.getRequest(1).find("\r\nRange: bytes=20000-\r\n"), std::string::npos)
        << server.getRequest(1);
    // If-Range asks for the rest only if the ETag still matches; otherwise the server sends the
    // whole file. Without it, the start of an old version could be joined to the end of a new one.
    EXPECT_NE(server.getRequest(1).find("\r\nIf-Range: \"v1\"\r\n"), std::string::npos);
    EXPECT_TRUE(readFile(path("data")) == body);
    EXPECT_FALSE(std::filesystem::exists(path("data.download")));
    EXPECT_FALSE(std::filesystem::exists(path("data.download.validator")));
}

TEST_F(DownloadManagerTest, ResumeAnswersThatDoNotFitStartOver)
{
    std::string const body = content(30000, 5);
    // Describes bytes 0 to 29999 of 30000, although the request asks for those from 1000 on.
    std::string const range = "Content-Range: bytes 0-" + std::to_string(body.size() - 1) + "/" +
                              std::to_string(body.size()) + "\r\n";
    struct Case
    {
        char const* mName;
        std::vector<std::string> mAnswers;
    };
    // A 200 already brings the whole body, so the first case needs one answer. The other two
    // answers cannot be used, and a second request without a range has to follow.
    Case const cases[] = {
        {"server ignores the range", {answer("200 OK", "", body)}},
        {"partial answer from another offset",
         {answer("206 Partial Content", range, body), answer("200 OK", "", body)}},
        {"range not satisfiable", {answer("416 Range Not Satisfiable", "", ""), answer("200 OK", "", body)}},
    };
    for (Case const& c : cases)
    {
        cRawHTTPServer server(c.mAnswers);
        // A prefix that is not the file's: appending to it would corrupt the file.
        writeFile(path("data.download"), std::string(1000, 'X'));
        writeFile(path("data.download.validator"), "\"v1\"");
        cDownloadManager manager(1);
        manager.setKeepPartialFiles(true);
        manager.addDownload(file(server.url("/data"), "data", static_cast<int64_t>(body.size())));
        manager.start();
        manager.waitUntilFinished();

        EXPECT_EQ(manager.getState(), kDownloadStateFinished) << c.mName;
        EXPECT_TRUE(readFile(path("data")) == body) << c.mName;
        EXPECT_NE(server.getRequest(0).find("\r\nRange: bytes=1000-\r\n"), std::string::npos) << c.mName;
        // The first case has only one request to look at.
        if (c.mAnswers.size() > 1)
        {
            EXPECT_EQ(server.getRequest(1).find("Range:"), std::string::npos) << c.mName;
        }
        // Otherwise the next case would find the correct file in place and could pass without
        // installing anything.
        std::filesystem::remove(path("data"));
    }
}

TEST_F(DownloadManagerTest, WrongSizeIsNotInstalled)
{
    // The answer is complete in itself: it announces five bytes and sends five. Only the expected
    // size of 1000 shows that it is the wrong file.
    cRawHTTPServer server(answer("200 OK", "", "short"));
    writeFile(path("data"), "old content");
    cDownloadManager manager(1);
    manager.addDownload(file(server.url("/data"), "data", 1000));
    manager.start();
    manager.waitUntilFinished();
    EXPECT_EQ(manager.getState(), kDownloadStateFailed);
    EXPECT_EQ(readFile(path("data")), "old content");
    EXPECT_FALSE(std::filesystem::exists(path("data.download")));
}

TEST_F(DownloadManagerTest, CancellingTheProgressStopsEveryTransfer)
{
    std::string const chunk(4096, 'c'); // outlives the server's handlers
    cLoopbackServer server;
    server.getServer().Get("/slow",
                           [&](httplib::Request const&, httplib::Response& response)
                           {
                               // Announces 1048576 bytes but sends a single chunk of 4096, so
                               // neither transfer can finish before the cancel.
                               response.set_content_provider(1 << 20, "application/octet-stream",
                                                             [&](size_t, size_t, httplib::DataSink& sink)
                                                             {
                                                                 sink.write(chunk.data(), chunk.size());
                                                                 // Keeps the connection open after the chunk, for
                                                                 // five seconds at most. The false that follows ends
                                                                 // the answer early.
                                                                 server.waitUntilStopped(
                                                                     std::chrono::seconds(5));
                                                                 return false;
                                                             });
                           });
    server.start();
    writeFile(path("one"), "old one");

    cDownloadManager manager(2);
    manager.addDownload(file(server.url("/slow"), "one", 1 << 20));
    manager.addDownload(file(server.url("/slow"), "two", 1 << 20));
    manager.getProgressEvent().addListener(
        [&manager](float fraction)
        {
            // Waits for the first bytes, so that the cancel meets a transfer under way. One chunk
            // out of both files gives a fraction of about 0.002.
            if (fraction > 0.0f)
            {
                manager.cancel();
            }
        });
    manager.start();
    manager.waitUntilFinished();

    // A cancel ends in a state of its own and is not reported as a failure.
    EXPECT_EQ(manager.getState(), kDownloadStateStopped);
    EXPECT_TRUE(manager.isCancelled());
    EXPECT_EQ(readFile(path("one")), "old one");
    EXPECT_FALSE(std::filesystem::exists(path("two")));
}

TEST(DownloadManagerSwitchesTest, ProxySwitchIsProcessWide)
{
    EXPECT_FALSE(cDownloadManager::isProxyDisabled());
    cDownloadManager::setProxyDisabled(true);
    EXPECT_TRUE(cDownloadManager::isProxyDisabled());
    EXPECT_TRUE(cTransferSettings::isProxyDisabled());
    // The switch is static and would otherwise change the tests that follow.
    cDownloadManager::setProxyDisabled(false);
}

TEST_F(DownloadManagerTest, UnwritableTargetIsAWriteError)
{
    cLoopbackServer server;
    server.getServer().Get("/data", [](httplib::Request const&, httplib::Response& response)
                           { response.set_content("data", "text/plain"); });
    server.start();
    // A plain file stands where the target needs a folder. This fails for a privileged user too,
    // whom missing write permission would not stop.
    writeFile(path("plain"), "a file, not a folder");

    cDownloadManager manager(1);
    auto const download = file(server.url("/data"), "plain/data", 0);
    manager.addDownload(download);
    manager.start();
    manager.waitUntilFinished();

    EXPECT_EQ(manager.getState(), kDownloadStateFailed);
    EXPECT_EQ(manager.getErrorCode(), kTransferWriteError);
    EXPECT_EQ(download->getFailureKind(), kTransferWriteError);
}

// Why a download failed reads as a sentence for the user: the server's answer,
// a connection that was refused or broke off, a certificate that is not
// trusted, a file that could not be written, with the system's reason.
TEST_F(DownloadManagerTest, FailuresAreToldInWords)
{
    cLoopbackServer plain;
    plain.start();
    cLoopbackServer secure(cLoopbackServer::Security::kTLS);
    secure.getServer().Get("/data", [](httplib::Request const&, httplib::Response& response)
                           { response.set_content("data", "text/plain"); });
    secure.start();
    // Announces ten bytes and sends four, so the connection closes in the middle of the body.
    cRawHTTPServer cut(answer("200 OK", "", "0123456789", 4));
    cRawHTTPServer busy(answer("503 Service Unavailable", "", "later"));
    int closedPort = 0;
    {
        // The server picks a port and is gone at the end of the block. Nothing listens there any
        // more, so a connection is refused.
        cLoopbackServer closed;
        closed.start();
        closedPort = closed.getPort();
    }
    writeFile(path("plain"), "a file, not a folder");
    struct
    {
        std::string mURL;
        std::string mTarget;
        std::string mReason;
    } const cases[] = {
        {plain.url("/missing"), "missing", "The server answered 404 Not Found"},
        {busy.url("/data"), "busy", "The server answered 503 Service Unavailable"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/data", "refused",
         "The server could not be reached: Connection refused"},
        {secure.url("/data"), "untrusted", "The server's certificate was refused"},
        {cut.url("/data"), "cut", "The connection to the server broke off"},
    };
    for (auto const& c : cases)
    {
        // A new manager for each case, so that its state and reason come from this one download.
        cDownloadManager manager(1);
        auto const download = file(c.mURL, c.mTarget, 0);
        manager.addDownload(download);
        manager.start();
        manager.waitUntilFinished();
        EXPECT_EQ(manager.getState(), kDownloadStateFailed) << c.mTarget;
        EXPECT_EQ(download->getFailureReason(), c.mReason) << c.mTarget;
        // With a single file, the manager must report the same sentence as the file does.
        EXPECT_EQ(manager.getFailureReason().toStdString(), c.mReason) << c.mTarget;
    }

    // The answer arrived but had nowhere to go.
    cLoopbackServer served;
    served.getServer().Get("/data", [](httplib::Request const&, httplib::Response& response)
                           { response.set_content("data", "text/plain"); });
    served.start();
    cDownloadManager manager(1);
    auto const download = file(served.url("/data"), "plain/data", 0);
    manager.addDownload(download);
    manager.start();
    manager.waitUntilFinished();
    // The last part is the system's text for a path that leads through something other than a
    // folder.
    EXPECT_EQ(download->getFailureReason(), "The downloaded file could not be written: Not a directory");
}
