/*
 * Checks AES-GCM against published vectors and then against altered or wrongly sized input. Each
 * vector is enciphered, compared, and the fresh result deciphered again, so both directions are
 * covered. The second vector also serves as the valid starting point for the tampering test.
 */
#include "platform/security/Aes.h"

#include "TestHex.h"

#include <gtest/gtest.h>

using namespace platform::security;
using testing_hex::fromHex;
using testing_hex::toHex;

namespace
{

struct GcmCase
{
    // All fields hold hex text, two digits per byte, and pass through fromHex before use.
    std::string mKey, mNonce, mAad, mPlain, mCipher, mTag;
};

// 60 bytes, so the last 16-byte block is only partly filled; the cipher text has the same length
// because GCM adds no padding. Both strings must stay above kCases, which copies them during
// start-up in order of definition.
std::string const kPlain = "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
                           "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b39";
std::string const kCipher = "42831ec2217774244b7221b784d0d49ce3aa212f2c02a4e035c17e2329aca12e"
                            "21d514b25466931c7d8f6a5aac84aa051ba30b396a0aac973d58e091";

// Test cases 2, 4, 8 and 14 of the published GCM test vectors (McGrew and Viega).
GcmCase const kCases[] = {
    {std::string(32, '0'), std::string(24, '0'), "", std::string(32, '0'), "0388dace60b6a392f328c2b971b2fe78",
     "ab6e47d42cec13bdf53a67b21257bddf"},
    {"feffe9928665731c6d6a8f9467308308", "cafebabefacedbaddecaf888",
     "feedfacedeadbeeffeedfacedeadbeefabaddad2", kPlain, kCipher, "5bc94fbc3221a5db94fae95ae7121a47"},
    {std::string(48, '0'), std::string(24, '0'), "", std::string(32, '0'), "98e7247c07f0fe411c267e4384b0f600",
     "2ff58d80033927ab8ef4d4587514f0fb"},
    {std::string(64, '0'), std::string(24, '0'), "", std::string(32, '0'), "cea7403d4d606b6e074ec5d3baf39d18",
     "d0d1c8a799996bf0265b98b5d48ab919"},
};

} // namespace

TEST(AesGcm, KnownAnswersEncipherAndDecipher)
{
    for (auto const& c : kCases)
    {
        GcmSealed sealed =
            aesGcmEncrypt(fromHex(c.mKey), fromHex(c.mNonce), fromHex(c.mAad), fromHex(c.mPlain));
        EXPECT_EQ(toHex(sealed.mCipherText), c.mCipher);
        EXPECT_EQ(toHex(sealed.mTag), c.mTag);
        EXPECT_EQ(toHex(aesGcmDecrypt(fromHex(c.mKey), fromHex(c.mNonce), fromHex(c.mAad), sealed.mCipherText,
                                      sealed.mTag)),
                  c.mPlain);
    }
}

TEST(AesGcm, AnyChangeFailsAuthentication)
{
    // This vector has additional data, which flipping a byte of aad needs.
    GcmCase const& c = kCases[1];
    auto key = fromHex(c.mKey), nonce = fromHex(c.mNonce), aad = fromHex(c.mAad);
    auto cipher = fromHex(c.mCipher), tag = fromHex(c.mTag);
    // Takes its bytes by value, so each call alters a copy and the originals stay valid for the
    // next check.
    auto flipped = [](Bytes b, std::size_t at)
    {
        b[at] ^= 1;
        return b;
    };
    EXPECT_THROW(aesGcmDecrypt(flipped(key, 0), nonce, aad, cipher, tag), GcmAuthenticationError);
    EXPECT_THROW(aesGcmDecrypt(key, flipped(nonce, 11), aad, cipher, tag), GcmAuthenticationError);
    EXPECT_THROW(aesGcmDecrypt(key, nonce, flipped(aad, 3), cipher, tag), GcmAuthenticationError);
    // 59 is the last byte, inside the partial block.
    EXPECT_THROW(aesGcmDecrypt(key, nonce, aad, flipped(cipher, 59), tag), GcmAuthenticationError);
    EXPECT_THROW(aesGcmDecrypt(key, nonce, aad, cipher, flipped(tag, 15)), GcmAuthenticationError);
}

TEST(AesGcm, RefusesBadSizes)
{
    Bytes const nonce(kGcmNonceSize), tag(kGcmTagSize);
    // AES keys have 16, 24 or 32 bytes, so 20 is refused. Each call has one wrong size and keeps
    // the others valid, which ties the exception to that size.
    EXPECT_THROW(aesGcmEncrypt(Bytes(20), nonce, {}, Bytes(4)), SecurityError);
    EXPECT_THROW(aesGcmEncrypt(Bytes(16), Bytes(8), {}, Bytes(4)), SecurityError);
    EXPECT_THROW(aesGcmDecrypt(Bytes(16), nonce, {}, Bytes(4), Bytes(8)), SecurityError);
}
