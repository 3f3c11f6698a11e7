/*
 * Holds a volume's voxels in one flat array, either allocated at once or filled from a stream on
 * first access. In the streamed case the constructor scans 16-bit voxels for a free empty value
 * and rewinds; the first access through data() then runs readData, which fills the array under a
 * lock and drops the stream. An atomic flag tells readers that the array is ready, so later
 * accesses skip the lock. Callbacks registered before that point run after the lock is released.
 */
#include "imaging/cUncompressedVolume.h"

#include "imaging/cVolumeDataIO.h"

#include "core/cExceptionBase.h"
#include "io/cInputStream.h"
#include "utilities/cSystemLog.h"

#include <algorithm>
#include <cstring>

namespace zopImaging
{

uint8_t cUncompressedVolume::bytesPerVoxelOf(uint32_t voxelType)
{
    // RGB has to be tested first; of the rest, types 0 and 1 take two bytes and anything higher
    // gives 0, which the constructors reject.
    return voxelType == kRGB ? 3 : voxelType <= kSigned16 ? 2 : 0;
}

uint64_t cUncompressedVolume::dataSizeOf(uint32_t voxelType, Vector3u const& d)
{
    uint64_t const voxels = uint64_t(d.x) * d.y; // below 2^64
    uint64_t size = 0;
    // For example, 4 x 3 x 2 RGB voxels give 12, then 24, then 72 bytes. A zero dimension or an
    // unsupported type also yields 0, so 0 alone does not prove an overflow.
    if (__builtin_mul_overflow(voxels, uint64_t(d.z), &size) ||
        __builtin_mul_overflow(size, uint64_t(bytesPerVoxelOf(voxelType)), &size))
        return 0;
    return size;
}

cUncompressedVolume::cUncompressedVolume(uint32_t voxelType, Vector3u const& dimensions,
                                         Vector3i const& offset, Vector3f const& voxelSize)
    : c3DImage(dimensions, offset, voxelSize), mVoxelType(voxelType),
      mBytesPerVoxel(bytesPerVoxelOf(voxelType))
{
    if (mBytesPerVoxel == 0)
        throw zopCore::cExceptionBase("Unsupported voxel format.");
    mDataSize = dataSizeOf(voxelType, dimensions);
    // make_unique zeroes the array, and mEmpty stays zero as well until assignEmptyValue is
    // called.
    mData = std::make_unique<uint8_t[]>(mDataSize);
}

cUncompressedVolume::cUncompressedVolume(uint32_t voxelType, Vector3u const& dimensions,
                                         Vector3i const& offset, Vector3f const& voxelSize,
                                         std::unique_ptr<zopIO::cInputStream> voxels)
    : c3DImage(dimensions, offset, voxelSize), mVoxelType(voxelType),
      mBytesPerVoxel(bytesPerVoxelOf(voxelType)), mVoxelStream(std::move(voxels)), mHasData(false)
{
    if (mBytesPerVoxel == 0)
        throw zopCore::cExceptionBase("Unsupported voxel format.");
    mDataSize = dataSizeOf(voxelType, dimensions);
    scanVoxels();
}

// The 16-bit voxels are read through once at the opening, a piece at a time: a
// volume with no free empty value is refused there, as a whole read refuses it,
// and the empty value is known before the voxels are read again to be kept.
void cUncompressedVolume::scanVoxels()
{
    // RGB keeps the zero empty value, and its stream has not moved, so no rewind is needed.
    if (mVoxelType == kRGB)
        return;
    int64_t const start = mVoxelStream->getPosition();
    sEmptyCandidates seen(mVoxelType);
    std::vector<uint8_t> piece(kScanPieceSize);
    for (uint64_t left = mDataSize; left > 0;)
    {
        // The piece size is even, so no 16-bit voxel is split between two pieces. 3,000,000 bytes
        // are read as 1,048,576, 1,048,576 and 902,848.
        uint64_t const size = std::min<uint64_t>(left, piece.size());
        cVolumeDataIO::readExact(*mVoxelStream, piece.data(), size);
        seen.note(piece.data(), size);
        left -= size;
    }
    seen.choose(mEmpty);
    // readData reads from wherever the stream stands, so it must be back at the first voxel.
    if (start < 0 || !mVoxelStream->setPosition(start))
        throw zopCore::cExceptionBase("The volume's voxels cannot be read again.");
}

cUncompressedVolume::cUncompressedVolume(cUncompressedVolume&& other)
    : c3DImage(other), mData(std::move(other.mData)), mDataSize(other.mDataSize),
      mVoxelType(other.mVoxelType), mBytesPerVoxel(other.mBytesPerVoxel),
      mVoxelStream(std::move(other.mVoxelStream)), mWhenRead(std::move(other.mWhenRead)),
      mHasData(other.hasData())
{
    std::memcpy(mEmpty, other.mEmpty, sizeof mEmpty);
}

cUncompressedVolume::~cUncompressedVolume() = default;

void cUncompressedVolume::readData() const
{
    std::vector<std::function<void()>> waiting;
    {
        std::lock_guard lock(mReadLock);
        // A thread that waited for the lock while another one read the voxels leaves here.
        if (hasData())
            return;
        mData = std::make_unique<uint8_t[]>(mDataSize);
        try
        {
            cVolumeDataIO::readExact(*mVoxelStream, mData.get(), mDataSize);
        }
        catch (std::exception const& error)
        {
            // A failed read may have filled part of the array; clearing it together with mEmpty
            // makes every voxel equal the empty value.
            std::memset(mData.get(), 0, mDataSize);
            std::memset(mEmpty, 0, sizeof mEmpty);
            zopUtilities::cSystemLog().log(zopCore::cString("The voxels of a volume could not be read: ") +
                                           zopCore::cString(error.what()));
        }
        mVoxelStream.reset();
        waiting.swap(mWhenRead);
        // The release store comes last, so a thread that sees true in hasData also sees the
        // finished array and empty value.
        mHasData.store(true, std::memory_order_release);
    }
    // The functions run outside the lock because they may call whenDataRead, which takes the same
    // non-recursive mutex.
    for (auto const& function : waiting)
        function();
}

void cUncompressedVolume::whenDataRead(std::function<void()> function)
{
    {
        // Checking under the lock means a function is either queued before readData takes the list
        // or finds the flag set; it cannot be left behind.
        std::lock_guard lock(mReadLock);
        if (!hasData())
        {
            mWhenRead.push_back(std::move(function));
            return;
        }
    }
    function();
}

bool cUncompressedVolume::getVoxelRel(uint32_t i, uint32_t j, uint32_t k, void* out) const
{
    if (!isInside(i, j, k))
        return outsideVoxel();
    std::memcpy(out, voxelAt(i, j, k), mBytesPerVoxel);
    return true;
}

void cUncompressedVolume::setVoxel(uint32_t x, uint32_t y, uint32_t z, void const* value)
{
    Vector3i const& o = getOffset();
    // The subtraction wraps modulo 2^32, so negative offsets work: x = 3 with offset -5 gives
    // index 8.
    setVoxelRel(x - uint32_t(o.x), y - uint32_t(o.y), z - uint32_t(o.z), value);
}

// Writing does not update the empty value; a voxel may come to equal it until assignEmptyValue
// runs again.
void cUncompressedVolume::setVoxelRel(uint32_t i, uint32_t j, uint32_t k, void const* value)
{
    if (!isInside(i, j, k))
    {
        outsideVoxel();
        return;
    }
    std::memcpy(voxelAt(i, j, k), value, mBytesPerVoxel);
}

void cUncompressedVolume::getEmptyVoxel(void* out) const
{
    std::memcpy(out, mEmpty, mVoxelType == kRGB ? 3 : 2);
}

void cUncompressedVolume::assignEmptyValue()
{
    // The scan below uses mData directly, so waiting voxels must be read first.
    data();
    chooseEmptyValue();
}

void cUncompressedVolume::chooseEmptyValue() const
{
    if (mVoxelType == kRGB)
        return;
    sEmptyCandidates seen(mVoxelType);
    seen.note(mData.get(), mDataSize);
    seen.choose(mEmpty);
}

// Every voxel is read as one 16-bit value: the candidates are the type's lowest
// and highest.
cUncompressedVolume::sEmptyCandidates::sEmptyCandidates(uint32_t voxelType)
    : mFirst(voxelType == kSigned16 ? uint16_t(0x8000) : uint16_t(0)),
      mSecond(voxelType == kSigned16 ? uint16_t(0x7FFF) : uint16_t(0xFFFF))
{
}

void cUncompressedVolume::sEmptyCandidates::note(uint8_t const* voxels, uint64_t size)
{
    // The bound skips an odd last byte and handles size 0.
    for (uint64_t v = 0; v + 1 < size; v += 2)
    {
        uint16_t value;
        std::memcpy(&value, voxels + v, 2);
        mHasFirst |= value == mFirst;
        mHasSecond |= value == mSecond;
    }
}

void cUncompressedVolume::sEmptyCandidates::choose(uint8_t* empty) const
{
    if (mHasFirst && mHasSecond)
        throw zopCore::cExceptionBase("Unable to assign zero value.");
    // The lowest value is preferred: unsigned voxels containing 0 but not 65535 get 65535.
    uint16_t const chosen = mHasFirst ? mSecond : mFirst;
    std::memcpy(empty, &chosen, 2);
}

} // namespace zopImaging
