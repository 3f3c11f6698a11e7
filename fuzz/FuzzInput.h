#pragma once

// The fuzzer's bytes as a positionable input stream.

#include "io/cBufferInputStream.h"

#include <memory>

inline std::shared_ptr<zopIO::cInputStream> fuzzStream(unsigned char const* data, std::size_t size)
{
    return std::make_shared<zopIO::cBufferInputStream>(
        std::make_shared<zopIO::ByteBuffer const>(data, static_cast<int>(size)));
}

// Reads a stream to its end, as a consumer of an entry would.
inline void drain(zopIO::cInputStream& stream)
{
    unsigned char buffer[4096];
    while (stream.read(buffer, sizeof buffer) > 0)
    {
    }
}
