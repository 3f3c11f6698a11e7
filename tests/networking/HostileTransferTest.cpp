// Transfers against servers that send too much, too slowly, something else than
// announced, or throw the caller's own listeners back at it.

#include "networking/cCurlRequest.h"
#include "networking/cDownloadManager.h"
#include "networking/cFileDownloader.h"
#include "webservices/cRESTClient.h"

#include "FileBytes.h"
#include "cLoopbackServer.h"
#include "cRawHTTPServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

using namespace zopNetworking;
using qrxTest::cLoopbackServer;
using qrxTest::cRawHTTPServer;

namespace
{

// An answer closed after its body; Content-Length only when given.
std::string answer(std::string const& statusLine, std::string const& headers, std::string const& body)
{
    // The headers argument must end each of its lines with CRLF, because the Connection line is
    // joined straight onto it. With "200 OK", length(4) and "here" the client reads a status line,
    // Content-Length: 4, Connection: close, a blank line and the four bytes.
    return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Connection: close\r\n\r\n" + body;
}

// Brings its own CRLF, so it can be chained with other header lines. The size is whatever the
// caller claims, which lets a test announce more bytes than it sends.
std::string length(size_t size)
{
    return "Content-Length: " + std::to_string(size) + "\r\n";
}

// The SHA-256 digest of "hello world".
constexpr char kHelloWorldSHA256[] = "b94d27b9934d3e08a52e52d7da7dabfac484efe37a5380ee9088f7ace2efcde9";

// Gives a test a folder of its own for three related files: "data" is the finished target,
// "data.download" the partial body and "data.download.validator" the entity tag that a resume
// relies on. Tests plant or inspect the last two by name, so those names are part of what is
// checked.
class HostileDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name together keep test processes running at the same time out of
        // each other's folders.
        mFolder = std::filesystem::temp_directory_path() /
                  ("qrx-hostile-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, and a partial file left from an earlier run could otherwise be
        // taken for one to resume.
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    // Tests that do not tell the download its size in advance pass 0 as the expected size.
    std::shared_ptr<cDownloadableFile> file(std::string const& url, int64_t expected)
    {
        auto result = std::make_shared<cDownloadableFile>(zopIO::cURI(std::string_view(url)));
        result->setTargetFile(zopIO::cFile(zopIO::cUNCPath(path("data").string())));
        result->setExpectedSize(expected);
        return result;
    }
    std::filesystem::path path(std::string const& name) const { return mFolder / name; }

    std::filesystem::path mFolder;
};

// A route that sends one byte every 50 ms until the server stops.
void addTricklingRoute(cLoopbackServer& server, std::string const& path)
{
    server.getServer().Get(path,
                           [&server](httplib::Request const&, httplib::Response& response)
                           {
                               // One byte per 50 ms is about twenty bytes a second: steady enough
                               // that the connection does not fall silent, yet far too slow for a
                               // low-speed limit of 1000.
                               response.set_chunked_content_provider(
                                   "application/octet-stream",
                                   [&server](size_t, httplib::DataSink& sink)
                                   {
                                       sink.write("x", 1);
                                       // Waiting on the server's stop, not sleeping for a fixed
                                       // time, lets the handler notice a shutdown during the
                                       // pause.
                                       server.waitUntilStopped(std::chrono::milliseconds(50));
                                       // Returning true asks httplib to call the provider again,
                                       // so the body has no end of its own.
                                       return true;
                                   });
                           });
}

} // namespace

TEST_F(HostileDownloadTest, BodyPastTheExpectedSizeIsStoppedAndFails)
{
    std::string const endless(200000, 'e');
    struct Case
    {
        char const* mName;
        std::string mAnswer;
    };
    // Both bodies hold 200000 bytes against an expected 1000. The first answer gives that away in
    // its Content-Length; the second can only be caught by counting the bytes as they arrive.
    Case const cases[] = {
        {"announced longer", answer("200 OK", length(endless.size()), endless)},
        {"no length, closed late", answer("200 OK", "", endless)},
    };
    for (Case const& c : cases)
    {
        cRawHTTPServer server(c.mAnswer);
        auto const download = file(server.url("/data"), 1000);
        EXPECT_FALSE(download->transfer(true)) << c.mName;
        EXPECT_EQ(download->getFailureKind(), kTransferGenericError) << c.mName;
        EXPECT_FALSE(std::filesystem::exists(path("data"))) << c.mName;
        // file_size throws when the file is missing, so this also requires the partial file to be
        // there, cut off at the expected size at the latest.
        EXPECT_LE(std::filesystem::file_size(path("data.download")), 1000u) << c.mName;
        // Removed so that the size check of the next case measures that case's own file.
        std::filesystem::remove(path("data.download"));
    }
}

