#pragma once

#include "io/cInputStream.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zopIO
{

// Random access to the stream of an archive, shared by the archive and the
// streams of its entries: each access positions the stream under one lock, so
// entry streams may be read side by side, also from several threads.
class cArchiveStream : public std::enable_shared_from_this<cArchiveStream>
{
public:
    // The stream must be positionable; otherwise this throws.
    static std::shared_ptr<cArchiveStream> create(std::shared_ptr<cInputStream> stream);

    int64_t getSize() const { return mSize; }

    // Exactly n bytes at the offset; throws when they are not all there.
    std::vector<unsigned char> readAt(int64_t offset, std::size_t n);

    // Up to n bytes at the offset; fewer at the end of the stream.
    int readSome(int64_t offset, void* buffer, int n);

    // A stream over the bytes [offset, offset + length), which must lie inside the archive.
    std::unique_ptr<cInputStream> openRegion(int64_t offset, int64_t length);

private:
    cArchiveStream(std::shared_ptr<cInputStream> stream, int64_t size)
        : mStream(std::move(stream)), mSize(size)
    {
    }

    std::shared_ptr<cInputStream> mStream;
    int64_t mSize;
    std::mutex mMutex;
};

} // namespace zopIO
