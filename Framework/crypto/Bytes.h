#pragma once

#include <span>
#include <vector>

namespace zopCrypto
{

// Byte strings of keys, salts, digests and enciphered data.
using Bytes = std::vector<unsigned char>;
using ByteView = std::span<unsigned char const>;

} // namespace zopCrypto