TEST_F(HostileDownloadTest, ResumeOfAFileChangedOnTheServerStartsOver)
{
    // Old and new body have the same length, so the size alone cannot show that the file changed;
    // a wrong mix of 1000 old and 2000 new bytes would pass a size check.
    std::string const oldBody(3000, 'o');
    std::string const newBody(3000, 'n');
    // The 1000 bytes on disk decide the offset of the range request, and the stored tag becomes
    // its If-Range value.
    writeFile(path("data.download"), oldBody.substr(0, 1000));
    writeFile(path("data.download.validator"), "\"old\"");
    // The server's If-Range does not match: it answers the whole new file.
    cRawHTTPServer server(answer("200 OK", "ETag: \"new\"\r\n" + length(newBody.size()), newBody));
    auto const download = file(server.url("/data"), 3000);
    ASSERT_TRUE(download->transfer(true));
    // Comparing inside EXPECT_TRUE keeps the 3000-byte bodies out of the failure output.
    EXPECT_TRUE(readFile(path("data")) == newBody);
    std::string const request = server.getRequest();
    // The leading CRLF ties the match to the start of a header line; a bare "Range:" would also be
    // found inside "If-Range:".
    EXPECT_NE(request.find("\r\nRange: bytes=1000-\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nIf-Range: \"old\"\r\n"), std::string::npos) << request;
    // The tag belongs to the partial file and must go once the download is installed, or it could
    // later be paired with a partial body it does not describe.
    EXPECT_FALSE(std::filesystem::exists(path("data.download.validator")));
}

TEST_F(HostileDownloadTest, PartialFileWithoutValidatorIsNotResumed)
{
    std::string const body(3000, 'b');
    // Without a stored tag nothing tells whether these bytes belong to the file now on the server,
    // so they have to be dropped. The X bytes would show up in the result if they were kept.
    writeFile(path("data.download"), std::string(1000, 'X'));
    cRawHTTPServer server(answer("200 OK", length(body.size()), body));
    auto const download = file(server.url("/data"), 3000);
    ASSERT_TRUE(download->transfer(true));
    EXPECT_TRUE(readFile(path("data")) == body);
    // The search string also occurs inside "If-Range:", so this rules out both headers.
    EXPECT_EQ(server.getRequest().find("Range:"), std::string::npos);
}

TEST_F(HostileDownloadTest, BodyOfUnknownSizeIsCompleteOnlyWhenItsLengthOrDigestShowsIt)
{
    std::string const body = "hello world";
    struct Case
    {
        char const* mName;
        std::string mAnswer;
        std::string mDigest;
        bool mInstalled;
    };
    // A connection that just closes proves nothing about completeness; a reached Content-Length,
    // the final zero chunk or a matching digest does. In the chunked answers "b" is hexadecimal
    // 11, the length of "hello world". The last case delivers all 11 bytes but no zero chunk, and
    // still must not be installed.
    Case const cases[] = {
        {"closed connection, no length", answer("200 OK", "", body.substr(0, 5)), "", false},
        {"closed connection, digest matches", answer("200 OK", "", body), kHelloWorldSHA256, true},
        {"closed connection, digest differs", answer("200 OK", "", body.substr(0, 5)), kHelloWorldSHA256,
         false},
        {"length reached", answer("200 OK", length(body.size()), body), "", true},
        {"length cut short", answer("200 OK", length(body.size()), body.substr(0, 5)), "", false},
        {"chunks up to the terminator",
         answer("200 OK", "Transfer-Encoding: chunked\r\n", "b\r\nhello world\r\n0\r\n\r\n"), "", true},
        {"chunks cut short", answer("200 OK", "Transfer-Encoding: chunked\r\n", "b\r\nhello world\r\n"), "",
         false},
    };
    for (Case const& c : cases)
    {
        cRawHTTPServer server(c.mAnswer);
        auto const download = file(server.url("/data"), 0);
        download->setExpectedSHA256(c.mDigest);
        // The return value and the presence of the target have to agree, so one expected flag
        // serves both checks.
        EXPECT_EQ(download->transfer(false), c.mInstalled) << c.mName;
        EXPECT_EQ(std::filesystem::exists(path("data")), c.mInstalled) << c.mName;
        if (c.mInstalled)
        {
            EXPECT_EQ(readFile(path("data")), body) << c.mName;
        }
        // An installed file left here would make the existence check of a later failing case go
        // wrong. Removing a missing file is no error, so the call suits the failed cases too.
        std::filesystem::remove(path("data"));
    }
}

