#include "io/cArchiveStream.h"

#include "core/cExceptionBase.h"

#include <algorithm>

namespace zopIO
{

namespace
{

// The bytes of one region of an archive stream.
class cRegionStream : public cInputStream
{
public:
    cRegionStream(std::shared_ptr<cArchiveStream> archive, int64_t offset, int64_t length)
        : mArchive(std::move(archive)), mOffset(offset), mLength(length)
    {
    }

    int64_t available() override { return mLength - mPosition; }
    int read(void* buffer, int n) override
    {
        int wanted = static_cast<int>(std::min<int64_t>(std::max(n, 0), available()));
        int got = wanted > 0 ? mArchive->readSome(mOffset + mPosition, buffer, wanted) : 0;
        mPosition += got;
        return got;
    }
    int64_t getPosition() override { return mPosition; }
    bool setPosition(int64_t position) override
    {
        if (position < 0 || position > mLength)
            return false;
        mPosition = position;
        return true;
    }
    bool canSetPosition() override { return true; }
    int64_t getSize() override { return mLength; }

private:
    std::shared_ptr<cArchiveStream> mArchive;
    int64_t mOffset;
    int64_t mLength;
    int64_t mPosition = 0;
};

} // namespace

std::shared_ptr<cArchiveStream> cArchiveStream::create(std::shared_ptr<cInputStream> stream)
{
    if (!stream || !stream->canSetPosition())
        throw zopCore::cExceptionBase("An archive needs a stream that can be positioned");
    int64_t size = stream->getSize();
    // A stream that does not know its size tells what is left from its start.
    if (size < 0 && stream->setPosition(0))
        size = stream->available();
    if (size < 0)
        throw zopCore::cExceptionBase("An archive needs a stream that can be positioned");
    return std::shared_ptr<cArchiveStream>(new cArchiveStream(std::move(stream), size));
}

int cArchiveStream::readSome(int64_t offset, void* buffer, int n)
{
    std::lock_guard lock(mMutex);
    if (offset < 0 || n <= 0 || !mStream->setPosition(offset))
        return 0;
    int total = 0;
    while (total < n)
    {
        int got = mStream->read(static_cast<unsigned char*>(buffer) + total, n - total);
        if (got <= 0)
            break;
        total += got;
    }
    return total;
}

std::vector<unsigned char> cArchiveStream::readAt(int64_t offset, std::size_t n)
{
    if (offset < 0 || offset > mSize || n > static_cast<uint64_t>(mSize - offset))
        throw zopCore::cExceptionBase("Archive is damaged: data past its end");
    std::vector<unsigned char> bytes(n);
    std::size_t done = 0;
    while (done < n)
    {
        int piece = static_cast<int>(std::min<std::size_t>(n - done, 1 << 20));
        int got = readSome(offset + static_cast<int64_t>(done), bytes.data() + done, piece);
        if (got <= 0)
            throw zopCore::cExceptionBase("Archive is damaged: data past its end");
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

std::unique_ptr<cInputStream> cArchiveStream::openRegion(int64_t offset, int64_t length)
{
    if (offset < 0 || length < 0 || offset > mSize || length > mSize - offset)
        throw zopCore::cExceptionBase("Archive is damaged: data past its end");
    return std::make_unique<cRegionStream>(shared_from_this(), offset, length);
}

} // namespace zopIO
