/*
 * Writes and reads the fixed-size head of a container. toBytes appends the fields in the order in
 * which parse picks them out by offset, so a layout change must be made in both. parse checks size
 * and magic, then version, then kind, and throws at the first mismatch; bytes after the head are
 * ignored.
 */
#include "crypto/ZefHeader.h"

#include "core/cExceptionBase.h"
#include "crypto/cNEEncryptedFile.h"
#include "platform/security/Aes.h"

#include <algorithm>

namespace zopCrypto
{

namespace
{

constexpr unsigned char kMagic[] = {'Z', 'E', 'F'};
constexpr std::size_t kVersionAt = 3;
constexpr std::size_t kKindAt = 4;
constexpr std::size_t kNonceAt = 5;
constexpr std::size_t kSizeAt = kNonceAt + platform::security::kGcmNonceSize;

} // namespace

Bytes sZefHeader::toBytes() const
{
    Bytes out(std::begin(kMagic), std::end(kMagic));
    out.push_back(kVersion);
    out.push_back(static_cast<unsigned char>(mKind));
    // No length is written, so mNonce must hold kGcmNonceSize bytes or the size field moves away
    // from kSizeAt.
    out.insert(out.end(), mNonce.begin(), mNonce.end());
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<unsigned char>(mPlainSize >> (8 * i)));
    return out;
}

sZefHeader sZefHeader::parse(ByteView bytes)
{
    if (bytes.size() < kSize || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
        throw zopCore::cExceptionBase("Not an encrypted file");
    if (bytes[kVersionAt] != kVersion)
        throw zopCore::cExceptionBase("Unsupported encrypted file version");
    sZefHeader header;
    header.mKind = bytes[kKindAt];
    if (cNEEncryptedFile::keySizeForKind(header.mKind) == 0)
        throw zopCore::cExceptionBase("Unsupported encryption kind");
    header.mNonce.assign(bytes.begin() + kNonceAt, bytes.begin() + kSizeAt);
    // The size is stored lowest byte first, so the loop starts at the last byte: 02 01 followed by
    // zeros gives 258.
    for (int i = 7; i >= 0; --i)
        header.mPlainSize = (header.mPlainSize << 8) | bytes[kSizeAt + i];
    return header;
}

} // namespace zopCrypto