TEST(HostileTransferTest, OnlyWebAddressesAreFetched)
{
    cRawHTTPServer redirect(answer("302 Found", "Location: file:///etc/hostname\r\n" + length(0), ""));
    struct Case
    {
        char const* mName;
        std::string mURL;
    };
    // The first two schemes must be refused on the address given by the caller, the third on an
    // address that arrives from the server during the transfer.
    Case const cases[] = {
        {"file address", "file:///etc/hostname"},
        {"other scheme", "ftp://127.0.0.1:9/x"},
        {"redirect to a file", redirect.url("/moved")},
    };
    for (Case const& c : cases)
    {
        cCurlRequest request;
        request.setURL(c.mURL);
        std::string body;
        request.setBodySink(cCurlRequest::collectInto(body));
        sTransferResult const result = request.perform();
        // The exact code matters: a connection error for the ftp address would mean that its
        // scheme had been accepted and a connection tried.
        EXPECT_EQ(result.mCode, CURLE_UNSUPPORTED_PROTOCOL) << c.mName;
        EXPECT_FALSE(result.mMessage.empty()) << c.mName;
        EXPECT_TRUE(body.empty()) << c.mName;
    }
}

// A redirect is followed on the request's own host, never to another one: the
// request's headers (here a signing header) would go there, and its answer be
// taken for this host's.
TEST(HostileTransferTest, RedirectsAreFollowedOnlyOnTheRequestsHost)
{
    // The two answers are served in turn: the redirect to /next first, then the body for the
    // request that follows it.
    cRawHTTPServer sameHost(
        {answer("302 Found", "Location: /next\r\n" + length(0), ""), answer("200 OK", length(4), "here")});
    cRawHTTPServer elsewhere(answer("200 OK", length(9), "elsewhere"));
    std::string other = elsewhere.url("/stolen");
    other.replace(other.find("127.0.0.1"), 9, "localhost");
    cRawHTTPServer toAnotherHost(answer("302 Found", "Location: " + other + "\r\n" + length(0), ""));

    auto const fetch = [](std::string const& url, std::string& body)
    {
        cCurlRequest request;
        request.setURL(url);
        request.addHeader("X-Amz-Date", "20261219T000000Z");
        request.setBodySink(cCurlRequest::collectInto(body));
        return request.perform();
    };
    std::string body;
    sTransferResult const followed = fetch(sameHost.url("/first"), body);
    EXPECT_EQ(followed.mCode, CURLE_OK) << followed.mMessage;
    EXPECT_EQ(followed.mStatus, 200);
    EXPECT_EQ(body, "here");

    // The string is shared by both fetches; without this the "here" of the first would fail the
    // emptiness check below.
    body.clear();
    sTransferResult const refused = fetch(toAnotherHost.url("/first"), body);
    EXPECT_NE(refused.mCode, CURLE_OK);
    EXPECT_EQ(refused.mMessage,
              "The server sent the request on to another host (localhost), where it is not followed");
    EXPECT_TRUE(body.empty());
    // The error alone would not show that the headers stayed home, as a request could be sent and
    // its answer dropped. Only the other server's empty record shows that.
    EXPECT_TRUE(elsewhere.getRequest().empty()) << "nothing reached the other host";
}

