/*
 * Compares derived keys with published answers, then checks the limits of the parameters. The
 * table varies the digest, the iteration count and the output length, and the last test covers an
 * empty salt and zero values.
 */
#include "platform/security/Pbkdf2.h"

#include "TestHex.h"

#include <gtest/gtest.h>

using namespace platform::security;
using testing_hex::toHex;

// RFC 6070 (PBKDF2-HMAC-SHA1) and RFC 7914 section 11 (PBKDF2-HMAC-SHA256).
TEST(Pbkdf2, KnownAnswers)
{
    struct Case
    {
        DigestKind mKind;
        std::string mPassword, mSalt;
        unsigned mIterations;
        // Length in bytes, so mHex has twice as many digits. SHA-1 yields 20 bytes per block: 25
        // takes a second block and keeps 5 bytes of it, while 16 cuts the first one short.
        std::size_t mLength;
        std::string mHex;
    };
    using namespace std::string_literals;
    // The s suffix keeps the zero byte inside "pass\0word"; a plain literal would end the string
    // after "pass".
    Case const cases[] = {
        {DigestKind::SHA1, "password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {DigestKind::SHA1, "password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {DigestKind::SHA1, "password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {DigestKind::SHA1, "passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {DigestKind::SHA1, "pass\0word"s, "sa\0lt"s, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
        {DigestKind::SHA256, "passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c7"
         "1b845b1e30"
         "bd509112041d3a19783"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(toHex(pbkdf2(c.mKind, asBytes(c.mPassword), asBytes(c.mSalt), c.mIterations, c.mLength)),
                  c.mHex)
            << c.mPassword << " " << c.mIterations;
}

TEST(Pbkdf2, EmptySaltIsAcceptedAndBadParametersThrow)
{
    EXPECT_EQ(pbkdf2(DigestKind::SHA256, asBytes("k"), {}, 10, 32).size(), 32u);
    // Zero iterations and zero length are refused with an exception, not answered with an empty
    // key.
    EXPECT_THROW(pbkdf2(DigestKind::SHA256, asBytes("k"), {}, 0, 32), SecurityError);
    EXPECT_THROW(pbkdf2(DigestKind::SHA256, asBytes("k"), {}, 10, 0), SecurityError);
}
