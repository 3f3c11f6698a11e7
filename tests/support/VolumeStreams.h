/*
 * Keeps stream data in memory: the input stream reads from a string it owns and moves one position
 * forward, the output stream appends to a public string, and a helper compresses a string in a
 * single pass.
 */
#pragma once

#include "io/cInputStream.h"
#include "io/cOutputStream.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// An input stream over bytes; optionally without positioning (a pipe).
class cBytesInputStream : public zopIO::cInputStream
{
public:
    explicit cBytesInputStream(std::string bytes, bool seekable = true)
        : mBytes(std::move(bytes)), mSeekable(seekable)
    {
    }
    int64_t available() override { return int64_t(mBytes.size() - mPosition); }
    int read(void* buffer, int n) override
    {
        // Clamped to what is left: with 10 bytes and position 8, asking for 4 copies 2; at the end
        // the answer is 0.
        size_t const count = std::min<size_t>(size_t(n), mBytes.size() - mPosition);
        std::memcpy(buffer, mBytes.data() + mPosition, count);
        mPosition += count;
        return int(count);
    }
    int64_t getPosition() override { return mSeekable ? int64_t(mPosition) : -1; }
    bool setPosition(int64_t position) override
    {
        // The size itself is a valid position; a refused move leaves the position as it was.
        if (!mSeekable || position < 0 || size_t(position) > mBytes.size())
            return false;
        mPosition = size_t(position);
        return true;
    }
    bool canSetPosition() override { return mSeekable; }
    int64_t getSize() override { return mSeekable ? int64_t(mBytes.size()) : -1; }

private:
    std::string mBytes;
    size_t mPosition = 0;
    bool mSeekable;
};

class cBytesOutputStream : public zopIO::cOutputStream
{
public:
    int write(void const* bytes, int n) override
    {
        mBytes.append(static_cast<char const*>(bytes), size_t(n));
        return n;
    }
    std::string mBytes;
};

// The bytes as one gzip member.
inline std::string gzipped(std::string const& data)
{
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the settings made above; room for the whole result lets one Z_FINISH
    // call complete.
    std::string out(deflateBound(&z, uLong(data.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}