// A redirect address with blanks in it is read as libcurl reads it to follow
// it, or not followed at all: read more strictly, it once passed as "no web
// address" and libcurl then took the request, signing headers and all, to the
// other host (another port of 127.0.0.1 is another host).
TEST(HostileTransferTest, RedirectsWithBlanksDoNotLeaveTheRequestsHost)
{
    cRawHTTPServer elsewhere(answer("200 OK", length(9), "elsewhere"));
    std::string const other = elsewhere.url("/bookmarks/abc");
    // Cuts off "http:" and keeps the rest from the two slashes on. Such an address takes its
    // scheme from the request but still names its own host and port.
    std::string const schemeRelative = other.substr(other.find("//"));
    struct sCase
    {
        char const* mName;
        std::string mLocation;
        std::string mMessage;
    };
    std::string const toOtherHost = "another host (127.0.0.1)";
    // The blanks go out unescaped in the Location header. With a space the target host is still
    // recognised and named in the message; with a tab the address counts as unreadable, and the
    // message shows the tab as %09.
    sCase const cases[] = {
        {"space in the path", other + " 123", toOtherHost},
        {"space in the query", other + "?q=1 2", toOtherHost},
        {"scheme-relative with a space", schemeRelative + " 123", toOtherHost},
        {"tab", other + "\t123", "an address that cannot be read (" + other + "%09123)"},
    };
    for (sCase const& c : cases)
    {
        cRawHTTPServer redirect(answer("302 Found", "Location: " + c.mLocation + "\r\n" + length(0), ""));
        cCurlRequest request;
        request.setURL(redirect.url("/bookmarks/first"));
        request.addHeader("X-Amz-Date", "20261219T000000Z");
        std::string body;
        request.setBodySink(cCurlRequest::collectInto(body));
        sTransferResult const result = request.perform();
        EXPECT_NE(result.mCode, CURLE_OK) << c.mName;
        EXPECT_EQ(result.mMessage,
                  "The server sent the request on to " + c.mMessage + ", where it is not followed")
            << c.mName;
        EXPECT_TRUE(body.empty()) << c.mName;
    }
    // One server stands behind all four cases, so a single look at the end covers them together.
    EXPECT_TRUE(elsewhere.getRequest().empty()) << "nothing reached the other host";
}

// libcurl follows a Location on every answer from 300 to 399, whatever the
// status means (300, 304, 305, 306 and unassigned ones too): through each
// client, none of them takes the request to another host (here another port of
// 127.0.0.1), where nothing, a signing header least of all, may arrive.
class RedirectToAnotherHostTest : public HostileDownloadTest
{
protected:
    void SetUp() override
    {
        // The base class creates the folder that the download test of this fixture writes to, so
        // its SetUp has to run as well.
        HostileDownloadTest::SetUp();
        // The pattern matches any path, so a GET request that strays here is recorded even if its
        // path was altered on the way.
        mElsewhere.getServer().Get(".*",
                                   [this](httplib::Request const& request, httplib::Response& response)
                                   {
                                       // httplib runs handlers on its own threads, while the test
                                       // reads the list from the main one.
                                       std::lock_guard lock(mMutex);
                                       mArrived.push_back(request.target);
                                       response.set_content("elsewhere", "text/plain");
                                   });
        mElsewhere.start();
        // The status to answer with is part of the path: /moved/307 yields 307 with a Location on
        // the other server. The client under test therefore needs nothing but a different address
        // for each status.
        mServer.getServer().Get(R"(/moved/(\d+))",
                                [this](httplib::Request const& request, httplib::Response& response)
                                {
                                    response.status = std::stoi(request.matches[1]);
                                    response.set_header("Location", mElsewhere.url("/stolen"));
                                    response.set_content("moved", "text/plain");
                                });
        mServer.start();
    }

