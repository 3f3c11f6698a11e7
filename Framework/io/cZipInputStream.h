#pragma once

#include "io/cInputStream.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zopIO
{

// How the data of one ZIP entry is stored.
struct sZipEntryData
{
    uint16_t mMethod = 0; // 0 stored, 8 deflated
    int64_t mCompressedSize = 0;
    int64_t mSize = 0; // declared size of the entry's bytes
    uint32_t mCRC32 = 0;
};

// The bytes of one ZIP entry, read from a stream that holds exactly its stored
// data. Deflated data is inflated (raw deflate). The entry delivers at most its
// declared size; data that ends early, runs past the declared size or fails its
// checksum throws zopCore::cExceptionBase as soon as it is detected, at the
// latest when the last byte is read.
class cZipInputStream : public cBufferableInputStream
{
public:
    static constexpr int kDefaultBufferSize = 65536;

    cZipInputStream(std::shared_ptr<cInputStream> stored, sZipEntryData const& data,
                    int bufferSize = kDefaultBufferSize);
    // Raw deflate data outside an archive, such as the body of a gzip member,
    // read from the stream's position on: delivers at most `size` inflated bytes.
    // There is no checksum to check, and whatever follows the deflate data in the
    // stream (a gzip trailer) is ignored. Data that ends early still throws.
    cZipInputStream(std::shared_ptr<cInputStream> deflated, int64_t size,
                    int bufferSize = kDefaultBufferSize);
    ~cZipInputStream() override;
    cZipInputStream(cZipInputStream const&) = delete;
    cZipInputStream& operator=(cZipInputStream const&) = delete;

    int64_t available() override { return mData.mSize - mDelivered; }
    int read(void* buffer, int n) override;
    int64_t getPosition() override { return mDelivered; }
    int64_t getSize() override { return mData.mSize; }

private:
    struct Inflater;

    int readStored(unsigned char* buffer, int n);
    int readDeflated(unsigned char* buffer, int n);
    bool refill();
    void inflateStep();
    void checkDeflatedEnd();
    void checkComplete();

    std::shared_ptr<cInputStream> mStored;
    sZipEntryData mData;
    std::unique_ptr<Inflater> mInflater;
    std::vector<unsigned char> mInput;
    int64_t mDelivered = 0;
    uint32_t mCRC32 = 0;
    bool mStreamEnded = false;
    // False for raw deflate data, whose end and checksum nothing describes.
    bool mCheckEnd = true;
};

} // namespace zopIO
