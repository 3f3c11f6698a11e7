#include "imaging/cStreamedColorVolume.h"

#include "core/cExceptionBase.h"
#include "imaging/cVolumeDataIO.h"
#include "io/cInputStream.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace zopImaging
{

namespace
{

std::atomic<uint64_t> gNextIdentity{1};

using cLock = std::lock_guard<zopCore::cMutex>;

// The calling thread's recent bricks of up to four volumes, the most recently
// used volume first; each volume's bricks are direct-mapped by index.
constexpr size_t kThreadVolumes = 4;
constexpr uint32_t kThreadBricks = 64;
struct sThreadCache
{
    uint64_t mVolume = 0;
    std::unique_ptr<cStreamedBrickVolume::sCachedBrick[]> mBricks;
};
thread_local sThreadCache tCaches[kThreadVolumes];

[[noreturn]] void fail(char const* message)
{
    throw zopCore::cExceptionBase(message);
}

} // namespace

cStreamedBrickVolume::cStreamedBrickVolume(std::unique_ptr<zopIO::cInputStream> stream)
    : cBrickVolume(8), mStream(std::move(stream)), mBrickCheck(8), mIdentity(gNextIdentity.fetch_add(1))
{
    cVolumeDataIO::sHeader header;
    std::string type;
    bool reversed = false;
    if (!cVolumeDataIO::readHeader(*mStream, type, header, reversed) || type != "Color6BitBrickVolume" ||
        header.mVersion < 4 || !header.mBrickIndexFlag)
        fail("Only version 4 or later files with brick indices can be used to construct "
             "cStreamedBrickVolume.");
    cVolumeDataIO::checkHeader(header);
    if (header.mBrickEdge != 8)
        fail("Malformed volume file.");
    // Each brick has a brick-end entry and four bytes at least.
    cVolumeDataIO::checkBrickGrid(*mStream, header, 8);
    setGeometry({header.mSize[0], header.mSize[1], header.mSize[2]},
                {int32_t(header.mOffset[0]), int32_t(header.mOffset[1]), int32_t(header.mOffset[2])},
                {header.mVoxelSize[0], header.mVoxelSize[1], header.mVoxelSize[2]}, header.mBrickEdge);
    // The file's axes apply as for a volume read whole, so one file has one
    // world transform whichever way it is opened.
    cVolumeDataIO::applyHeader(*this, header);

    Vector3u const& counts = getBrickCounts();
    int64_t const left = cVolumeDataIO::bytesLeft(*mStream);
    uint64_t const tableBytes = uint64_t(counts.z) * 8 + uint64_t(getBrickTotal()) * 4;
    if (left >= 0 && tableBytes > uint64_t(left))
        fail("End of file reached prematurely.");
    mLayerOffsets.resize(counts.z);
    mBrickEnds.resize(getBrickTotal());
    cVolumeDataIO::readExact(*mStream, mLayerOffsets.data(), mLayerOffsets.size() * 8);
    cVolumeDataIO::readExact(*mStream, mBrickEnds.data(), mBrickEnds.size() * 4);
    mDataStart = uint64_t(mStream->getPosition());

    // Every brick must lie after its predecessor and fit a ring record, and
    // every slab must lie within the bytes after the tables.
    int64_t const bodyBytes = cVolumeDataIO::bytesLeft(*mStream);
    for (uint32_t n = 0; n < getBrickTotal(); ++n)
    {
        Vector3u const b = getBrickPosition(n);
        uint32_t const start = (b.x == 0 && b.y == 0) ? 0 : mBrickEnds[n - 1];
        if (mBrickEnds[n] < start || mBrickEnds[n] - start > cColor6BitBrick::kMaxPackedBytes ||
            mBrickEnds[n] - start < 4)
            fail("Malformed volume file.");
        bool const lastInSlab = b.x + 1 == counts.x && b.y + 1 == counts.y;
        uint64_t const slab = mLayerOffsets[b.z];
        if (lastInSlab && bodyBytes >= 0 &&
            (slab > uint64_t(bodyBytes) || mBrickEnds[n] > uint64_t(bodyBytes) - slab))
            fail("Malformed volume file.");
    }

    mRingCapacity = counts.x * counts.y * 10;
    mRing = std::make_unique<sRingRecord[]>(mRingCapacity);
    mSlots = std::make_unique<std::atomic<int32_t>[]>(getBrickTotal());
    for (uint32_t n = 0; n < getBrickTotal(); ++n)
        mSlots[n].exchange(-1);
}

cStreamedBrickVolume::~cStreamedBrickVolume() = default;

cStreamedBrickVolume::sCachedBrick& cStreamedBrickVolume::threadRecord(uint32_t brick) const
{
    if (tCaches[0].mVolume != mIdentity)
    {
        size_t found = kThreadVolumes - 1;
        for (size_t v = 1; v < kThreadVolumes; ++v)
            if (tCaches[v].mVolume == mIdentity)
                found = v;
        std::rotate(tCaches, tCaches + found, tCaches + found + 1);
        if (tCaches[0].mVolume != mIdentity)
        {
            tCaches[0].mVolume = mIdentity;
            if (!tCaches[0].mBricks)
                tCaches[0].mBricks = std::make_unique<sCachedBrick[]>(kThreadBricks);
            for (uint32_t b = 0; b < kThreadBricks; ++b)
                tCaches[0].mBricks[b].mBrick = kNoBrick;
        }
    }
    return tCaches[0].mBricks[brick % kThreadBricks];
}

bool cStreamedBrickVolume::copyFromRing(int32_t slot, uint32_t brick, sCachedBrick& record) const
{
    if (slot < 0 || uint32_t(slot) >= mRingCapacity)
        return false;
    sRingRecord const& ring = mRing[size_t(slot)];
    if (ring.mBrick.load(std::memory_order_acquire) != brick)
        return false;
    uint64_t words[kWords];
    for (size_t w = 0; w < kWords; ++w)
        words[w] = ring.mData[w].load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (ring.mBrick.load(std::memory_order_relaxed) != brick)
        return false;
    std::memcpy(record.mData, words, cColor6BitBrick::kMaxReadBytes);
    record.mBrick = brick;
    return true;
}

uint8_t const* cStreamedBrickVolume::getBrick(uint32_t bx, uint32_t by, uint32_t bz) const
{
    uint32_t const n = getBrickIndex(bx, by, bz);
    sCachedBrick& record = threadRecord(n);
    if (record.mBrick == n)
        return record.mData;
    if (copyFromRing(mSlots[n].load(std::memory_order_acquire), n, record))
        return record.mData;

    cLock lock(mMutex);
    if (copyFromRing(mSlots[n].load(std::memory_order_acquire), n, record))
        return record.mData;

    uint32_t const slot = mCursor;
    mCursor = mCursor + 1 == mRingCapacity ? 0 : mCursor + 1;
    sRingRecord& ring = mRing[slot];
    uint32_t const previous = ring.mBrick.exchange(kNoBrick, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    if (previous != kNoBrick)
        mSlots[previous].exchange(-1, std::memory_order_acq_rel);

    Vector3u const b = getBrickPosition(n);
    uint32_t const start = (b.x == 0 && b.y == 0) ? 0 : mBrickEnds.at(n - 1);
    uint32_t const length = mBrickEnds.at(n) - start;
    uint64_t words[kWords] = {};
    if (!mStream->setPosition(int64_t(mDataStart + mLayerOffsets.at(bz) + start)))
        fail("End of file reached prematurely.");
    cVolumeDataIO::readExact(*mStream, words, length);
    // A brick is checked once, as it enters the ring; every later decode
    // trusts it.
    if (!mBrickCheck.isWellFormed(reinterpret_cast<uint8_t const*>(words), length))
        fail("Malformed brick.");
    mLoads.fetch_add(1, std::memory_order_relaxed);
    for (size_t w = 0; w < kWords; ++w)
        ring.mData[w].store(words[w], std::memory_order_relaxed);
    ring.mBrick.store(n, std::memory_order_release);
    mSlots[n].exchange(int32_t(slot), std::memory_order_acq_rel);

    std::memcpy(record.mData, words, cColor6BitBrick::kMaxReadBytes);
    record.mBrick = n;
    return record.mData;
}

cStreamedColorVolume::cStreamedColorVolume(std::unique_ptr<zopIO::cInputStream> stream)
    : cStreamedBrickVolume(std::move(stream)), mWorking(uint8_t(getBrickEdge()))
{
}

bool cStreamedColorVolume::getColourBlock(uint32_t i, uint32_t j, uint32_t k, uint8_t (*corners)[3]) const
{
    return mWorking.decodeBlock(getDimensions(), getLog2Edge(), getEdgeMask(), i, j, k, corners,
                                [this](uint32_t bx, uint32_t by, uint32_t bz)
                                { return getBrick(bx, by, bz); });
}

void cStreamedColorVolume::getEmptyVoxel(void* out) const
{
    std::memset(out, 0, 3);
}

} // namespace zopImaging
