/*
 * Sends cRESTClient calls to servers in the test process and checks both ends: the request that
 * arrived and the response that the client built from the answer. The fixture's server replies to
 * any GET or POST and stores the request in mRequest, which the tests read after the call has
 * returned. Call paths are appended to a base URI that ends in "/api". A raw server and a hanging
 * route cover the exact header bytes and the cancel.
 */
#include "webservices/cRESTClient.h"

#include "cLoopbackServer.h"
#include "cRawHTTPServer.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

using namespace zopWebServices;
using namespace zopNetworking;
using qrxTest::cLoopbackServer;
using zopCore::cVersion;

namespace
{

zopIO::cURI uri(std::string const& text)
{
    return zopIO::cURI(std::string_view(text));
}

// The body may hold zero bytes, so its own size is used. It must not be null.
std::string text(std::shared_ptr<cRESTResponse> const& response)
{
    auto const body = response->getBody();
    return std::string(reinterpret_cast<char const*>(body->getData()), static_cast<size_t>(body->getSize()));
}

class RESTClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mServer.getServer().Get(".*",
                                [this](httplib::Request const& request, httplib::Response& response)
                                {
                                    mRequest = request;
                                    // One path is set aside for the error case; its answer still
                                    // carries a JSON body, so a test can see that the body is
                                    // kept.
                                    response.status = request.path == "/api/missing" ? 404 : 200;
                                    response.set_content("{\"got\":\"" + request.path + "\"}",
                                                         "application/json");
                                });
        mServer.getServer().Post(".*",
                                 [this](httplib::Request const& request, httplib::Response& response)
                                 {
                                     mRequest = request;
                                     response.set_content("{}", "application/json");
                                 });
        // Started before the base URI is built, because that URI contains the server's address.
        mServer.start();
        mClient.setBaseURI(uri(mServer.url("/api")));
    }

    cLoopbackServer mServer;
    cRESTClient mClient;
    // Stays empty until a handler runs, which lets a test prove that no request arrived.
    httplib::Request mRequest;
};

} // namespace

TEST_F(RESTClientTest, GetAppendsThePathAndSendsTheAcceptList)
{
    // The first entry gives no quality and is sent without one; the second gives 0.9, which
    // becomes "q=0.9" after the version. The order of the list is the order in the header.
    std::vector<cRepresentationScheme> const accept = {
        {kRepresentationApplication, "vnd.nolvane.quoravex-state+json", cVersion("3.0")},
        {kRepresentationApplication, "vnd.nolvane.quoravex-state+json", cVersion("2.0"), 0.9f}};
    auto const response = mClient.get("/bookmarks/abc", accept);

    EXPECT_TRUE(response->isSuccess());
    EXPECT_EQ(response->getStatus(), cRESTResponse::kSuccess);
    EXPECT_EQ(mRequest.path, "/api/bookmarks/abc");
    EXPECT_EQ(mRequest.get_header_value("Accept"),
              "application/vnd.nolvane.quoravex-state+json; version=3.0, "
              "application/vnd.nolvane.quoravex-state+json; version=2.0; q=0.9");
    EXPECT_EQ(mRequest.get_header_value("Content-Type"), "*/*");
    EXPECT_EQ(text(response), "{\"got\":\"/api/bookmarks/abc\"}");
    ASSERT_NE(response->getHTTPResponse(), nullptr);
    EXPECT_EQ(response->getHTTPResponse()->getHeaderValue(kHeaderContentType), "application/json");

    // Without a list, the client accepts any type rather than leaving the header out.
    mClient.get("/plain");
    EXPECT_EQ(mRequest.get_header_value("Accept"), "*/*");
}

TEST_F(RESTClientTest, ErrorStatusIsAFailureWithTheAnswerKept)
{
    auto const response = mClient.get("/missing");
    EXPECT_EQ(response->getStatus(), cRESTResponse::kFailure);
    // The number appears only in this text; getStatus() just tells success from failure.
    EXPECT_EQ(response->getErrorText(), "HTTP status 404");
    ASSERT_NE(response->getHTTPResponse(), nullptr);
    EXPECT_EQ(response->getHTTPResponse()->getStatusCode(), kStatusNotFound);
    EXPECT_EQ(text(response), "{\"got\":\"/api/missing\"}");
}

TEST_F(RESTClientTest, OutsideIdentifiersStayOnePathSegment)
{
    zopCore::cString const identifier = cRESTClient::encodePathSegment("//evil.example/x?y=1 z");
    EXPECT_EQ(identifier, "%2F%2Fevil.example%2Fx%3Fy%3D1%20z");
    auto const response = mClient.get("/bookmarks/" + identifier);
    EXPECT_TRUE(response->isSuccess());
    // The server decodes the path before it stores it, so the slashes, the question mark and the
    // space reappear here. That the question mark is part of the path and did not start a query
    // shows that it travelled encoded.
    EXPECT_EQ(mRequest.path, "/api/bookmarks///evil.example/x?y=1 z");

    // Dot segments are encoded: ".." must not reach the service's root.
    for (auto const& [plain, encoded] : {std::pair{".", "%2E"}, {"..", "%2E%2E"}, {"a.b", "a.b"}})
        EXPECT_EQ(cRESTClient::encodePathSegment(plain), encoded) << plain;
    EXPECT_TRUE(mClient.get("/bookmarks/" + cRESTClient::encodePathSegment(".."))->isSuccess());
    // The decoded dots still follow "/bookmarks/". Had they been resolved on the way, the path
    // would have been "/api/".
    EXPECT_EQ(mRequest.path, "/api/bookmarks/..");
}

