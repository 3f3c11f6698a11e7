#include "imaging/cStreamedColorVolume.h"

#include "core/cExceptionBase.h"
#include "imaging/cVolumeDataIO.h"
#include "io/cFileInputStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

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
    : cBrickVolume(8), mStream(std::move(stream)),
      mFile(dynamic_cast<zopIO::cFileInputStream*>(mStream.get())), mBrickCheck(8),
      mIdentity(gNextIdentity.fetch_add(1))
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

    // Ten layers of bricks, and never more records than the volume has bricks: the
    // header's grid alone (a volume without layers, say) must not size the ring.
    mRingCapacity = uint32_t(std::min<uint64_t>(uint64_t(counts.x) * counts.y * 10, getBrickTotal()));
    mRing = std::make_unique<sRingRecord[]>(mRingCapacity);
    mWriting = std::make_unique<std::atomic<bool>[]>(mRingCapacity);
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
    // Only the brick's own bytes: a single-colour brick is four of them.
    uint32_t const length = byteCount(brick);
    uint64_t words[kWords];
    // A word a writer stored after marking the record (release) brings the
    // mark with it (acquire), and the check after the copy sees it.
    for (size_t w = 0; w < wordCount(length); ++w)
        words[w] = ring.mData[w].load(std::memory_order_acquire);
    if (ring.mBrick.load(std::memory_order_relaxed) != brick)
        return false;
    std::memcpy(record.mData, words, length);
    record.mBrick = brick;
    return true;
}

uint8_t const* cStreamedBrickVolume::findBrick(uint32_t n) const
{
    sCachedBrick& record = threadRecord(n);
    if (record.mBrick == n || copyFromRing(mSlots[n].load(std::memory_order_acquire), n, record))
        return record.mData;
    return nullptr;
}

uint8_t const* cStreamedBrickVolume::getBrick(uint32_t bx, uint32_t by, uint32_t bz) const
{
    uint32_t const n = getBrickIndex(bx, by, bz);
    if (uint8_t const* packed = findBrick(n))
        return packed;
    load(&n, 1);
    return threadRecord(n).mData;
}

uint32_t cStreamedBrickVolume::brickStart(uint32_t n) const
{
    Vector3u const b = getBrickPosition(n);
    return (b.x == 0 && b.y == 0) ? 0 : mBrickEnds.at(n - 1);
}

uint64_t cStreamedBrickVolume::fileStart(uint32_t n) const
{
    return mDataStart + mLayerOffsets.at(getBrickPosition(n).z) + brickStart(n);
}

uint32_t cStreamedBrickVolume::byteCount(uint32_t n) const
{
    return mBrickEnds.at(n) - brickStart(n);
}

void cStreamedBrickVolume::readBytes(uint64_t start, uint8_t* bytes, size_t count) const
{
    // A file is read at a position without moving a shared cursor, so threads
    // read at once; another stream is positioned and read under its lock.
    if (mFile)
    {
        for (size_t done = 0; done < count;)
        {
            int const piece = int(std::min<size_t>(count - done, size_t(1) << 30));
            if (mFile->readAt(int64_t(start + done), bytes + done, piece) != piece)
                fail("End of file reached prematurely.");
            done += size_t(piece);
        }
        return;
    }
    cLock lock(mMutex);
    if (!mStream->setPosition(int64_t(start)))
        fail("End of file reached prematurely.");
    cVolumeDataIO::readExact(*mStream, bytes, count);
}

