#include "io/cZipInputStream.h"

#include "core/cExceptionBase.h"
#include "io/ZipFormat.h"

#include <zlib.h>

#include <algorithm>

namespace zopIO
{

namespace
{

[[noreturn]] void fail(char const* message)
{
    throw zopCore::cExceptionBase(message);
}

} // namespace

struct cZipInputStream::Inflater
{
    z_stream mZ{};
    Inflater()
    {
        // A negative window size reads raw deflate data without a zlib header.
        if (inflateInit2(&mZ, -MAX_WBITS) != Z_OK)
            fail("Cannot start inflating a ZIP entry");
    }
    ~Inflater() { inflateEnd(&mZ); }
};

cZipInputStream::cZipInputStream(std::shared_ptr<cInputStream> stored, sZipEntryData const& data,
                                 int bufferSize)
    : cBufferableInputStream(bufferSize), mStored(std::move(stored)), mData(data)
{
    if (mData.mMethod == zip::kMethodDeflated)
    {
        mInflater = std::make_unique<Inflater>();
        mInput.resize(static_cast<std::size_t>(std::max(getBufferSize(), 1024)));
    }
    else if (mData.mMethod != zip::kMethodStored)
        fail("Unsupported ZIP compression method");
}

cZipInputStream::cZipInputStream(std::shared_ptr<cInputStream> deflated, int64_t size, int bufferSize)
    : cZipInputStream(std::move(deflated), sZipEntryData{zip::kMethodDeflated, 0, size, 0}, bufferSize)
{
    if (size < 0)
        fail("Negative size for a deflated stream");
    mCheckEnd = false;
}

cZipInputStream::~cZipInputStream() = default;

int cZipInputStream::read(void* buffer, int n)
{
    int wanted = static_cast<int>(std::min<int64_t>(std::max(n, 0), available()));
    if (wanted == 0)
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    int got = mInflater ? readDeflated(out, wanted) : readStored(out, wanted);
    mCRC32 = static_cast<uint32_t>(crc32(mCRC32, out, static_cast<uInt>(got)));
    mDelivered += got;
    if (available() == 0 && mCheckEnd)
        checkComplete();
    return got;
}

int cZipInputStream::readStored(unsigned char* buffer, int n)
{
    int got = mStored->read(buffer, n);
    if (got <= 0)
        fail("ZIP entry is damaged: its data ends early");
    return got;
}

bool cZipInputStream::refill()
{
    z_stream& z = mInflater->mZ;
    int got = mStored->read(mInput.data(), static_cast<int>(mInput.size()));
    if (got <= 0)
        return false;
    z.next_in = mInput.data();
    z.avail_in = static_cast<uInt>(got);
    return true;
}

int cZipInputStream::readDeflated(unsigned char* buffer, int n)
{
    z_stream& z = mInflater->mZ;
    z.next_out = buffer;
    z.avail_out = static_cast<uInt>(n);
    while (z.avail_out > 0 && !mStreamEnded)
        inflateStep();
    int got = n - static_cast<int>(z.avail_out);
    if (got == 0)
        fail("ZIP entry is damaged: its data ends early");
    return got;
}

// One inflate call; fetches more stored data when inflating stalls for want of it.
void cZipInputStream::inflateStep()
{
    z_stream& z = mInflater->mZ;
    uInt inBefore = z.avail_in, outBefore = z.avail_out;
    int result = inflate(&z, Z_NO_FLUSH);
    if (result == Z_STREAM_END)
        mStreamEnded = true;
    else if (result != Z_OK && result != Z_BUF_ERROR)
        fail("ZIP entry is damaged: bad compressed data");
    else if (z.avail_in == inBefore && z.avail_out == outBefore)
    {
        if (z.avail_in > 0)
            fail("ZIP entry is damaged: bad compressed data");
        if (!refill())
            fail("ZIP entry is damaged: its data ends early");
    }
}

// After the declared size the deflate stream must end without further output.
void cZipInputStream::checkDeflatedEnd()
{
    z_stream& z = mInflater->mZ;
    unsigned char extra = 0;
    while (!mStreamEnded)
    {
        z.next_out = &extra;
        z.avail_out = 1;
        inflateStep();
        if (z.avail_out == 0)
            fail("ZIP entry is damaged: more data than its declared size");
    }
}

void cZipInputStream::checkComplete()
{
    if (mInflater)
        checkDeflatedEnd();
    if (mCRC32 != mData.mCRC32)
        fail("ZIP entry is damaged: checksum mismatch");
}

} // namespace zopIO
