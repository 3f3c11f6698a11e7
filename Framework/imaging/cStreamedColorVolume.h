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
class cFileInputStream;
class cInputStream;
} // namespace zopIO

namespace zopImaging
{

// A brick volume that keeps its version-4 colour file open and reads packed
// bricks on demand into a shared ring of ten brick layers. Each reading thread
// keeps private copies of the bricks it used last (64 per volume, one per
// brick index modulo 64, so a slice row's bricks stay at hand for the rows
// that follow).
//
// Reads take no lock. A thread's own bricks are at hand; ring records are
// published like a sequence lock (the record is marked as naming no brick
// before its bytes change and names the brick again once they are in place,
// each store with release ordering; a reader loads with acquire ordering and
// accepts its copy only when the record named the brick before and after
// copying). A thread that loads bricks takes ring
// slots from an atomic cursor and marks each as being written, so one slot
// has one writer at a time (a slot still being written when the cursor comes
// round again is passed over), and writes them without a lock. A file is read
// at positions, by several threads at once; another stream is positioned and
// read under the volume's mutex.
//
// Slices load ahead: the bricks a row will read that the ring lacks are read
// at once, neighbouring bricks of a layer in one read, and only a brick's own
// bytes are copied (a single-colour brick is four of them). Nearest colour
// rows do it when they meet a brick that neither the thread nor the ring
// holds, so the rows after the first through a row of bricks read nothing;
// other rows before they start.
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

protected:
    // The brick from this thread's records or the ring, without reading the
    // file; null when neither holds it.
    uint8_t const* findBrick(uint32_t n) const;

private:
    static constexpr size_t kWords = (kRecordBytes + 7) / 8;
    struct sRingRecord
    {
        std::atomic<uint32_t> mBrick{kNoBrick};
        std::atomic<uint64_t> mData[kWords] = {};
    };

    static constexpr size_t wordCount(uint32_t bytes) { return (size_t(bytes) + 7) / 8; }
    bool copyFromRing(int32_t slot, uint32_t brick, sCachedBrick& record) const;
    sCachedBrick& threadRecord(uint32_t brick) const;
    // Where brick n's bytes start in its layer and in the file, and how many
    // there are.
    uint32_t brickStart(uint32_t n) const;
    uint64_t fileStart(uint32_t n) const;
    uint32_t byteCount(uint32_t n) const;
    void readBytes(uint64_t start, uint8_t* bytes, size_t count) const;
    // Reads the bricks (ascending indices) from the file, neighbours of one
    // layer in one read, checks them and puts them into the ring and the
    // calling thread's records.
    void load(uint32_t const* bricks, size_t count) const;
    // Takes the ring slot at the cursor for a brick the ring lacks; -1 when the
    // brick is there already or the slot is still being written.
    int32_t claim(uint32_t brick) const;
    // Writes a claimed slot's bytes and names its brick; no lock.
    void fill(uint32_t slot, uint32_t brick, uint8_t const* bytes, uint32_t length) const;

    std::unique_ptr<zopIO::cInputStream> mStream;
    // The stream when it is a file, read at positions without its lock.
    zopIO::cFileInputStream const* mFile;
    uint64_t mDataStart = 0;
    std::vector<uint64_t> mLayerOffsets;
    std::vector<uint32_t> mBrickEnds;
    uint32_t mRingCapacity = 0;
    mutable std::atomic<uint64_t> mCursor{0};
    std::unique_ptr<sRingRecord[]> mRing;
    std::unique_ptr<std::atomic<int32_t>[]> mSlots;
    // Per ring slot: a thread is writing it.
    std::unique_ptr<std::atomic<bool>[]> mWriting;
    // Guards the position of a stream that is not a file.
    mutable zopCore::cMutex mMutex;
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
