#pragma once

#include "imaging/c3DImage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zopIO
{
class cInputStream;
}

namespace zopImaging
{

// A volume of plain voxels in one array, x fastest, then y, then z: voxel type
// 0 unsigned 16-bit, 1 signed 16-bit, 2 RGB (3 bytes).
class cUncompressedVolume : public c3DImage
{
public:
    enum VoxelType : uint32_t
    {
        kUnsigned16 = 0,
        kSigned16 = 1,
        kRGB = 2
    };

    // Throws "Unsupported voxel format." for another type (no voxel width).
    cUncompressedVolume(uint32_t voxelType, Vector3u const& dimensions, Vector3i const& offset,
                        Vector3f const& voxelSize);
    // The same volume whose voxels are read from `voxels`, which stands at
    // them, holds at least their size and can be positioned, when they are
    // first asked for (on the thread that asks): a volume that is never shown
    // never takes its memory. They are read through once here, a piece at a
    // time, for the empty value: as a whole read, this throws "Unable to
    // assign zero value." when both candidates occur. A later read that fails
    // (the file changed meanwhile) leaves every voxel 0 and names the failure
    // in the system log.
    cUncompressedVolume(uint32_t voxelType, Vector3u const& dimensions, Vector3i const& offset,
                        Vector3f const& voxelSize, std::unique_ptr<zopIO::cInputStream> voxels);
    // Moved with its voxels, or with their stream while they wait.
    cUncompressedVolume(cUncompressedVolume&& other);
    ~cUncompressedVolume() override;

    uint8_t getBytesPerVoxel() const override { return mBytesPerVoxel; }
    bool getVoxelRel(uint32_t i, uint32_t j, uint32_t k, void* out) const override;
    void setVoxel(uint32_t x, uint32_t y, uint32_t z, void const* value) override;
    void setVoxelRel(uint32_t i, uint32_t j, uint32_t k, void const* value) override;
    void getEmptyVoxel(void* out) const override;

    uint8_t* getData() { return data(); }
    uint8_t const* getData() const { return data(); }
    // Whether the voxels are in memory: false only while they wait to be read.
    bool hasData() const { return mHasData.load(std::memory_order_acquire); }
    // Calls `function` once the voxels are in: at once when they are, else on
    // the thread that reads them, right after.
    void whenDataRead(std::function<void()> function);
    uint64_t getDataSize() const { return mDataSize; }
    uint32_t getVoxelType() const { return mVoxelType; }
    // Picks a value no voxel holds as the empty value; throws "Unable to assign
    // zero value." when both candidates occur.
    void assignEmptyValue();
    // The byte count of such a volume, or 0 when it overflows 64 bits.
    static uint64_t dataSizeOf(uint32_t voxelType, Vector3u const& dimensions);
    static uint8_t bytesPerVoxelOf(uint32_t voxelType);

private:
    uint8_t* data() const
    {
        if (!hasData())
            readData();
        return mData.get();
    }
    uint8_t* voxelAt(uint32_t i, uint32_t j, uint32_t k) const
    {
        Vector3u const& d = getDimensions();
        return data() + (uint64_t(i) + uint64_t(d.x) * (uint64_t(j) + uint64_t(k) * d.y)) * mBytesPerVoxel;
    }
    // Reads the voxels left to the stream, once, and calls the waiting functions.
    void readData() const;
    void scanVoxels();
    void chooseEmptyValue() const;

    // Which of the two empty-value candidates the voxels seen so far hold.
    struct sEmptyCandidates
    {
        explicit sEmptyCandidates(uint32_t voxelType);
        void note(uint8_t const* voxels, uint64_t size);
        // The candidate no voxel holds; throws when both occur.
        void choose(uint8_t* empty) const;

        uint16_t mFirst;
        uint16_t mSecond;
        bool mHasFirst = false;
        bool mHasSecond = false;
    };
    static constexpr uint64_t kScanPieceSize = uint64_t(1) << 20;

    mutable std::unique_ptr<uint8_t[]> mData;
    uint64_t mDataSize = 0;
    uint32_t mVoxelType;
    uint8_t mBytesPerVoxel;
    mutable uint8_t mEmpty[3] = {};
    // The voxels' stream until they are read; the functions waiting for them.
    mutable std::unique_ptr<zopIO::cInputStream> mVoxelStream;
    mutable std::vector<std::function<void()>> mWhenRead;
    mutable std::mutex mReadLock;
    mutable std::atomic<bool> mHasData = true;
};

} // namespace zopImaging
