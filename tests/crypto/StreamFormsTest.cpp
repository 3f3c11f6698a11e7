/*
 * Exercises the stream forms of hashing and decryption: data comes from a zopIO stream instead of
 * a byte vector and must give the same result. Containers are made with encrypt() and read back
 * through a file, a memory stream and a stream that hides its length. The failure cases start with
 * a buffer that already holds "old" and check its size afterwards, since a failed decrypt() must
 * not touch the caller's buffer. A key needs its salt, if any, and then deriveKey() before it is
 * used.
 */
#include "crypto/cNEEncryptedFile.h"
#include "crypto/cNEEncryptionKey.h"
#include "crypto/cNEHash.h"
#include "io/cBufferInputStream.h"
#include "io/cFileInputStream.h"

#include "ZipTestSupport.h"
#include "cTempFolderTest.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    // Set before deriveKey(), as the salt goes into the derived bytes.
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

namespace
{

// A stream that cannot tell how much is left and hands out a few bytes per read.
class cTrickleStream : public zopIO::cInputStream
{
public:
    explicit cTrickleStream(Bytes bytes) : mBytes(std::move(bytes)) {}
    // Zero stands for "not known" here, not for the end; only isAtEnd() tells that.
    int64_t available() override { return 0; }
    bool isAtEnd() override { return mAt == mBytes.size(); }
    int read(void* buffer, int n) override
    {
        // The smallest of the request, the rest and 70000 wins, so a large request comes back
        // short. The container of 2.5 million bytes below takes at least 36 reads, and a caller
        // must loop until the end.
        std::size_t count = std::min({static_cast<std::size_t>(n), mBytes.size() - mAt, std::size_t(70000)});
        std::copy_n(mBytes.begin() + static_cast<std::ptrdiff_t>(mAt), count,
                    static_cast<unsigned char*>(buffer));
        mAt += count;
        return static_cast<int>(count);
    }

private:
    Bytes mBytes;
    std::size_t mAt = 0;
};

} // namespace

// Containers larger than the first piece read back whole whether the stream
// tells its length (one buffer sized from the header) or not (the buffer grows).
TEST(cNEEncryptedFile, StreamFormReadsLargeContainersFromEitherKindOfStream)
{
    zopCrypto::cNEEncryptionKey key(zopCore::cString("k"));
    key.deriveKey(0);
    Bytes plain(2'500'000);
    // The products alone would repeat every 256 bytes. The slowly growing i / 251 breaks that
    // period, so a piece that is lost, repeated or swapped shows up in the comparison.
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<unsigned char>(i * 7 + i / 251);
    Bytes const container = zopCrypto::cNEEncryptedFile::encrypt(&key, plain, 1);
    auto const sized = streamOf(container);
    cTrickleStream trickle(container);
    for (zopIO::cInputStream* input : {sized.get(), static_cast<zopIO::cInputStream*>(&trickle)})
    {
        Buffer output;
        zopCrypto::cNEEncryptedFile::decrypt(&key, *input, output);
        ASSERT_EQ(output.getSize(), static_cast<int>(plain.size()));
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), output.getData()));
    }

    zopCrypto::cNEEncryptionKey other(zopCore::cString("other"));
    other.deriveKey(0);
    Buffer output(bytesOf("old").data(), 3);
    // The first trickle stream has been read to its end, so this attempt needs a new one.
    cTrickleStream again(container);
    // The wrong key is noticed even with a container that arrives in pieces, and the three old
    // bytes stay.
    EXPECT_THROW(zopCrypto::cNEEncryptedFile::decrypt(&other, again, output), zopCore::cExceptionBase);
    EXPECT_EQ(output.getSize(), 3);
}

TEST(cNEEncryptedFile, StreamFormFailsCleanlyAndKeepsTheBuffer)
{
    zopCrypto::cNEEncryptionKey key(zopCore::cString("k"));
    key.deriveKey(0);
    Bytes const container = zopCrypto::cNEEncryptedFile::encrypt(&key, bytesOf("secret"), 1);
    // The length field takes the eight bytes from 17 to 24. Filled with 0xff it is beyond any
    // buffer, and the refusal must come from the number itself.
    Bytes huge = container;
    for (std::size_t i = 17; i < 25; ++i)
        huge[i] = 0xff;
    Bytes bigButPlausible = container;
    // This length, 2147483632, still fits an int, so it passes as a size. The data ends long
    // before it, which must be reported as truncation.
    set32(bigButPlausible, 17, 0x7ffffff0);
    Bytes longer = container;
    longer.push_back(0);

    // Three bytes too few and one too many give the same message, as the length has to match
    // exactly. Two bytes are too short to be recognised as a container at all.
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
        // Still the size of "old": each failure leaves the output as it was.
        EXPECT_EQ(output.getSize(), 3);
    }
    Buffer output;
    EXPECT_THROW(zopCrypto::cNEEncryptedFile::decrypt(nullptr, *streamOf(container), output),
                 zopCore::cExceptionBase);
}
