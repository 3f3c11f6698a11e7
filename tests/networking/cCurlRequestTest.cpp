/*
 * Runs single cCurlRequest transfers against servers inside the test process and checks the result
 * code, the status, the headers and the bytes sent. The fetch helpers install a sink that gathers
 * the body, call perform() and hand back its result together with the body. The raw server plays a
 * fixed answer and keeps the request text for exact comparisons, while the loopback server passes
 * requests to handlers, which are registered before start(). Proxy, verbose and certificate
 * settings are static, so a test that changes one changes it back before it checks what the
 * transfer gave.
 */
#include "networking/cCurlRequest.h"
#include "networking/cTransferSettings.h"

#include "cLoopbackServer.h"
#include "cRawHTTPServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <latch>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

using namespace zopNetworking;
using qrxTest::cLoopbackServer;

namespace
{

// Restores an environment variable when the test ends.
class ScopedVariable
{
public:
    ScopedVariable(char const* name, char const* value) : mName(name)
    {
        if (char const* old = std::getenv(name))
        {
            // The text behind getenv's pointer may change or vanish with the setenv or unsetenv
            // below, so it is copied first.
            mOld = old;
        }
        // A null value removes the variable for the lifetime of the object; the 1 lets setenv
        // replace a value that is already there.
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { mOld ? ::setenv(mName, mOld->c_str(), 1) : ::unsetenv(mName); }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    char const* mName;
    // Holds nothing when the variable did not exist before. The destructor then removes it instead
    // of setting it to an empty text.
    std::optional<std::string> mOld;
};

struct Fetched
{
    sTransferResult mResult;
    std::string mBody;
};

// Only the URL and the sink are set here, so the method, headers, timeout and form parts that the
// caller gave the request stay in force. The sink refers to the local result: the request must not
// transfer again after the return without a new sink.
Fetched fetch(cCurlRequest& request, std::string const& url)
{
    Fetched fetched;
    request.setURL(url);
    request.setBodySink(
        [&fetched](char const* data, size_t size)
        {
            // Appended by length, because a body may arrive in several pieces and may hold zero
            // bytes.
            fetched.mBody.append(data, size);
            return true;
        });
    fetched.mResult = request.perform();
    return fetched;
}

Fetched fetch(std::string const& url)
{
    cCurlRequest request;
    return fetch(request, url);
}

class CurlRequestTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so routes never carry over. The server is not
    // started here: the test adds its routes first.
    cLoopbackServer mServer;
};

} // namespace

TEST(CurlRequestRawTest, AnswerArrivesWithItsHeadersInOrderAndTheEmptyExpectIsSent)
{
    // Content-Length matches the ten bytes of "hello body". A larger number would leave the client
    // waiting for more, a smaller one would cut the body.
    qrxTest::cRawHTTPServer server("HTTP/1.1 200 OK\r\n"
                                   "X-Zeta: last letter\r\n"
                                   "Content-Type: text/plain\r\n"
                                   "X-Alpha: first letter\r\n"
                                   "X-Zeta: again\r\n"
                                   "Content-Length: 10\r\n"
                                   "\r\n"
                                   "hello body");
    cCurlRequest request;
    request.addHeader("Expect", "");
    Fetched const fetched = fetch(request, server.url("/hello"));

    EXPECT_EQ(fetched.mResult.mCode, CURLE_OK);
    EXPECT_EQ(fetched.mResult.mStatus, 200);
    EXPECT_EQ(fetched.mResult.getError(), kTransferNoError);
    EXPECT_EQ(fetched.mBody, "hello body");
    EXPECT_EQ(fetched.mResult.mContentLength, 10);
    // The names are neither sorted nor unique: X-Zeta comes first and returns after X-Alpha. A
    // list that sorted the headers or merged equal names would fail here.
    HeaderList const expected = {{"X-Zeta", "last letter"},
                                 {"Content-Type", "text/plain"},
                                 {"X-Alpha", "first letter"},
                                 {"X-Zeta", "again"},
                                 {"Content-Length", "10"}};
    EXPECT_EQ(fetched.mResult.mHeaders, expected);
    // The line breaks on both sides make sure that the whole header line is matched, with nothing
    // after the colon.
    EXPECT_NE(server.getRequest().find("\r\nExpect:\r\n"), std::string::npos);
}

