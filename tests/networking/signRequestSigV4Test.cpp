/*
 * Checks AWS Signature Version 4 signing at two levels. computeSigV4 takes a filled request and
 * also returns its intermediate texts, so a mismatch shows at which step it began, while
 * signRequestSigV4 takes plain arguments and returns the headers. The time is passed in, which
 * keeps the expected signatures fixed.
 */
#include "networking/signRequestSigV4.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace zopNetworking;

namespace
{

std::chrono::system_clock::time_point at(long long secondsSinceEpoch)
{
    return std::chrono::system_clock::time_point(std::chrono::seconds(secondsSinceEpoch));
}

// Runs a test in a time zone nine hours ahead of UTC, where local and UTC dates
// differ late in the UTC day.
class ScopedTimeZone
{
public:
    // Changes TZ for the whole process, so nothing else may depend on local time while an instance
    // lives.
    explicit ScopedTimeZone(char const* zone)
    {
        // The value is copied because setenv may invalidate the pointer from getenv. mHadOld tells
        // an unset TZ from one set to an empty text, which the destructor restores differently.
        if (char const* old = std::getenv("TZ"))
        {
            mOld = old;
            mHadOld = true;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Also runs when a failed ASSERT leaves the test early, so the zone never reaches later tests.
    ~ScopedTimeZone()
    {
        mHadOld ? ::setenv("TZ", mOld.c_str(), 1) : ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string mOld;
    bool mHadOld = false;
};

} // namespace

// The "get-vanilla" case of the public Signature Version 4 test suite.
TEST(SigV4Test, ReproducesThePublicPlainGetVector)
{
    sSigV4Request request;
    request.mAccessKeyId = "AKIDEXAMPLE";
    request.mSecretAccessKey = "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY";
    request.mRegion = "us-east-1";
    request.mService = "service";
    request.mMethod = kMethodGET;
    request.mHost = "example.amazonaws.com";
    request.mCanonicalPath = "/";
    request.mTime = at(1440938160); // 2015-08-30 12:36:00 UTC

    sSigV4Signature const signature = computeSigV4(request);

    EXPECT_EQ(signature.mAmzDate, "20150830T123600Z");
    // The request has no query, so the third line is empty. The last line is the SHA-256 of an
    // empty payload.
    EXPECT_EQ(signature.mCanonicalRequest,
              "GET\n/\n\nhost:example.amazonaws.com\nx-amz-date:20150830T123600Z\n\n"
              "host;x-amz-date\n"
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // Ends with the SHA-256 of the canonical request, so an error there shows up here as well.
    EXPECT_EQ(signature.mStringToSign,
              "AWS4-HMAC-SHA256\n20150830T123600Z\n20150830/us-east-1/service/aws4_request\n"
              "bb579772317eb040ac9ed261061d46c1f17a8133879d6129b6e1c25292927e63");
    EXPECT_EQ(signature.mSignature, "5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31");
    EXPECT_EQ(signature.mAuthorization,
              "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
              "SignedHeaders=host;x-amz-date, "
              "Signature=5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31");
}

TEST(SigV4Test, RegistryHeadersUseUTCWhateverTheLocalTimeZone)
{
    // POSIX counts hours west of Greenwich as positive, so "JST-9" is nine hours ahead. The
    // instant below is 08:59:59 on the 18th there, and a date taken from local time would give
    // 20261218.
    ScopedTimeZone tokyo("JST-9");
    auto const headers = signRequestSigV4(
        "AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", kMethodGET,
        "abc123.execute-api.us-east-1.amazonaws.com", "/prod/classrooms/room%2541", "", nullptr,
        at(1797551999)); // 2026-12-17 23:59:59 UTC, already the 18th in Tokyo

    // The host is among the signed headers but is not returned as a header.
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers.at("x-amz-date"), "20261217T235959Z");
    EXPECT_EQ(headers.at("Authorization"),
              "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20261217/us-east-1/execute-api/aws4_request, "
              "SignedHeaders=host;x-amz-date, "
              "Signature=a1fc507eb8b45c12900aa1b59ad03e2ad80a119d4bcbca011822d61104e81495");
}

TEST(SigV4Test, AnEmptyPayloadBufferSignsLikeNoPayload)
{
    // One time for all three calls, since another date would change the signature by itself.
    auto const time = at(1440938160);
    auto const none = signRequestSigV4("id", "secret", kMethodGET, "h", "/", "", nullptr, time);
    auto const empty = signRequestSigV4("id", "secret", kMethodGET, "h", "/", "",
                                        std::make_shared<zopCore::cBuffer<unsigned char, int> const>(), time);
    // A body of one byte must change the signature; otherwise the equality below would also hold
    // for code that ignores the payload.
    auto const body = signRequestSigV4("id", "secret", kMethodGET, "h", "/", "",
                                       std::make_shared<zopCore::cBuffer<unsigned char, int> const>(
                                           reinterpret_cast<unsigned char const*>("x"), 1),
                                       time);
    EXPECT_EQ(none, empty);
    EXPECT_NE(none.at("Authorization"), body.at("Authorization"));
}