void cStreamedBrickVolume::load(uint32_t const* bricks, size_t count) const
{
    uint32_t const layerBricks = getBrickCounts().x * getBrickCounts().y;
    std::vector<uint8_t> bytes;
    std::vector<int32_t> slots;
    for (size_t first = 0; first < count;)
    {
        // A run of neighbours within one layer lies in one piece of the file.
        size_t last = first + 1;
        while (last < count && bricks[last] == bricks[last - 1] + 1 && bricks[last] % layerBricks != 0)
            ++last;
        // Brick k of the run starts where brick k - 1 ends.
        uint32_t const base = brickStart(bricks[first]);
        auto const begin = [&](size_t k) { return k == first ? base : mBrickEnds[bricks[k] - 1]; };
        auto const length = [&](size_t k) { return mBrickEnds[bricks[k]] - begin(k); };
        bytes.resize(mBrickEnds[bricks[last - 1]] - base);
        readBytes(fileStart(bricks[first]), bytes.data(), bytes.size());
        // Every brick is checked once, as it enters the ring; every later
        // decode trusts it. The calling thread is about to read the bricks, so
        // they go into its records too.
        for (size_t k = first; k < last; ++k)
        {
            uint8_t const* packed = bytes.data() + (begin(k) - base);
            if (!mBrickCheck.isWellFormed(packed, length(k)))
                fail("Malformed brick.");
            sCachedBrick& record = threadRecord(bricks[k]);
            std::memcpy(record.mData, packed, length(k));
            record.mBrick = bricks[k];
        }
        // Each ring slot is written by the one thread that took it.
        slots.resize(last - first);
        for (size_t k = first; k < last; ++k)
            slots[k - first] = claim(bricks[k]);
        // The slots lie far apart in memory: they are asked for all at once.
        for (int32_t slot : slots)
            if (slot >= 0)
                __builtin_prefetch(&mRing[size_t(slot)], 1);
        for (size_t k = first; k < last; ++k)
            if (slots[k - first] >= 0)
                fill(uint32_t(slots[k - first]), bricks[k], bytes.data() + (begin(k) - base), length(k));
        mLoads.fetch_add(last - first, std::memory_order_relaxed);
        first = last;
    }
}

int32_t cStreamedBrickVolume::claim(uint32_t brick) const
{
    int32_t const present = mSlots[brick].load(std::memory_order_acquire);
    if (present >= 0 && mRing[size_t(present)].mBrick.load(std::memory_order_relaxed) == brick)
        return -1;
    uint32_t const slot = uint32_t(mCursor.fetch_add(1, std::memory_order_relaxed) % mRingCapacity);
    // A slot still being written a lap later stays with its writer; this
    // brick then stays out of the ring.
    bool idle = false;
    if (!mWriting[slot].compare_exchange_strong(idle, true, std::memory_order_acquire))
        return -1;
    return int32_t(slot);
}

void cStreamedBrickVolume::fill(uint32_t slot, uint32_t brick, uint8_t const* bytes, uint32_t length) const
{
    sRingRecord& ring = mRing[slot];
    // Only this thread writes the slot now.
    uint32_t const previous = ring.mBrick.load(std::memory_order_relaxed);
    ring.mBrick.store(kNoBrick, std::memory_order_relaxed);
    // The previous brick's entry goes unless it names another slot by now.
    int32_t expected = int32_t(slot);
    if (previous != kNoBrick)
        mSlots[previous].compare_exchange_strong(expected, -1, std::memory_order_acq_rel);
    for (size_t w = 0; w < wordCount(length); ++w)
    {
        uint64_t word = 0;
        std::memcpy(&word, bytes + 8 * w, std::min<size_t>(8, length - 8 * w));
        ring.mData[w].store(word, std::memory_order_release);
    }
    ring.mBrick.store(brick, std::memory_order_release);
    mSlots[brick].exchange(int32_t(slot), std::memory_order_acq_rel);
    mWriting[slot].store(false, std::memory_order_release);
}

