/*
 * Feeds the whole input, header included, to the encrypted-file reader, with a constant-filled key
 * whose length follows the input's fifth byte.
 */
#include "crypto/cNEEncryptedFile.h"

#include "FuzzInput.h"
#include "core/cExceptionBase.h"

namespace
{

// A key of each size, so that every kind reaches the cipher.
class cFuzzKey : public zopCrypto::cEncryptionKey
{
public:
    explicit cFuzzKey(std::size_t size) : mBytes(size, 0x42) {}
    zopCrypto::Bytes getKeyBytes() const override { return mBytes; }

private:
    zopCrypto::Bytes mBytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    // A fifth byte of 1, 2 or 3 gives 16, 24 or 32 key bytes; other values, and inputs under five
    // bytes, give 32.
    std::size_t keySize = size > 4 && data[4] >= 1 && data[4] <= 3 ? 8 + 8 * data[4] : 32;
    cFuzzKey key(keySize);
    try
    {
        zopCore::cBuffer<unsigned char, int> plain;
        zopCrypto::cNEEncryptedFile::decrypt(&key, *fuzzStream(data, size), plain);
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