    // Asks the client for an address answered with each status of the range;
    // the client checks its own failure.
    template <typename Fetch>
    void expectEveryStatusStaysHome(Fetch const& fetch)
    {
        // Runs one hundred requests, one for each number from 300 to 399, and looks at the record
        // of the other server once they are through.
        for (int status = 300; status <= 399; ++status)
            fetch(mServer.url("/moved/" + std::to_string(status)), status);
        std::lock_guard lock(mMutex);
        EXPECT_EQ(mArrived, std::vector<std::string>()) << "nothing reached the other host";
    }

    cLoopbackServer mServer;
    cLoopbackServer mElsewhere;
    std::mutex mMutex;
    std::vector<std::string> mArrived; // guarded by mMutex
};

TEST_F(RedirectToAnotherHostTest, TheDownloadOfAFileStaysOnItsHost)
{
    expectEveryStatusStaysHome(
        [this](std::string const& url, int status)
        {
            auto const download = file(url, 0);
            EXPECT_FALSE(download->transfer(false)) << status;
            // remove returns true only if there was a file to delete, so this one call checks that
            // nothing was installed and also clears the way for the next status.
            EXPECT_FALSE(std::filesystem::remove(path("data"))) << status;
            EXPECT_EQ(download->getFailureMessage(),
                      "The server sent the request on to another host (127.0.0.1), where it is not followed")
                << status;
        });
}

TEST_F(RedirectToAnotherHostTest, TheFileDownloaderStaysOnItsHost)
{
    expectEveryStatusStaysHome(
        [](std::string const& url, int status)
        {
            // The braces are needed: with parentheses the line would be parsed as the declaration
            // of a function called downloader.
            cFileDownloader downloader{zopIO::cURI(std::string_view(url))};
            downloader.addHeader(std::make_shared<cHTTPHeader>(zopCore::cString("X-Amz-Date"),
                                                               zopCore::cString("20261219T000000Z")));
            downloader.run();
            EXPECT_EQ(downloader.getErrorCode(), kTransferGenericError) << status;
            EXPECT_EQ(downloader.getExitStatus(), zopCore::kExitStatusFailure) << status;
        });
}

TEST_F(RedirectToAnotherHostTest, TheRESTClientStaysOnItsHost)
{
    // The client is bound to the server's base address and adds the path itself, so the callback
    // ignores the full address it is handed and builds the path from the status.
    zopWebServices::cRESTClient client(zopIO::cURI(std::string_view(mServer.url(""))));
    expectEveryStatusStaysHome(
        [&](std::string const&, int status)
        {
            auto const response = client.get(zopCore::cString("/moved/" + std::to_string(status)));
            EXPECT_EQ(response->getStatus(), zopWebServices::cRESTResponse::kFailure) << status;
            // A fatal assertion leaves only this callback, which protects the next line from a
            // null response while the loop goes on with the other statuses.
            ASSERT_TRUE(response->getHTTPResponse()) << status;
            EXPECT_EQ(response->getHTTPResponse()->getStatusNumber(), status) << "the redirect's own answer";
        });
}

TEST(HostileTransferTest, SlowOrSilentServersTimeOut)
{
    cLoopbackServer server;
    addTricklingRoute(server, "/trickle");
    server.addHangingRoute("/silent");
    server.start();
    struct Case
    {
        char const* mName;
        char const* mPath;
        void (*mLimit)(cCurlRequest&);
    };
    // Each case sets a single limit, so a timeout can be put down to it. The silent route delivers
    // nothing and trips the idle limit; the trickling one keeps delivering, so only its low rate
    // or the overall deadline can end the transfer.
    Case const cases[] = {
        {"below the low-speed limit", "/trickle", [](cCurlRequest& r) { r.setLowSpeedLimit(1000, 1); }},
        {"idle", "/silent", [](cCurlRequest& r) { r.setIdleTimeout(300); }},
        {"past the deadline", "/trickle", [](cCurlRequest& r) { r.setTimeout(300); }},
    };
    for (Case const& c : cases)
    {
        cCurlRequest request;
        c.mLimit(request);
        request.setURL(server.url(c.mPath));
        sTransferResult const result = request.perform();
        EXPECT_EQ(result.getError(), kTransferTimeout) << c.mName << ": " << result.mMessage;
    }
}

