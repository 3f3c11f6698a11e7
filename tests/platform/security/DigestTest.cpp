/*
 * Compares digests and HMACs with published answers. The digest tests cover the one-shot function
 * and the Digest object, which collects input through update, returns the result from finish and
 * can be reused afterwards. The HMAC test runs each key and message through both SHA-256 and
 * SHA-512.
 */
#include "platform/security/Digest.h"

#include "TestHex.h"

#include <gtest/gtest.h>

using namespace platform::security;
using testing_hex::fromHex;
using testing_hex::toHex;

namespace
{

struct DigestCase
{
    DigestKind mKind;
    // Raw text, unlike mHex, which is the expected digest in lower-case hex.
    std::string mMessage;
    std::string mHex;
};

// 56 characters. SHA-1 and SHA-256 append at least 9 bytes of padding and length, which makes 65
// and spills into a second 64-byte block.
std::string const kTwoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

} // namespace

// FIPS 180 example messages.
TEST(Digest, KnownAnswers)
{
    DigestCase const cases[] = {
        {DigestKind::SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {DigestKind::SHA1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {DigestKind::SHA1, kTwoBlocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {DigestKind::SHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {DigestKind::SHA256, kTwoBlocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {DigestKind::SHA512, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
         "454d4423643ce80e2a9ac94fa54ca49f"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(toHex(digest(c.mKind, asBytes(c.mMessage))), c.mHex) << c.mMessage;
}

TEST(Digest, IncrementalFeedingMatchesOneShotAndResetStartsAnew)
{
    Digest d(DigestKind::SHA256);
    // This input must leave no trace after reset, or the comparison below fails.
    d.update(asBytes("garbage"));
    d.reset();
    // Pieces of 7 bytes make eight updates, none of which fills a block, so the object has to
    // buffer input between calls.
    for (std::size_t i = 0; i < kTwoBlocks.size(); i += 7)
        d.update(asBytes(kTwoBlocks.substr(i, 7)));
    EXPECT_EQ(d.finish(), digest(DigestKind::SHA256, asBytes(kTwoBlocks)));
    // finish starts a new message.
    EXPECT_EQ(toHex(d.finish()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(digestSize(DigestKind::SHA1), 20u);
    EXPECT_EQ(digestSize(DigestKind::SHA512), 64u);
}

// RFC 4231 test cases 1, 2, 4 and 6.
TEST(Hmac, KnownAnswers)
{
    struct Case
    {
        // The key is hex because it may hold unprintable bytes; mData is hashed as it stands.
        std::string mKeyHex, mData, mSha256, mSha512;
    };
    // Parentheses matter here: they give 50 bytes of 0xcd, where braces would give a string of two
    // characters.
    std::string const cd50(50, '\xcd');
    std::string const case6 = "Test Using Larger Than Block-Size Key - Hash Key First";
    // The last key is 262 hex digits, or 131 bytes. That exceeds the block size of SHA-256 (64)
    // and of SHA-512 (128), so HMAC hashes the key first in both; the other keys are short enough
    // to be used directly.
    Case const cases[] = {
        {"0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7",
         "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9"
         "d914eeb61f1702e696c203a126854"},
        {"4a656665", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843",
         "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcae"
         "ab1a34d4a6b4b636e070a38bce737"},
        {"0102030405060708090a0b0c0d0e0f10111213141516171819", cd50,
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b",
         "b0ba465637458c6990e5a8c5f61d4af7e576d97ff94b872de76f8050361ee3dba91ca5c11aa25eb4d679275cc5788063a5f"
         "19741120c4f2de2adebeb10a298dd"},
        {std::string(262, 'a'), case6, "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54",
         "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e5295e"
         "64f73f63f0aec8b915a985d786598"},
    };
    for (auto const& c : cases)
    {
        auto key = fromHex(c.mKeyHex);
        EXPECT_EQ(toHex(hmac(DigestKind::SHA256, key, asBytes(c.mData))), c.mSha256) << c.mData;
        EXPECT_EQ(toHex(hmac(DigestKind::SHA512, key, asBytes(c.mData))), c.mSha512) << c.mData;
    }
}
