#include "crypto/cNEEncryptedFile.h"

#include "TestKey.h"
#include "core/cExceptionBase.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zopCrypto;

namespace
{

Bytes const kPlain = {'m', 'o', 'd', 'e', 'l', ' ', 'b', 'y', 't', 'e', 's'};
cFixedTestKey const kKey256(Bytes(32, 0x5a));

} // namespace

TEST(cNEEncryptedFile, RoundTripsEveryKind)
{
    for (int kind = 1; kind <= 3; ++kind)
    {
        cFixedTestKey key(Bytes(cNEEncryptedFile::keySizeForKind(kind), static_cast<unsigned char>(kind)));
        Bytes container = cNEEncryptedFile::encrypt(&key, kPlain, kind);
        EXPECT_EQ(std::string(container.begin(), container.begin() + 3), "ZEF");
        EXPECT_EQ(container[4], kind);
        EXPECT_EQ(cNEEncryptedFile::decrypt(&key, container), kPlain);
    }
    Bytes empty = cNEEncryptedFile::encrypt(&kKey256, {}, 3);
    EXPECT_TRUE(cNEEncryptedFile::decrypt(&kKey256, empty).empty());
}

TEST(cNEEncryptedFile, NoncesDifferBetweenWrites)
{
    EXPECT_NE(cNEEncryptedFile::encrypt(&kKey256, kPlain, 3), cNEEncryptedFile::encrypt(&kKey256, kPlain, 3));
}

TEST(cNEEncryptedFile, RefusesMissingAndMisfittingKeysAndUnknownKinds)
{
    Bytes container = cNEEncryptedFile::encrypt(&kKey256, kPlain, 3);
    cFixedTestKey empty({});
    cFixedTestKey key128(Bytes(16, 1));
    EXPECT_EQ(messageOf([&] { cNEEncryptedFile::decrypt(nullptr, container); }),
              "Can't decrypt without an encryption key");
    EXPECT_EQ(messageOf([&] { cNEEncryptedFile::decrypt(&empty, container); }),
              "Can't decrypt without an encryption key");
    EXPECT_EQ(messageOf([&] { cNEEncryptedFile::decrypt(&key128, container); }),
              "Encryption key size mismatch");
    EXPECT_EQ(messageOf([&] { cNEEncryptedFile::encrypt(&key128, kPlain, 3); }),
              "Encryption key size mismatch");
    EXPECT_EQ(messageOf([&] { cNEEncryptedFile::encrypt(nullptr, kPlain, 3); }),
              "Can't encrypt without an encryption key");
    for (int kind : {0, 4, 255})
    {
        EXPECT_EQ(messageOf([&] { cNEEncryptedFile::encrypt(&kKey256, kPlain, kind); }),
                  "Unsupported encryption kind");
        Bytes changed = container;
        changed[4] = static_cast<unsigned char>(kind);
        EXPECT_EQ(messageOf([&] { cNEEncryptedFile::decrypt(&kKey256, changed); }),
                  "Unsupported encryption kind");
    }
}

TEST(cNEEncryptedFile, WrongKeysAndDamageFailLoudly)
{
    Bytes const container = cNEEncryptedFile::encrypt(&kKey256, kPlain, 3);
    std::string const authentication = "Encrypted file is damaged or the key is wrong";
    std::string const truncated = "Encrypted file is truncated or damaged";

    cFixedTestKey wrong(Bytes(32, 0x5b));
    EXPECT_EQ(messageOf([&] { cNEEncryptedFile::decrypt(&wrong, container); }), authentication);

    // One flipped bit anywhere: magic, version, nonce, length, body, tag.
    struct Flip
    {
        std::size_t mAt;
        std::string mMessage;
    };
    Flip const flips[] = {{0, "Not an encrypted file"},
                          {3, "Unsupported encrypted file version"},
                          {5, authentication},
                          {16, authentication},
                          {17, truncated},
                          {24, truncated},
                          {25, authentication},
                          {container.size() - 1, authentication}};
    for (auto const& flip : flips)
    {
        Bytes changed = container;
        changed[flip.mAt] ^= 1;
        EXPECT_EQ(messageOf([&] { cNEEncryptedFile::decrypt(&kKey256, changed); }), flip.mMessage)
            << flip.mAt;
    }

    Bytes shorter(container.begin(), container.end() - 1);
    Bytes longer = container;
    longer.push_back(0);
    Bytes headOnly(container.begin(), container.begin() + 25);
    Bytes huge = container;
    for (std::size_t i = 17; i < 25; ++i)
        huge[i] = 0xff;
    EXPECT_EQ(messageOf([&] { cNEEncryptedFile::decrypt(&kKey256, shorter); }), truncated);
    EXPECT_EQ(messageOf([&] { cNEEncryptedFile::decrypt(&kKey256, longer); }), truncated);
    EXPECT_EQ(messageOf([&] { cNEEncryptedFile::decrypt(&kKey256, headOnly); }), truncated);
    EXPECT_EQ(messageOf([&] { cNEEncryptedFile::decrypt(&kKey256, huge); }), truncated);
    EXPECT_EQ(messageOf(
                  [&] {
                      cNEEncryptedFile::decrypt(&kKey256, Bytes{'Z', 'E', 'F'});
                  }),
              "Not an encrypted file");
}