void cStreamedBrickVolume::prefetchRow(Vector3f const& point, Vector3f const& xStep, uint32_t count,
                                       int mode) const
{
    // The bricks of the voxels the samples read: the 2 x 2 x 2 block from the
    // floor for trilinear sampling, else the nearest voxel. Samples are looked
    // at less than a brick apart along every axis (and the last one always); a
    // brick a row only grazes between two of them is read when first used.
    thread_local std::vector<uint32_t> missing;
    missing.clear();
    // A volume with no voxels along an axis has no bricks, while a sample one
    // voxel before the volume still passes the test below.
    if (getBrickTotal() == 0)
        return;
    Vector3u const& dims = getDimensions();
    Vector3u const& bricks = getBrickCounts();
    int32_t const s = getLog2Edge();
    bool const block = mode == kTrilinear;
    // The last sample's brick span, in scalars: comparing arrays just stored
    // stalled on their loads.
    uint32_t lastFromX = kNoBrick, lastFromY = 0, lastFromZ = 0, lastToX = 0, lastToY = 0, lastToZ = 0;
    float const widest = std::max({std::fabs(xStep.x), std::fabs(xStep.y), std::fabs(xStep.z)});
    float const reach = float(getEdgeMask()) / std::max(widest, 1e-6f);
    uint32_t const stride = reach >= float(count) ? count : std::max(1u, uint32_t(reach));
    for (uint32_t x = 0; x < count; x = x + 1 < count && x + stride >= count ? count - 1 : x + stride)
    {
        Vector3f const p = point + xStep * float(x);
        float low[3];
        for (int a = 0; a < 3; ++a)
            low[a] = block ? std::floor(p[a]) : std::floor(p[a] + 0.5f);
        if (!(low[0] >= -1.0f && low[1] >= -1.0f && low[2] >= -1.0f && low[0] < float(dims.x) &&
              low[1] < float(dims.y) && low[2] < float(dims.z)))
            continue;
        // The bricks of the voxel at low and, for a block, the one after it.
        auto const span = [&](int a, uint32_t& from, uint32_t& to)
        {
            int64_t const first = int64_t(low[a]);
            int64_t const second = block ? first + 1 : first;
            from = uint32_t(std::max<int64_t>(first, 0)) >> s;
            to = std::min(uint32_t(std::max<int64_t>(second, 0)) >> s, bricks[a] - 1);
        };
        uint32_t fromX, fromY, fromZ, toX, toY, toZ;
        span(0, fromX, toX);
        span(1, fromY, toY);
        span(2, fromZ, toZ);
        // Neighbouring samples mostly read the same bricks.
        if (fromX == lastFromX && fromY == lastFromY && fromZ == lastFromZ && toX == lastToX &&
            toY == lastToY && toZ == lastToZ)
            continue;
        lastFromX = fromX, lastFromY = fromY, lastFromZ = fromZ, lastToX = toX, lastToY = toY, lastToZ = toZ;
        for (uint32_t bz = fromZ; bz <= toZ; ++bz)
            for (uint32_t by = fromY; by <= toY; ++by)
                for (uint32_t bx = fromX; bx <= toX; ++bx)
                {
                    uint32_t const n = getBrickIndex(bx, by, bz);
                    if (mSlots[n].load(std::memory_order_relaxed) < 0)
                        missing.push_back(n);
                }
    }
    if (missing.empty())
        return;
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    load(missing.data(), missing.size());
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

bool cStreamedColorVolume::extractNearestColourRow(uint8_t* row, uint8_t bytesPerPixel, Vector3f point,
                                                   Vector3f const& xStep, uint32_t first, uint32_t last) const
{
    int32_t const s = getLog2Edge();
    uint32_t const m = getEdgeMask();
    Vector3u const& d = getDimensions();
    uint32_t current = kNoBrick;
    uint8_t const* packed = nullptr;
    for (uint32_t x = first; x <= last; ++x, point += xStep)
    {
        uint32_t const i = nearestIndex(point.x), j = nearestIndex(point.y), k = nearestIndex(point.z);
        uint8_t rgb[3] = {0, 0, 0};
        if ((i < d.x && j < d.y && k < d.z) || outsideVoxel())
        {
            // The thread's copy of a brick stays valid until its next getBrick.
            uint32_t const n = getBrickIndex(i >> s, j >> s, k >> s);
            if (n != current)
            {
                // A brick neither this thread nor the ring holds: the rest of
                // the row's missing bricks are read with it.
                packed = findBrick(n);
                if (!packed)
                {
                    prefetchRow(point, xStep, last - x + 1, kNearest);
                    packed = getBrick(i >> s, j >> s, k >> s);
                }
                current = n;
            }
            mWorking.decodeVoxel(packed, i & m, j & m, k & m, rgb);
        }
        uint8_t* pixel = row + size_t(x) * bytesPerPixel;
        std::memcpy(pixel, rgb, 3);
        if (bytesPerPixel >= 4)
            pixel[3] = (rgb[0] | rgb[1] | rgb[2]) != 0 ? 255 : 0;
    }
    return true;
}

void cStreamedColorVolume::getEmptyVoxel(void* out) const
{
    std::memset(out, 0, 3);
}

} // namespace zopImaging
