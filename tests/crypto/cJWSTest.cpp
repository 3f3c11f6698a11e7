#include "crypto/cJWS.h"

#include "RsaKeyPairTest.h"
#include "core/cExceptionBase.h"
#include "crypto/Base64Text.h"

#include <gtest/gtest.h>

using namespace zopCrypto;

namespace
{

std::string url(std::string const& text)
{
    return encodeBase64({reinterpret_cast<unsigned char const*>(text.data()), text.size()},
                        Base64Alphabet::URL);
}

std::string standard(test_keys::Bytes const& bytes)
{
    return encodeBase64(bytes, Base64Alphabet::Standard);
}

class cJWSTest : public test_keys::RsaKeyPairTest
{
protected:
    // A compact JWS signed by the key pair, with the signing input as given.
    static std::string token(std::string const& header, std::string const& payload,
                             EVP_MD const* md = EVP_sha512())
    {
        std::string input = url(header) + "." + url(payload);
        return input + "." + encodeBase64(sKeys->sign(input, md), Base64Alphabet::URL);
    }
};

std::string const kHeader = R"({"alg":"RS512","typ":"JWT"})";
std::string const kPayload = R"({"files":[{"url":"a.bin","hash":"2jmj7l5rSw0yVb/vlWAYkK/YBwk="}]})";

} // namespace

TEST_F(cJWSTest, SignedTokenVerifiesWithCertificateOrPublicKey)
{
    cJWS jws(zopCore::cString(token(kHeader, kPayload) + "\n"));
    EXPECT_TRUE(jws.verify(zopCore::cString(standard(sKeys->certificate()))));
    EXPECT_TRUE(jws.verify(zopCore::cString(standard(sKeys->subjectPublicKeyInfo()))));
    EXPECT_EQ(jws.getPayload().getText(), kPayload);
    EXPECT_EQ(jws.getPayload().getJSON()["files"][0]["url"].string_value(), "a.bin");
}

TEST_F(cJWSTest, EverythingElseFailsToVerify)
{
    std::string const good = token(kHeader, kPayload);
    std::size_t const dot1 = good.find('.'), dot2 = good.rfind('.');
    std::string const signature = good.substr(dot2 + 1);
    std::string const certificate = standard(sKeys->certificate());

    std::string const otherPayload = url(kHeader) + "." + url(R"({"files":[]})") + "." + signature;
    std::string const otherHeader = url(R"({"alg":"RS512","typ":"JOSE"})") + good.substr(dot1);
    std::string const none = url(R"({"alg":"none"})") + good.substr(dot1, dot2 - dot1) + ".";
    std::string const hs512 = token(R"({"alg":"HS512"})", kPayload);
    std::string const rs256 = token(R"({"alg":"RS256"})", kPayload, EVP_sha256());
    std::string const noAlg = token(R"({"typ":"JWT"})", kPayload);
    std::string const notJson = token("RS512", kPayload);

    struct Case
    {
        std::string mToken, mCertificate, mWhat;
    };
    Case const cases[] = {
        {otherPayload, certificate, "changed payload"},
        {otherHeader, certificate, "changed header"},
        {none, certificate, "alg none"},
        {hs512, certificate, "alg HS512"},
        {rs256, certificate, "alg RS256"},
        {noAlg, certificate, "no alg"},
        {notJson, certificate, "header not JSON"},
        {good, standard(sOther->certificate()), "wrong certificate"},
        {good, certificate.substr(1), "certificate not Base64"},
        {good, certificate + "!", "certificate with a foreign character"},
        {good, "", "empty certificate"},
        {good, standard({1, 2, 3}), "certificate not DER"},
    };
    for (auto const& c : cases)
        EXPECT_FALSE(cJWS(zopCore::cString(c.mToken)).verify(zopCore::cString(c.mCertificate))) << c.mWhat;
}

TEST_F(cJWSTest, MalformedTokensThrow)
{
    std::string const good = token(kHeader, kPayload);
    std::string const bad[] = {
        "", "abc", "a.b", good + ".x", "a+b." + url(kPayload) + ".c", url(kHeader) + ".e30=.c"};
    for (auto const& text : bad)
        EXPECT_THROW(cJWS{zopCore::cString(text)}, zopCore::cExceptionBase) << text;
    EXPECT_THROW(cJWS(zopCore::cString(token(kHeader, "not json"))).getPayload().getJSON(),
                 zopCore::cExceptionBase);
}
