/*
 * Pins the lookup tables of the networking code: status numbers, header types, method names and
 * the failure kinds made from libcurl results. The tables are checked through literal numbers, so
 * a reordered or inserted enum entry shows up as a failure. Lookups that find nothing yield a
 * neutral value, such as code 0 or an empty header value, and a response keeps its received number
 * next to the listed code so that an unlisted status is not lost.
 */
#include "networking/HTTPHeaderType.h"
#include "networking/HTTPRequestMethodType.h"
#include "networking/HTTPStatusCode.h"
#include "networking/TransferError.h"
#include "networking/cCurlRequest.h"
#include "networking/cHTTPResponse.h"
#include "networking/isHostReachable.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>

using namespace zopNetworking;

TEST(HTTPTablesTest, StatusNumbersMapToTheListAndBack)
{
    struct Case
    {
        int mNumber;
        int mCode;
    };
    // The list is dense but skips numbers: 305 is 15 and 307 is 16, so 306 has no entry. 400 is
    // 17, which puts 404 at 21 and 416 at 33. 308 and 429 are real statuses outside the list and
    // give 0, like -1.
    Case const cases[] = {{100, 1},  {101, 2},  {200, 3},  {206, 9},  {300, 10}, {305, 15},
                          {307, 16}, {400, 17}, {404, 21}, {416, 33}, {500, 34}, {505, 39},
                          {308, 0},  {429, 0},  {0, 0},    {-1, 0}};
    for (Case const& c : cases)
    {
        EXPECT_EQ(getStatusCodeForNumber(c.mNumber), c.mCode) << c.mNumber;
        // Code 0 stands for many numbers, so it cannot be turned back into the one it came from.
        if (c.mCode != 0)
        {
            EXPECT_EQ(getStatusNumber(static_cast<HTTPStatusCode>(c.mCode)), c.mNumber);
        }
    }
    // 505 holds the last place, 39, so 40 lies just past the end.
    EXPECT_EQ(getStatusNumber(static_cast<HTTPStatusCode>(40)), 0);
    EXPECT_EQ(getStatusNumber(kStatusUnknown), 0);
}

TEST(HTTPTablesTest, ResponseKeepsTheReceivedNumberBesideTheListedCode)
{
    cHTTPResponse const response(308, {cHTTPHeader("content-type", "text/plain"), cHTTPHeader("X-A", "1")});
    EXPECT_EQ(response.getStatusCode(), kStatusUnknown);
    EXPECT_EQ(response.getStatusNumber(), 308);
    // The header was given in lower case and is still found by its type; the lookup by name
    // ignores case as well.
    EXPECT_TRUE(response.hasHeader(kHeaderContentType));
    EXPECT_EQ(response.getHeaderValue(kHeaderContentType), "text/plain");
    EXPECT_EQ(response.getHeaderValue("x-a"), "1");
    EXPECT_TRUE(response.getHeaderValue(kHeaderExpect).isEmpty());
    EXPECT_FALSE(cHTTPResponse(404, {}).isSuccess());
    EXPECT_TRUE(cHTTPResponse(204, {}).isSuccess());
}

TEST(HTTPTablesTest, NumberedHeadersAndMethods)
{
    EXPECT_EQ(getHeaderName(static_cast<HTTPHeaderType>(8)), "Authorization");
    EXPECT_EQ(getHeaderName(static_cast<HTTPHeaderType>(18)), "Content-Type");
    EXPECT_EQ(getHeaderName(static_cast<HTTPHeaderType>(22)), "Expect");
    EXPECT_EQ(getHeaderType("content-range"), kHeaderContentRange);
    EXPECT_EQ(cHTTPHeader("X-Custom", "v").getType(), kHeaderOther);
    EXPECT_EQ(std::string(getMethodName(static_cast<HTTPRequestMethodType>(3))), "GET");
}

TEST(HTTPTablesTest, LibcurlResultsMapToFailureKinds)
{
    struct Case
    {
        CURLcode mCode;
        TransferError mError;
        char const* mText;
    };
    // Several libcurl codes share one kind: host and proxy lookup failures are both resolve
    // errors, while a refused connection and an aborting callback are both generic.
    Case const cases[] = {
        {CURLE_OK, kTransferNoError, "no error"},
        {CURLE_WRITE_ERROR, kTransferWriteError, "write error"},
        {CURLE_OPERATION_TIMEDOUT, kTransferTimeout, "timeout"},
        {CURLE_COULDNT_RESOLVE_HOST, kTransferHostResolveError, "host resolve error"},
        {CURLE_COULDNT_RESOLVE_PROXY, kTransferHostResolveError, "host resolve error"},
        {CURLE_PEER_FAILED_VERIFICATION, kTransferSSLError, "ssl error"},
        {CURLE_SSL_CONNECT_ERROR, kTransferSSLError, "ssl error"},
        {CURLE_COULDNT_CONNECT, kTransferGenericError, "generic error"},
        {CURLE_ABORTED_BY_CALLBACK, kTransferGenericError, "generic error"},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(transferErrorFromCurl(c.mCode), c.mError) << c.mCode;
        EXPECT_STREQ(getTransferErrorText(transferErrorFromCurl(c.mCode)), c.mText);
    }
    EXPECT_STREQ(getTransferErrorText(17), "no error");

    // Only the status is set here, so an HTTP error counts as a failure without any libcurl error
    // being assigned.
    sTransferResult notFound;
    notFound.mStatus = 404;
    EXPECT_EQ(notFound.getError(), kTransferGenericError);
}

TEST(IsHostReachableTest, LocalhostIsReachable)
{
    EXPECT_TRUE(isHostReachable("localhost"));
    EXPECT_FALSE(isHostReachable(""));
}
