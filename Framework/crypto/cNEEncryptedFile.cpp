#include "crypto/cNEEncryptedFile.h"

#include "core/cExceptionBase.h"
#include "crypto/ZefHeader.h"
#include "platform/security/Aes.h"
#include "platform/security/Random.h"

#include <algorithm>
#include <climits>

namespace zopCrypto
{

namespace
{

[[noreturn]] void fail(char const* message)
{
    throw zopCore::cExceptionBase(message);
}

// The key bytes for a kind, after the checks every container operation makes;
// `missing` is the message for a missing or empty key.
Bytes keyBytesFor(cEncryptionKey const* key, int kind, char const* missing)
{
    Bytes bytes = key ? key->getKeyBytes() : Bytes();
    if (bytes.empty())
        fail(missing);
    if (bytes.size() != cNEEncryptedFile::keySizeForKind(kind))
        fail("Encryption key size mismatch");
    return bytes;
}

// Up to n bytes of the stream, fewer when it ends first; grows as data arrives so
// that a large declared size allocates nothing by itself.
void readUpTo(zopIO::cInputStream& input, Bytes& into, std::size_t n)
{
    constexpr std::size_t kPiece = 1 << 20;
    while (into.size() < n)
    {
        std::size_t start = into.size();
        into.resize(start + std::min(kPiece, n - start));
        int got = input.read(into.data() + start, static_cast<int>(into.size() - start));
        into.resize(start + static_cast<std::size_t>(std::max(got, 0)));
        if (got <= 0)
            return;
    }
}

} // namespace

std::size_t cNEEncryptedFile::keySizeForKind(int kind)
{
    switch (kind)
    {
    case kAES128:
        return 16;
    case kAES192:
        return 24;
    case kAES256:
        return 32;
    }
    return 0;
}

Bytes cNEEncryptedFile::encrypt(cEncryptionKey const* key, ByteView plain, int kind)
{
    if (keySizeForKind(kind) == 0)
        fail("Unsupported encryption kind");
    Bytes keyBytes = keyBytesFor(key, kind, "Can't encrypt without an encryption key");
    sZefHeader header{kind, platform::security::randomBytes(platform::security::kGcmNonceSize), plain.size()};
    Bytes container = header.toBytes();
    auto sealed = platform::security::aesGcmEncrypt(keyBytes, header.mNonce, container, plain);
    container.insert(container.end(), sealed.mCipherText.begin(), sealed.mCipherText.end());
    container.insert(container.end(), sealed.mTag.begin(), sealed.mTag.end());
    return container;
}

Bytes cNEEncryptedFile::decrypt(cEncryptionKey const* key, ByteView container)
{
    if (key == nullptr || key->getKeyBytes().empty())
        fail("Can't decrypt without an encryption key");
    sZefHeader header = sZefHeader::parse(container);
    Bytes keyBytes = keyBytesFor(key, header.mKind, "Can't decrypt without an encryption key");
    std::size_t rest = container.size() - sZefHeader::kSize;
    if (rest < platform::security::kGcmTagSize || rest - platform::security::kGcmTagSize != header.mPlainSize)
        fail("Encrypted file is truncated or damaged");
    ByteView headerBytes = container.first(sZefHeader::kSize);
    ByteView body = container.subspan(sZefHeader::kSize, header.mPlainSize);
    ByteView tag = container.last(platform::security::kGcmTagSize);
    try
    {
        return platform::security::aesGcmDecrypt(keyBytes, header.mNonce, headerBytes, body, tag);
    }
    catch (platform::security::GcmAuthenticationError const&)
    {
        fail("Encrypted file is damaged or the key is wrong");
    }
}

void cNEEncryptedFile::decrypt(cEncryptionKey const* key, zopIO::cInputStream& input,
                               zopCore::cBuffer<unsigned char, int>& output)
{
    if (key == nullptr || key->getKeyBytes().empty())
        fail("Can't decrypt without an encryption key");
    Bytes container;
    readUpTo(input, container, sZefHeader::kSize);
    sZefHeader header = sZefHeader::parse(container);
    if (header.mPlainSize > static_cast<uint64_t>(INT_MAX))
        fail("Encrypted file is too large");
    // One byte more than the container needs shows data past its end.
    readUpTo(input, container,
             sZefHeader::kSize + static_cast<std::size_t>(header.mPlainSize) +
                 platform::security::kGcmTagSize + 1);
    Bytes plain = decrypt(key, container);
    output = zopCore::cBuffer<unsigned char, int>(plain.data(), static_cast<int>(plain.size()));
}

} // namespace zopCrypto
