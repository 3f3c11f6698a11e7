/*
 * Signs one fixed message with a key pair from the shared fixture and checks which keys, messages
 * and signatures verifyRS512 takes. One test covers the two accepted key forms; the other changes
 * a single input at a time, so a wrong answer points at that input.
 */
#include "platform/security/Rsa.h"

#include "RsaKeyPairTest.h"

#include <gtest/gtest.h>

#include <openssl/ec.h>

using namespace platform::security;

namespace
{

std::string const kMessage = "header.payload";

using RsaVerification = test_keys::RsaKeyPairTest;

Bytes ecPublicKey()
{
    // The first i2d_PUBKEY call only measures. The second writes and advances the pointer it is
    // given, hence the separate cursor.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    int length = i2d_PUBKEY(key.get(), nullptr);
    Bytes der(static_cast<std::size_t>(length));
    unsigned char* cursor = der.data();
    i2d_PUBKEY(key.get(), &cursor);
    return der;
}

} // namespace

TEST_F(RsaVerification, AcceptsCertificateAndSubjectPublicKeyInfo)
{
    Bytes signature = sKeys->sign(kMessage);
    EXPECT_TRUE(verifyRS512(sKeys->certificate(), asBytes(kMessage), signature));
    EXPECT_TRUE(verifyRS512(sKeys->subjectPublicKeyInfo(), asBytes(kMessage), signature));
}

TEST_F(RsaVerification, RefusesEverythingElse)
{
    Bytes signature = sKeys->sign(kMessage);
    Bytes key = sKeys->subjectPublicKeyInfo();
    Bytes damaged = signature;
    // Flips one bit and keeps the length, so a length check alone cannot refuse it.
    damaged[10] ^= 0x40;
    Bytes trailing = key;
    trailing.push_back(0);
    EXPECT_FALSE(verifyRS512(key, asBytes("header.payloaD"), signature));
    EXPECT_FALSE(verifyRS512(key, asBytes(kMessage), damaged));
    EXPECT_FALSE(verifyRS512(key, asBytes(kMessage), {}));
    EXPECT_FALSE(verifyRS512(key, asBytes(kMessage), sKeys->sign(kMessage, EVP_sha256())));
    EXPECT_FALSE(verifyRS512(sOther->certificate(), asBytes(kMessage), signature));
    // A valid key with one byte after it must not pass as that key.
    EXPECT_FALSE(verifyRS512(trailing, asBytes(kMessage), signature));
    EXPECT_FALSE(verifyRS512(Bytes(key.begin(), key.begin() + 40), asBytes(kMessage), signature));
    EXPECT_FALSE(verifyRS512({}, asBytes(kMessage), signature));
    EXPECT_FALSE(verifyRS512(ecPublicKey(), asBytes(kMessage), signature));
}
