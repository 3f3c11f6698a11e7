/*
 * Runs a cFileDownloader on the test's own thread and reads the answer once run() has returned. An
 * error status counts as a failure but keeps its response and body, while a failed connection
 * leaves a null response and an empty buffer. A stop request from another thread ends a run in
 * progress. The raw server is used where the exact request bytes matter, the loopback server for
 * the other cases.
 */
#include "networking/cFileDownloader.h"

#include "cLoopbackServer.h"
#include "cRawHTTPServer.h"

#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>

using namespace zopNetworking;
using qrxTest::cLoopbackServer;

namespace
{

zopIO::cURI uri(std::string const& text)
{
    return zopIO::cURI(std::string_view(text));
}

// Takes the length from the buffer, as its bytes need not end in a zero. The pointer must not be
// null.
std::string text(std::shared_ptr<cFileDownloader::Buffer> const& buffer)
{
    return std::string(reinterpret_cast<char const*>(buffer->getData()),
                       static_cast<size_t>(buffer->getSize()));
}

} // namespace

TEST(FileDownloaderTest, SendsItsHeadersInOrderAndKeepsTheAnswer)
{
    qrxTest::cRawHTTPServer server(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
    // The escape "%2541" has to go out unchanged. Decoding it would send "%41", and encoding it
    // once more would send "%252541".
    cFileDownloader downloader(uri(server.url("/registry/room%2541")));
    downloader.addHeader(std::make_shared<cHTTPHeader>("x-amz-date", "20150830T123600Z"));
    downloader.addHeader(
        std::make_shared<cHTTPHeader>(kHeaderAuthorization, "AWS4-HMAC-SHA256 Credential=x"));
    downloader.addHeader(std::make_shared<cHTTPHeader>(kHeaderExpect, ""));
    downloader.run();

    std::string const request = server.getRequest();
    // rfind with position 0 matches only at the very start, so this checks the request line
    // itself.
    EXPECT_EQ(request.rfind("GET /registry/room%2541 HTTP/1.1\r\n", 0), 0u) << request;
    size_t const date = request.find("\r\nx-amz-date: 20150830T123600Z\r\n");
    size_t const authorization = request.find("\r\nAuthorization: AWS4-HMAC-SHA256 Credential=x\r\n");
    size_t const expect = request.find("\r\nExpect:\r\n");
    // A missing header gives npos, the largest size_t, and the order checks below could then pass
    // by mistake. These assertions stop the test first.
    ASSERT_NE(date, std::string::npos) << request;
    ASSERT_NE(authorization, std::string::npos) << request;
    ASSERT_NE(expect, std::string::npos) << request;
    EXPECT_LT(date, authorization);
    EXPECT_LT(authorization, expect);

    ASSERT_NE(downloader.getResponse(), nullptr);
    EXPECT_EQ(downloader.getResponse()->getStatusCode(), kStatusOK);
    EXPECT_EQ(downloader.getResponse()->getHeaderValue(kHeaderContentType), "application/json");
    EXPECT_EQ(text(downloader.getData()), "{}");
    EXPECT_EQ(downloader.getErrorCode(), kTransferNoError);
    EXPECT_EQ(downloader.getErrorText(), "no error");
}

TEST(FileDownloaderTest, ErrorStatusKeepsItsBodyAndCountsAsFailure)
{
    cLoopbackServer server;
    server.getServer().Get("/gone",
                           [](httplib::Request const&, httplib::Response& response)
                           {
                               response.status = 404;
                               // The double backslash puts a backslash and an "n" into the body,
                               // not a line break; the expectation below is written the same way.
                               response.set_content("no such room\\n", "text/plain");
                           });
    server.start();

    cFileDownloader downloader(uri(server.url("/gone")));
    downloader.run();

    ASSERT_NE(downloader.getResponse(), nullptr);
    // The two getters differ for one answer: getStatusCode() gives 21 here, getStatusNumber() the
    // 404 that was sent.
    EXPECT_EQ(downloader.getResponse()->getStatusCode(), 21);
    EXPECT_EQ(downloader.getResponse()->getStatusNumber(), 404);
    EXPECT_EQ(text(downloader.getData()), "no such room\\n");
    EXPECT_EQ(downloader.getErrorCode(), kTransferGenericError);
}

TEST(FileDownloaderTest, NoAnswerGivesNoResponse)
{
    int port = 0;
    {
        // Lends its port number and is gone at the end of the block, so the request below finds no
        // listener.
        cLoopbackServer closed;
        closed.start();
        port = closed.getPort();
    }
    cFileDownloader downloader(uri("http://127.0.0.1:" + std::to_string(port) + "/"));
    downloader.run();
    EXPECT_EQ(downloader.getResponse(), nullptr);
    EXPECT_EQ(downloader.getErrorText(), "generic error");
    // The buffer exists even without an answer, so it can be read without a null check.
    EXPECT_EQ(downloader.getData()->getSize(), 0);
}

TEST(FileDownloaderTest, StopRequestAbortsTheTransferInProgress)
{
    cLoopbackServer server;
    // Holds the stop request back until the server has received the request.
    std::latch started(1);
    server.addHangingRoute("/slow", [&started] { started.count_down(); });
    server.start();

    auto downloader = std::make_shared<cFileDownloader>(uri(server.url("/slow")));
    std::thread stopper(
        [&]
        {
            started.wait();
            downloader->setStopRequested(true);
        });
    downloader->run();
    stopper.join();

    // A stop has no error code of its own: it shows as a generic error and a failed exit status.
    EXPECT_EQ(downloader->getErrorCode(), kTransferGenericError);
    EXPECT_EQ(downloader->getExitStatus(), zopCore::kExitStatusFailure);
}
