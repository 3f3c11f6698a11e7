#include "crypto/cNEEncryptedFile.h"
#include "crypto/cNEEncryptionKey.h"
#include "crypto/cNEHash.h"
#include "io/cBufferInputStream.h"
#include "io/cFileInputStream.h"

#include "ZipTestSupport.h"
#include "cTempFolderTest.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

using namespace zip_test;
using Buffer = zopCore::cBuffer<unsigned char, int>;

TEST(cNEHash, HashStreamDigestsTheWholeStream)
{
    auto hash = zopCrypto::cNEHash::create(1);
    // The digest of no bytes, not an empty text.
    EXPECT_EQ(hash->hashStream(*streamOf({})), "2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
    // 1,000,000 times "a" (FIPS 180 long message), read in several blocks.
    hash->update(bytesOf("left over from an earlier use"));
    EXPECT_EQ(hash->hashStream(*streamOf(Bytes(1000000, 'a'))), "NKqXPNTE2qT2Husr260nMWU0AW8=");
}

class cNEEncryptedFileStream : public cTempFolderTest
{
};

TEST_F(cNEEncryptedFileStream, EncFileReadsBackThroughAFileStream)
{
    zopCrypto::cNEEncryptionKey key(zopCore::cString("dataset pass phrase"));
    key.setSalt({9, 8, 7, 6, 5, 4, 3, 2});
    key.deriveKey(2);
    Bytes bytes = bytesOf("#Inventor V2.1 ascii\nSeparator {}\n");
    writeFile(mFolder / "m0001.enc", zopCrypto::cNEEncryptedFile::encrypt(&key, bytes, 3));

    zopIO::cFileInputStream input(zopCore::cString((mFolder / "m0001.enc").string()));
    auto plain = std::make_shared<Buffer>();
    zopCrypto::cNEEncryptedFile::decrypt(&key, input, *plain);
    // The reader of the model takes the deciphered bytes as a stream.
    zopIO::cBufferInputStream model(plain);
    EXPECT_EQ(readAll(model), bytes);
}

TEST(cNEEncryptedFile, StreamFormFailsCleanlyAndKeepsTheBuffer)
{
    zopCrypto::cNEEncryptionKey key(zopCore::cString("k"));
    key.deriveKey(0);
    Bytes const container = zopCrypto::cNEEncryptedFile::encrypt(&key, bytesOf("secret"), 1);
    Bytes huge = container;
    for (std::size_t i = 17; i < 25; ++i)
        huge[i] = 0xff;
    Bytes bigButPlausible = container;
    set32(bigButPlausible, 17, 0x7ffffff0);
    Bytes longer = container;
    longer.push_back(0);

    std::pair<Bytes, std::string> const cases[] = {
        {Bytes(container.begin(), container.end() - 3), "Encrypted file is truncated or damaged"},
        {longer, "Encrypted file is truncated or damaged"},
        {bigButPlausible, "Encrypted file is truncated or damaged"},
        {huge, "Encrypted file is too large"},
        {bytesOf("ZE"), "Not an encrypted file"},
    };
    for (auto const& [bytes, message] : cases)
    {
        Buffer output(bytesOf("old").data(), 3);
        try
        {
            zopCrypto::cNEEncryptedFile::decrypt(&key, *streamOf(bytes), output);
            ADD_FAILURE() << message;
        }
        catch (zopCore::cExceptionBase const& e)
        {
            EXPECT_EQ(e.getMessage(), message.c_str());
        }
        EXPECT_EQ(output.getSize(), 3);
    }
    Buffer output;
    EXPECT_THROW(zopCrypto::cNEEncryptedFile::decrypt(nullptr, *streamOf(container), output),
                 zopCore::cExceptionBase);
}