TEST_F(RESTClientTest, JsonPostSendsTheSerialisedBody)
{
    json11::Json const body = json11::Json::object{{"splineId", 7}};
    auto const response =
        mClient.post("/splines", body, cRepresentationScheme(kRepresentationApplication, "json"));
    EXPECT_TRUE(response->isSuccess());
    EXPECT_EQ(mRequest.path, "/api/splines");
    EXPECT_EQ(mRequest.get_header_value("Content-Type"), "application/json");
    // Compared with the library's own serialisation, so the test does not depend on its spacing.
    EXPECT_EQ(mRequest.body, body.dump());
}

TEST_F(RESTClientTest, NullJsonIsRefusedWithoutATransfer)
{
    // A default-constructed Json is null, which the client turns down before it contacts the
    // server.
    auto const response = mClient.post("/splines", json11::Json(), cRepresentationScheme());
    EXPECT_EQ(response->getStatus(), cRESTResponse::kFailure);
    EXPECT_EQ(response->getErrorText(), "Invalid Json object");
    EXPECT_EQ(response->getHTTPResponse(), nullptr);
    // The handler would have stored the path, so an empty one shows that nothing was sent.
    EXPECT_TRUE(mRequest.path.empty());
}

TEST_F(RESTClientTest, MultipartFormIsParsedByTheServer)
{
    cMultipartInput form;
    form.addTextPart(
        "bookmark",
        cRepresentationScheme(kRepresentationApplication, "vnd.nolvane.quoravex-state+json", cVersion("3.0")),
        "{\"name\":\"Ünïcode\"}");
    // The fifth of the six bytes is zero, so the part arrives whole only if its size is passed
    // along, as sizeof does below.
    unsigned char const png[] = {0x89, 'P', 'N', 'G', 0x00, 0x0d};
    form.addBufferPart("thumbnail", cRepresentationScheme(kRepresentationImage, "png"),
                       std::make_shared<cMultipartInput::Buffer const>(png, static_cast<int>(sizeof(png))));

    auto const response = mClient.post("/bookmarks", form);

    EXPECT_TRUE(response->isSuccess());
    EXPECT_EQ(mRequest.path, "/api/bookmarks");
    EXPECT_TRUE(mRequest.is_multipart_form_data());
    // Checked before the parts are fetched, so that a missing one ends the test here and not in
    // misleading comparisons.
    ASSERT_TRUE(mRequest.has_file("bookmark"));
    ASSERT_TRUE(mRequest.has_file("thumbnail"));
    auto const bookmark = mRequest.get_file_value("bookmark");
    EXPECT_EQ(bookmark.content, "{\"name\":\"Ünïcode\"}");
    EXPECT_EQ(bookmark.content_type, "application/vnd.nolvane.quoravex-state+json; version=3.0");
    EXPECT_EQ(bookmark.filename, "");
    auto const thumbnail = mRequest.get_file_value("thumbnail");
    EXPECT_EQ(thumbnail.content, std::string(reinterpret_cast<char const*>(png), sizeof(png)));
    EXPECT_EQ(thumbnail.content_type, "image/png");
    EXPECT_EQ(thumbnail.filename, "");
}

TEST(RESTClientRawTest, EveryCallSendsAnEmptyExpect)
{
    qrxTest::cRawHTTPServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    // The base is the server's address alone, so the call goes to "/x".
    cRESTClient client(uri(server.url("")));
    EXPECT_TRUE(client.get("/x")->isSuccess());
    EXPECT_NE(server.getRequest().find("\r\nExpect:\r\n"), std::string::npos);
}

TEST(RESTClientCancelTest, CancelFromAnotherThreadAbortsTheCallInProgress)
{
    cLoopbackServer server;
    // Opens when the request has reached the route, so that the cancel meets a call in progress.
    std::latch started(1);
    server.addHangingRoute("/slow", [&started] { started.count_down(); });
    server.start();

    cRESTClient client(uri(server.getBaseURL()));
    int cancelEvents = 0;
    client.getCancelEvent().addListener([&cancelEvents] { ++cancelEvents; });
    std::thread canceller(
        [&]
        {
            started.wait();
            client.setCancelled(true);
        });
    auto const response = client.get("/slow");
    // The thread uses the client and the latch, so it has to end before they go. The join also
    // makes its work visible here before the counter is read.
    canceller.join();

    EXPECT_EQ(response->getStatus(), cRESTResponse::kFailure);
    EXPECT_EQ(response->getErrorText(), "cancelled");
    EXPECT_EQ(cancelEvents, 1);
    // The cancel outlasts the call it ended: another call to the same hanging route comes back as
    // cancelled too.
    EXPECT_EQ(client.get("/slow")->getErrorText(), "cancelled");
    client.setCancelled(false);
}
