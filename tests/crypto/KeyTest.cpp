/*
 * Checks the digest text of cNEHash and the key bytes that the two key classes give out.
 * cNEEncryptionKey has no key until deriveKey() runs, and a changed salt counts only from the next
 * deriveKey(); cPartialEncryptionKey simply joins its pieces.
 */
#include "crypto/cNEEncryptionKey.h"
#include "crypto/cNEHash.h"
#include "crypto/cPartialEncryptionKey.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

using namespace zopCrypto;

TEST(cNEHash, SHA1DigestAsBase64AndOtherKindsRefused)
{
    auto hash = cNEHash::create(1);
    std::string const abc = "abc";
    hash->update({reinterpret_cast<unsigned char const*>(abc.data()), abc.size()});
    // Asking for the digest also starts the hash afresh, which is why the second call gives a
    // different text.
    EXPECT_EQ(hash->getDigestText(), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    // The digest of no bytes, not an empty text.
    EXPECT_EQ(hash->getDigestText(), "2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
    EXPECT_THROW(cNEHash::create(0), zopCore::cExceptionBase);
    EXPECT_THROW(cNEHash::create(2), zopCore::cExceptionBase);
}

TEST(cNEEncryptionKey, StrengthsGiveKeySizesThatDependOnPhraseAndSalt)
{
    cNEEncryptionKey key(zopCore::cString("pass phrase \xc3\xa9"));
    EXPECT_TRUE(key.getKeyBytes().empty());
    std::size_t const sizes[] = {16, 24, 32};
    for (int strength = 0; strength < 3; ++strength)
    {
        key.deriveKey(strength);
        EXPECT_EQ(key.getKeyBytes().size(), sizes[strength]);
    }
    // Left from the last round, so this is the 32-byte key of strength 2. The comparisons below
    // derive with 2 as well; otherwise the keys would differ by length alone.
    Bytes const unsalted = key.getKeyBytes();

    std::string const utf8 = "pass phrase \xc3\xa9";
    cNEEncryptionKey fromBytes(Bytes(utf8.begin(), utf8.end()));
    fromBytes.deriveKey(2);
    // A phrase given as text must yield the same key as its UTF-8 bytes.
    EXPECT_EQ(fromBytes.getKeyBytes(), unsalted);

    fromBytes.setSalt({1, 2, 3, 4, 5, 6, 7, 8});
    fromBytes.deriveKey(2);
    EXPECT_NE(fromBytes.getKeyBytes(), unsalted);

    cNEEncryptionKey other(zopCore::cString("pass phrase e"));
    other.deriveKey(2);
    EXPECT_NE(other.getKeyBytes(), unsalted);

    // The nearest values outside the valid range of 0 to 2.
    for (int strength : {-1, 3})
    {
        try
        {
            key.deriveKey(strength);
            ADD_FAILURE() << strength;
        }
        catch (zopCore::cExceptionBase const& e)
        {
            EXPECT_EQ(e.getMessage(), "Invalid key strength");
        }
    }
}

TEST(cPartialEncryptionKey, BuildsItsBytesFromThePiecesInOrder)
{
    cPartialEncryptionKey key;
    EXPECT_TRUE(key.getKeyBytes().empty());
    key.setIdentifier("dataset-key");
    key.addKeyPiece({'a', 'b'});
    key.addKeyPiece({'c'});
    EXPECT_EQ(key.getIdentifier(), "dataset-key");
    EXPECT_EQ(key.getKeyBytes(), (Bytes{'a', 'b', 'c'}));
}
