#pragma once

// In-memory streams and a byte-level ZIP builder for archive tests, so that
// damaged and unusual archives can be made exactly as a test needs them.

#include "io/ZipFormat.h"
#include "io/cBufferInputStream.h"
#include "io/cOutputStream.h"

#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

namespace zip_test
{

using Bytes = std::vector<unsigned char>;

inline Bytes bytesOf(std::string const& text)
{
    return Bytes(text.begin(), text.end());
}

inline std::shared_ptr<zopIO::ByteBuffer const> byteBufferOf(Bytes const& bytes)
{
    return std::make_shared<zopIO::ByteBuffer const>(bytes.data(), static_cast<int>(bytes.size()));
}

inline std::shared_ptr<zopIO::cInputStream> streamOf(Bytes const& bytes)
{
    return std::make_shared<zopIO::cBufferInputStream>(byteBufferOf(bytes));
}

class cMemoryOutputStream : public zopIO::cOutputStream
{
public:
    int write(void const* bytes, int n) override
    {
        auto p = static_cast<unsigned char const*>(bytes);
        mBytes.insert(mBytes.end(), p, p + n);
        return n;
    }
    Bytes mBytes;
};

// Reads a whole stream.
inline Bytes readAll(zopIO::cInputStream& stream, int piece = 7)
{
    Bytes out;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(piece));
    for (int got; (got = stream.read(buffer.data(), piece)) > 0;)
        out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    return out;
}

inline Bytes deflateRaw(Bytes const& data)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&z, data.size()));
    z.next_in = const_cast<unsigned char*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// One entry as the builder writes it; the fields default to a consistent entry.
struct sEntrySpec
{
    std::string mName;
    Bytes mStored; // the bytes after the local header
    uint16_t mMethod = 0;
    uint16_t mFlags = 0;
    uint32_t mCRC32 = 0;
    uint32_t mSize = 0; // declared size
    Bytes mExtra;

    static sEntrySpec stored(std::string name, Bytes const& data)
    {
        return {std::move(name), data, 0, 0, crcOf(data), static_cast<uint32_t>(data.size()), {}};
    }
    static sEntrySpec deflated(std::string name, Bytes const& data)
    {
        return {std::move(name), deflateRaw(data), 8, 0, crcOf(data), static_cast<uint32_t>(data.size()), {}};
    }
    static uint32_t crcOf(Bytes const& data)
    {
        return static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
    }
};

inline Bytes buildZip(std::vector<sEntrySpec> const& entries)
{
    using namespace zopIO::zip;
    Bytes out, directory;
    auto common = [](Bytes& b, sEntrySpec const& e)
    {
        put16(b, 20);
        put16(b, e.mFlags);
        put16(b, e.mMethod);
        put16(b, 0);
        put16(b, 0x21);
        put32(b, e.mCRC32);
        put32(b, static_cast<uint32_t>(e.mStored.size()));
        put32(b, e.mSize);
        put16(b, static_cast<uint32_t>(e.mName.size()));
        put16(b, static_cast<uint32_t>(e.mExtra.size()));
    };
    for (auto const& e : entries)
    {
        auto offset = static_cast<uint32_t>(out.size());
        put32(out, kLocalHeaderSignature);
        common(out, e);
        out.insert(out.end(), e.mName.begin(), e.mName.end());
        out.insert(out.end(), e.mExtra.begin(), e.mExtra.end());
        out.insert(out.end(), e.mStored.begin(), e.mStored.end());
        put32(directory, kCentralHeaderSignature);
        put16(directory, 20);
        common(directory, e);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory.insert(directory.end(), e.mName.begin(), e.mName.end());
        directory.insert(directory.end(), e.mExtra.begin(), e.mExtra.end());
    }
    auto directoryOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    put32(out, kEndOfDirectorySignature);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(entries.size()));
    put16(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

// Offsets of the end record's fields in a built archive without comment.
inline std::size_t endRecordAt(Bytes const& zip)
{
    return zip.size() - zopIO::zip::kEndOfDirectorySize;
}

inline void set32(Bytes& bytes, std::size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace zip_test