TEST_F(CurlRequestTest, ErrorStatusIsAFailure)
{
    // No route is registered, so the server itself answers 404. The status stays readable while
    // getError() turns it into a failure.
    mServer.start();
    Fetched const fetched = fetch(mServer.url("/missing"));
    EXPECT_EQ(fetched.mResult.mStatus, 404);
    EXPECT_EQ(fetched.mResult.getError(), kTransferGenericError);
}

TEST_F(CurlRequestTest, StalledServerTimesOut)
{
    mServer.addHangingRoute("/stall");
    mServer.start();

    cCurlRequest request;
    request.setTimeout(300);
    Fetched const fetched = fetch(request, mServer.url("/stall"));
    EXPECT_EQ(fetched.mResult.getError(), kTransferTimeout);
}

TEST_F(CurlRequestTest, CancelFromAnotherThreadAbortsTheTransfer)
{
    // The route's callback releases the canceller, so cancel() meets a transfer in progress and
    // not one that has yet to begin.
    std::latch started(1);
    mServer.addHangingRoute("/slow", [&started] { started.count_down(); });
    mServer.start();

    cCurlRequest request;
    std::thread canceller(
        [&]
        {
            started.wait();
            request.cancel();
        });
    Fetched const fetched = fetch(request, mServer.url("/slow"));
    // The thread uses the request and the latch by reference, so it must end before they are
    // destroyed.
    canceller.join();
    // libcurl gives this code when one of its callbacks asks it to stop, which tells a cancel from
    // a timeout or a broken connection.
    EXPECT_EQ(fetched.mResult.mCode, CURLE_ABORTED_BY_CALLBACK);
    EXPECT_TRUE(request.isCancelled());
}

TEST_F(CurlRequestTest, MultipartPartsCarryNameAndTypeButNoFileName)
{
    httplib::MultipartFormDataItems received;
    mServer.getServer().Post("/form",
                             [&](httplib::Request const& request, httplib::Response& response)
                             {
                                 // httplib keeps the parts in a multimap sorted by name, so
                                 // "bookmark" comes before "thumbnail" whatever order they were
                                 // sent in.
                                 for (auto const& [name, item] : request.files)
                                 {
                                     received.push_back(item);
                                 }
                                 response.set_content("ok", "text/plain");
                             });
    mServer.start();

    // The length is given because the first byte is zero: without it the string would end before
    // it began.
    std::string const binary("\x00\x01\x02\xff", 4);
    cCurlRequest request;
    request.setMethod(kMethodPOST);
    request.addFormPart("bookmark", "application/json", "{\"a\":1}", 7);
    request.addFormPart("thumbnail", "image/png", binary.data(), binary.size());
    Fetched const fetched = fetch(request, mServer.url("/form"));

    EXPECT_EQ(fetched.mResult.mStatus, 200);
    // Stops the test when a part is missing, since the lines below index both.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].name, "bookmark");
    EXPECT_EQ(received[0].content_type, "application/json");
    EXPECT_EQ(received[0].content, "{\"a\":1}");
    EXPECT_EQ(received[0].filename, "");
    EXPECT_EQ(received[1].name, "thumbnail");
    EXPECT_EQ(received[1].content_type, "image/png");
    EXPECT_EQ(received[1].content, binary);
    EXPECT_EQ(received[1].filename, "");
}

TEST_F(CurlRequestTest, APostWithoutABodySendsAnEmptyOneInsteadOfStandardInput)
{
    // A start value that no request sends tells a handler that never ran from one that received an
    // empty body.
    std::string received = "nothing";
    mServer.getServer().Post("/empty",
                             [&](httplib::Request const& request, httplib::Response& response)
                             {
                                 received = request.body;
                                 response.set_content("ok", "text/plain");
                             });
    mServer.start();
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The 19 bytes fit into the pipe's buffer, so the write does not wait for a reader. Closing
    // the write end afterwards gives a reader the end of input instead of a wait.
    ASSERT_EQ(::write(pipeEnds[1], "from standard input", 19), 19);
    ::close(pipeEnds[1]);
    // libcurl's default read callback takes a POST body from standard input. The pipe stands in
    // for it during the transfer, and the saved descriptor is put back before the checks.
    int const savedInput = ::dup(STDIN_FILENO);
    ::dup2(pipeEnds[0], STDIN_FILENO);
    ::close(pipeEnds[0]);

    cCurlRequest request;
    request.setMethod(kMethodPOST);
    Fetched const fetched = fetch(request, mServer.url("/empty"));
    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);

    EXPECT_EQ(fetched.mResult.mStatus, 200);
    EXPECT_EQ(received, "");
}

