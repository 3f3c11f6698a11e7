#pragma once

#include "core/cMutex.h"
#include "imaging/cBrickVolume.h"
#include "imaging/cColor6BitBrick.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace zopIO
{
class cInputStream;
}

namespace zopImaging
{

// A brick volume that keeps its version-4 colour file open and reads packed
// bricks on demand into a shared ring of ten brick layers. Each reading thread
// keeps private copies of the bricks it used last (64 per volume, one per
// brick index modulo 64, so a slice row's bricks stay at hand for the rows
// that follow).
//
// Reads take no lock when the brick is the thread's last one or sits in the
// ring: ring records are published like a sequence lock (the record is marked
// as naming no brick before its bytes change and names the brick again, with
// release ordering, once they are in place; a reader accepts its copy only
// when the record named the brick before and after copying). Placing bricks in
// the ring takes the ring's mutex; reading them from the file takes only the
// stream's, so threads read and decode while another one reads the file.
//
// Slices load ahead: before each row the bricks the row will read that the
// ring lacks are read at once, neighbouring bricks of a layer in one read.
class cStreamedBrickVolume : public cBrickVolume
{
public:
    static constexpr size_t kRecordBytes = 580;

    struct sCachedBrick
    {
        uint32_t mBrick = kNoBrick;
        uint8_t mData[kRecordBytes] = {};
    };

    // Takes a seekable stream over a version-4 colour file with brick indices;
    // throws "Only version 4 or later files with brick indices can be used to
    // construct cStreamedBrickVolume." for another file.
    explicit cStreamedBrickVolume(std::unique_ptr<zopIO::cInputStream> stream);
    ~cStreamedBrickVolume() override;

    void* allocateBricks(uint64_t) override { return nullptr; }
    // The packed bytes of a brick inside the grid, valid until this thread's
    // next getBrick.
    uint8_t const* getBrick(uint32_t bx, uint32_t by, uint32_t bz) const;
    void prefetchRow(Vector3f const& point, Vector3f const& xStep, uint32_t count, int mode) const override;
    uint32_t getRingCapacity() const { return mRingCapacity; }
    // Bricks read from the file so far.
    uint64_t getLoadCount() const { return mLoads.load(std::memory_order_relaxed); }

    static constexpr uint32_t kNoBrick = 0xFFFFFFFFu;

private:
    static constexpr size_t kWords = (kRecordBytes + 7) / 8;
    struct sRingRecord
    {
        std::atomic<uint32_t> mBrick{kNoBrick};
        std::atomic<uint64_t> mData[kWords] = {};
    };

    bool copyFromRing(int32_t slot, uint32_t brick, sCachedBrick& record) const;
    sCachedBrick& threadRecord(uint32_t brick) const;
    // Where brick n's bytes start in the file and how many there are.
    uint64_t fileStart(uint32_t n) const;
    uint32_t byteCount(uint32_t n) const;
    // Reads the bricks (ascending indices) from the file, neighbours of one
    // layer in one read, checks them and puts them into the ring; the packed
    // bytes of the brick `wanted` go into record too.
    void load(uint32_t const* bricks, size_t count, uint32_t wanted, sCachedBrick* record) const;
    // Puts the brick's bytes into the ring unless it is there already (the
    // ring's mutex held).
    void insert(uint32_t brick, uint64_t const* words) const;

    std::unique_ptr<zopIO::cInputStream> mStream;
    uint64_t mDataStart = 0;
    std::vector<uint64_t> mLayerOffsets;
    std::vector<uint32_t> mBrickEnds;
    uint32_t mRingCapacity = 0;
    mutable uint32_t mCursor = 0;
    std::unique_ptr<sRingRecord[]> mRing;
    std::unique_ptr<std::atomic<int32_t>[]> mSlots;
    mutable zopCore::cMutex mMutex;
    mutable zopCore::cMutex mStreamMutex;
    mutable std::atomic<uint64_t> mLoads{0};
    cColor6BitBrick mBrickCheck;
    uint64_t mIdentity;
};

// The colour form: voxels decoded straight from the packed bricks.
class cStreamedColorVolume : public cStreamedBrickVolume
{
public:
    explicit cStreamedColorVolume(std::unique_ptr<zopIO::cInputStream> stream);

    uint8_t getBytesPerVoxel() const override { return 3; }
    bool getVoxelRel(uint32_t i, uint32_t j, uint32_t k, void* out) const override
    {
        if (!checkVoxel(i, j, k))
            return false;
        int32_t const s = getLog2Edge();
        uint32_t const m = getEdgeMask();
        mWorking.decodeVoxel(getBrick(i >> s, j >> s, k >> s), i & m, j & m, k & m,
                             static_cast<uint8_t*>(out));
        return true;
    }
    void getEmptyVoxel(void* out) const override;
    bool getColourBlock(uint32_t i, uint32_t j, uint32_t k, uint8_t (*corners)[3]) const override;
    // Looks a brick up once for each run of samples inside it.
    bool extractNearestColourRow(uint8_t* row, uint8_t bytesPerPixel, Vector3f point, Vector3f const& xStep,
                                 uint32_t first, uint32_t last) const override;

private:
    cColor6BitBrick mWorking;
};

} // namespace zopImaging
