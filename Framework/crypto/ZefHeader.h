#pragma once

#include "crypto/Bytes.h"

#include <cstdint>

namespace zopCrypto
{

// The fixed-size head of a "ZEF" container: magic, version, cipher kind, nonce
// and the length of the plain text. Its bytes are the cipher's associated data.
struct sZefHeader
{
    static constexpr std::size_t kSize = 25;
    static constexpr unsigned char kVersion = 1;

    int mKind = 0;
    Bytes mNonce;
    std::uint64_t mPlainSize = 0;

    Bytes toBytes() const;
    // Reads the head at the start of the bytes; throws on a missing or
    // malformed head and on an unknown kind.
    static sZefHeader parse(ByteView bytes);
};

} // namespace zopCrypto