TEST_F(CurlRequestTest, ProxySwitchDecidesWhetherTheSystemProxyIsUsed)
{
    cLoopbackServer proxy;
    std::vector<std::string> proxied;
    proxy.getServer().Get(".*",
                          [&](httplib::Request const& request, httplib::Response& response)
                          {
                              // A client that talks to a proxy sends the absolute URL as the
                              // request target, which is compared with the full address below.
                              proxied.push_back(request.target);
                              response.set_content("from proxy", "text/plain");
                          });
    proxy.start();
    mServer.getServer().Get("/target", [](httplib::Request const&, httplib::Response& response)
                            { response.set_content("direct", "text/plain"); });
    mServer.start();
    ScopedVariable httpProxy("http_proxy", proxy.getBaseURL().c_str());
    // An inherited exception list could name the loopback address and send the request past the
    // proxy.
    ScopedVariable noProxy("no_proxy", nullptr);
    ScopedVariable noProxyUpper("NO_PROXY", nullptr);

    EXPECT_EQ(fetch(mServer.url("/target")).mBody, "from proxy");
    ASSERT_EQ(proxied.size(), 1u);
    EXPECT_EQ(proxied[0], mServer.url("/target"));

    cTransferSettings::setProxyDisabled(true);
    std::string const direct = fetch(mServer.url("/target")).mBody;
    cTransferSettings::setProxyDisabled(false);
    EXPECT_EQ(direct, "direct");
    // The count is still one, so the second request did not pass through the proxy on its way.
    EXPECT_EQ(proxied.size(), 1u);
}

TEST_F(CurlRequestTest, VerboseLogMasksCredentials)
{
    mServer.getServer().Get("/secret",
                            [](httplib::Request const&, httplib::Response& response)
                            {
                                response.set_header("Set-Cookie", "session=cookie-secret");
                                response.set_content("ok", "text/plain");
                            });
    mServer.start();

    cTransferSettings::setVerbose(true);
    testing::internal::CaptureStderr();
    cCurlRequest request;
    request.addHeader("Authorization", "Bearer token-secret");
    request.addHeader("X-Visible", "shown");
    Fetched const fetched = fetch(request, mServer.url("/secret"));
    std::string const log = testing::internal::GetCapturedStderr();
    cTransferSettings::setVerbose(false);

    EXPECT_EQ(fetched.mResult.mStatus, 200);
    EXPECT_NE(log.find("Authorization: ****"), std::string::npos) << log;
    EXPECT_NE(log.find("X-Visible: shown"), std::string::npos) << log;
    EXPECT_EQ(log.find("token-secret"), std::string::npos) << log;
    // This secret comes from the server, so received header lines must be masked as well as sent
    // ones.
    EXPECT_EQ(log.find("cookie-secret"), std::string::npos) << log;
}

TEST(CurlRequestTLSTest, SelfSignedServerIsRefusedUntilItsCertificateIsTrusted)
{
    cLoopbackServer server(cLoopbackServer::Security::kTLS);
    server.getServer().Get("/tls", [](httplib::Request const&, httplib::Response& response)
                           { response.set_content("secure", "text/plain"); });
    server.start();

    Fetched const refused = fetch(server.url("/tls"));
    EXPECT_EQ(refused.mResult.getError(), kTransferSSLError);
    EXPECT_STREQ(getTransferErrorText(refused.mResult.getError()), "ssl error");
    EXPECT_TRUE(refused.mBody.empty());

    // A self-signed certificate is its own issuer, so naming it as the authority completes the
    // chain that was refused above.
    cTransferSettings::setCertificateAuthorityFile(server.getCertificateFile());
    Fetched const trusted = fetch(server.url("/tls"));
    cTransferSettings::setCertificateAuthorityFile("");
    EXPECT_EQ(trusted.mResult.getError(), kTransferNoError);
    EXPECT_EQ(trusted.mBody, "secure");
}
