#include "imaging/cColor6BitBrickVolume.h"

#include <cstring>

namespace zopImaging
{

cColor6BitBrickVolume::cColor6BitBrickVolume(uint32_t edge) : cBrickVolume(edge), mWorking(uint8_t(edge))
{
    allocateBricks(0);
}

bool cColor6BitBrickVolume::getVoxel(uint32_t x, uint32_t y, uint32_t z, void* out) const
{
    Vector3i const& o = getOffset();
    return getVoxelRel(x - uint32_t(o.x), y - uint32_t(o.y), z - uint32_t(o.z), out);
}

void cColor6BitBrickVolume::getEmptyVoxel(void* out) const
{
    std::memset(out, 0, 3);
}

void* cColor6BitBrickVolume::allocateBricks(uint64_t bytes)
{
    mWorking.setSize(uint8_t(getBrickEdge()));
    mTable.assign(getBrickTotal(), nullptr);
    setReadOnly(bytes != 0);
    mPacked.reset();
    mPackedBytes = 0;
    if (bytes == 0)
        return nullptr;
    mPacked = std::make_unique<uint8_t[]>(bytes);
    mPackedBytes = bytes;
    if (!mTable.empty())
        mTable[0] = mPacked.get();
    return mTable.data();
}

uint8_t const* cColor6BitBrickVolume::getPackedBrick(uint32_t bx, uint32_t by, uint32_t bz,
                                                     size_t* size) const
{
    uint8_t const* p = checkBrick(bx, by, bz) ? mTable[getBrickIndex(bx, by, bz)] : nullptr;
    if (size)
        *size = p ? cColor6BitBrick::getPackedSize(p) : 0;
    return p;
}

size_t cColor6BitBrickVolume::getPackedBrickSize(uint32_t bx, uint32_t by, uint32_t bz) const
{
    size_t size = 0;
    getPackedBrick(bx, by, bz, &size);
    return size;
}

} // namespace zopImaging
