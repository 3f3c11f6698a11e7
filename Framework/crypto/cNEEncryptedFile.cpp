#include "crypto/cNEEncryptedFile.h"

#include "core/cExceptionBase.h"
#include "crypto/ZefHeader.h"
#include "platform/security/Aes.h"
#include "platform/security/Random.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <span>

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

// Up to n bytes of the stream, fewer when it ends first.
std::size_t readUpTo(zopIO::cInputStream& input, unsigned char* into, std::size_t n)
{
    std::size_t filled = 0;
    while (filled < n)
    {
        int got = input.read(into + filled, static_cast<int>(std::min<std::size_t>(n - filled, INT_MAX)));
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

// Exactly `size` bytes of the stream into the buffer, false when it ends first.
// The buffer is sized from the declared size at once when the stream confirms
// that many bytes; otherwise it doubles as data arrives, so that a damaged or
// hostile size allocates nothing by itself.
bool readInto(zopIO::cInputStream& input, zopCore::cBuffer<unsigned char, int>& buffer, int size)
{
    constexpr int kFirstPiece = 1 << 20;
    buffer.resize(input.available() >= size ? size : std::min(size, kFirstPiece));
    int filled = 0;
    while (filled < size)
    {
        if (filled == buffer.getSize())
            buffer.resize(static_cast<int>(std::min<int64_t>(size, 2 * static_cast<int64_t>(filled))));
        std::size_t got =
            readUpTo(input, buffer.getData() + filled, static_cast<std::size_t>(buffer.getSize() - filled));
        if (got == 0)
            return false;
        filled += static_cast<int>(got);
    }
    return true;
}

[[noreturn]] void failDamaged()
{
    fail("Encrypted file is damaged or the key is wrong");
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
    Bytes const headerBytes = header.toBytes();
    // One buffer of the container's size; the cipher writes straight into it.
    Bytes container(sZefHeader::kSize + plain.size() + platform::security::kGcmTagSize);
    std::copy(headerBytes.begin(), headerBytes.end(), container.begin());
    std::span<unsigned char> const rest = std::span(container).subspan(sZefHeader::kSize);
    platform::security::aesGcmEncrypt(keyBytes, header.mNonce, headerBytes, plain, rest.first(plain.size()),
                                      rest.last(platform::security::kGcmTagSize));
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
        failDamaged();
    }
}

void cNEEncryptedFile::decrypt(cEncryptionKey const* key, zopIO::cInputStream& input,
                               zopCore::cBuffer<unsigned char, int>& output)
{
    if (key == nullptr || key->getKeyBytes().empty())
        fail("Can't decrypt without an encryption key");
    unsigned char headerBytes[sZefHeader::kSize];
    sZefHeader header =
        sZefHeader::parse(ByteView(headerBytes, readUpTo(input, headerBytes, sZefHeader::kSize)));
    Bytes keyBytes = keyBytesFor(key, header.mKind, "Can't decrypt without an encryption key");
    if (header.mPlainSize > static_cast<uint64_t>(INT_MAX))
        fail("Encrypted file is too large");
    // The cipher text is read into the buffer that then holds the plain text;
    // one byte more than the tag shows data past the container's end.
    zopCore::cBuffer<unsigned char, int> plain;
    unsigned char tag[platform::security::kGcmTagSize + 1];
    if (!readInto(input, plain, static_cast<int>(header.mPlainSize)) ||
        readUpTo(input, tag, sizeof tag) != platform::security::kGcmTagSize)
        fail("Encrypted file is truncated or damaged");
    std::span<unsigned char> const text(plain.getData(), static_cast<std::size_t>(plain.getSize()));
    try
    {
        platform::security::aesGcmDecrypt(keyBytes, header.mNonce, ByteView(headerBytes), text,
                                          ByteView(tag, platform::security::kGcmTagSize), text);
    }
    catch (platform::security::GcmAuthenticationError const&)
    {
        failDamaged();
    }
    output = std::move(plain);
}

} // namespace zopCrypto
