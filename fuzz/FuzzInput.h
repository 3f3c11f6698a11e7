#pragma once

// The fuzzer's bytes as a positionable input stream.

#include "io/cInputStream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

class cFuzzInputStream : public zopIO::cInputStream
{
public:
    cFuzzInputStream(unsigned char const* data, std::size_t size) : mBytes(data, data + size) {}

    int64_t available() override { return static_cast<int64_t>(mBytes.size()) - mPosition; }
    int read(void* buffer, int n) override
    {
        int count = static_cast<int>(std::min<int64_t>(std::max(n, 0), available()));
        if (count > 0)
            std::memcpy(buffer, mBytes.data() + mPosition, static_cast<std::size_t>(count));
        mPosition += count;
        return count;
    }
    int64_t getPosition() override { return mPosition; }
    bool setPosition(int64_t position) override
    {
        if (position < 0 || position > static_cast<int64_t>(mBytes.size()))
            return false;
        mPosition = position;
        return true;
    }
    bool canSetPosition() override { return true; }
    int64_t getSize() override { return static_cast<int64_t>(mBytes.size()); }

private:
    std::vector<unsigned char> mBytes;
    int64_t mPosition = 0;
};

// Reads a stream to its end, as a consumer of an entry would.
inline void drain(zopIO::cInputStream& stream)
{
    unsigned char buffer[4096];
    while (stream.read(buffer, sizeof buffer) > 0)
    {
    }
}
