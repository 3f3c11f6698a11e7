#pragma once

// Record layouts of the ZIP format shared by the archive reader and writer:
// signatures, fixed record sizes, field offsets and little-endian access.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zopIO::zip
{

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr uint32_t kEndOfDirectorySignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;

constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kMaxCommentSize = 0xffff;

constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;

constexpr uint16_t kFlagEncrypted = 1 << 0;
constexpr uint16_t kFlagStrongEncryption = 1 << 6;
constexpr uint16_t kFlagUTF8Names = 1 << 11;

// Extra-field id that marks an entry whose data is a "ZEF" container.
constexpr uint16_t kEncipheredExtraId = 0x455a;

// Fields of the local header.
namespace local
{
constexpr std::size_t kFlags = 6, kMethod = 8, kTime = 10, kDate = 12, kCRC = 14, kCompressedSize = 18,
                      kSize = 22, kNameLength = 26, kExtraLength = 28;
}

// Fields of the central-directory header.
namespace central
{
constexpr std::size_t kVersionMadeBy = 4, kVersionNeeded = 6, kFlags = 8, kMethod = 10, kTime = 12,
                      kDate = 14, kCRC = 16, kCompressedSize = 20, kSize = 24, kNameLength = 28,
                      kExtraLength = 30, kCommentLength = 32, kDiskStart = 34, kInternalAttributes = 36,
                      kExternalAttributes = 38, kLocalHeaderOffset = 42;
}

// Fields of the end-of-central-directory record.
namespace end
{
constexpr std::size_t kDisk = 4, kDirectoryDisk = 6, kDiskEntries = 8, kEntries = 10, kDirectorySize = 12,
                      kDirectoryOffset = 16, kCommentLength = 20;
}

inline uint16_t get16(unsigned char const* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline uint32_t get32(unsigned char const* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline void put16(std::vector<unsigned char>& out, uint32_t value)
{
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

inline void put32(std::vector<unsigned char>& out, uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

} // namespace zopIO::zip