TEST_F(HostileDownloadTest, DownloadDeadlineAndLimitsAreSettable)
{
    cLoopbackServer server;
    addTricklingRoute(server, "/trickle");
    server.start();
    auto const download = file(server.url("/trickle"), 0);
    download->setDeadline(300);
    EXPECT_FALSE(download->transfer(false));
    EXPECT_EQ(download->getFailureKind(), kTransferTimeout);
    // Put back to 0 so that the second timeout comes from the low-speed limit and not from the
    // deadline of the first run. The same download object is used again, so its settings carry
    // over between transfers.
    download->setDeadline(0);
    download->setLowSpeedLimit(1000, 1);
    EXPECT_FALSE(download->transfer(false));
    EXPECT_EQ(download->getFailureKind(), kTransferTimeout);
}

TEST(HostileTransferTest, RESTAnswerPastTheMaximumSizeFails)
{
    std::string const big(5000, 'j');
    struct Case
    {
        char const* mName;
        std::string mAnswer;
    };
    // The 5000 bytes exceed the maximum of 1000 either way. The first answer says so in its
    // header, the second shows it only while the body is read, and both must end in the same error
    // text.
    Case const cases[] = {
        {"announced", answer("200 OK", length(big.size()), big)},
        {"unannounced", answer("200 OK", "", big)},
    };
    for (Case const& c : cases)
    {
        cRawHTTPServer server(c.mAnswer);
        zopWebServices::cRESTClient client(zopIO::cURI(std::string_view(server.url(""))));
        client.setMaximumResponseSize(1000);
        auto const response = client.get("/big");
        EXPECT_EQ(response->getStatus(), zopWebServices::cRESTResponse::kFailure) << c.mName;
        EXPECT_EQ(response->getErrorText(), "response too large") << c.mName;
    }
}

TEST(HostileTransferTest, ThrowingCallbackFailsTheTransferWithItsMessage)
{
    std::string const body(100000, 'b');
    struct Case
    {
        char const* mName;
        void (*mArm)(cCurlRequest&);
    };
    // libcurl is C code that exceptions must not pass through, so the throw has to be caught
    // inside the callback and reported when perform() returns. The explicit bool is needed because
    // a lambda that only throws would be deduced to return void.
    Case const cases[] = {
        {"body sink", [](cCurlRequest& r)
         { r.setBodySink([](char const*, size_t) -> bool { throw std::runtime_error("boom"); }); }},
        {"progress", [](cCurlRequest& r)
         { r.setProgressCallback([](int64_t, int64_t) -> bool { throw std::runtime_error("boom"); }); }},
    };
    for (Case const& c : cases)
    {
        cRawHTTPServer server(answer("200 OK", length(body.size()), body));
        cCurlRequest request;
        request.setURL(server.url("/data"));
        c.mArm(request);
        sTransferResult const result = request.perform();
        EXPECT_EQ(result.getError(), kTransferGenericError) << c.mName;
        // The exception's own text has to survive as the message, in place of libcurl's wording
        // for an aborted transfer.
        EXPECT_EQ(result.mMessage, "boom") << c.mName;
    }
}

TEST_F(HostileDownloadTest, ThrowingProgressListenerFailsOnlyItsDownload)
{
    std::string const body(50000, 'b');
    cRawHTTPServer server(answer("200 OK", length(body.size()), body));
    cDownloadManager manager(1);
    // The expected size equals the body exactly, so the listener is the only reason for this
    // download to fail.
    auto const download = file(server.url("/data"), static_cast<int64_t>(body.size()));
    download->getProgressEvent().addListener([](float) { throw std::runtime_error("listener failed"); });
    manager.addDownload(download);
    manager.start();
    // State and error code are read only after this wait, when the outcome is settled. That it
    // returns at all is part of the test: a throwing listener must not leave the manager waiting.
    manager.waitUntilFinished();
    EXPECT_EQ(manager.getState(), kDownloadStateFailed);
    EXPECT_EQ(manager.getErrorCode(), kTransferGenericError);
    EXPECT_FALSE(std::filesystem::exists(path("data")));
}
