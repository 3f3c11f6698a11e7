/*
 * Turns a volume's dimensions and brick edge into a grid of bricks and the strides that number
 * them. The constructors and setGeometry all end in updateBrickGrid, so counts, strides, shift and
 * mask change together. Brick storage is not touched here, so allocateBricks has to run again
 * after a change of geometry.
 */
#include "imaging/cBrickVolume.h"

#include "core/cExceptionBase.h"
#include "core/cString.h"
#include "imaging/cBrickBase.h"

#include <cstdint>

namespace zopImaging
{

cBrickVolume::cBrickVolume(uint32_t edge) : mEdge(edge)
{
    updateBrickGrid();
}

cBrickVolume::cBrickVolume(Vector3u const& dimensions, Vector3i const& offset, Vector3f const& voxelSize,
                           uint32_t edge)
    : c3DImage(dimensions, offset, voxelSize), mEdge(edge)
{
    updateBrickGrid();
}

cBrickVolume::cBrickVolume(uint32_t width, uint32_t height, uint32_t depth, uint32_t edge)
    : c3DImage(width, height, depth, 0, 0, 0, 1, 1, 1), mEdge(edge)
{
    updateBrickGrid();
}

void cBrickVolume::updateBrickGrid()
{
    mEdgeMask = mEdge - 1;
    mLog2Edge = cBrickBase::floorLog2(mEdge);
    Vector3u const& d = getDimensions();
    // Partly filled bricks at the far side count as whole ones: 17 voxels at edge 8 give (17 + 7)
    // >> 3 = 3 bricks. An edge of 0 has no logarithm and gives an empty grid.
    if (mLog2Edge < 0)
        mBrickCounts = {};
    else
        for (int a = 0; a < 3; ++a)
            mBrickCounts[a] = uint32_t((uint64_t(d[a]) + mEdge - 1) >> mLog2Edge);
    // Brick indices are 32-bit: a grid of more bricks cannot be addressed.
    uint64_t const layer = uint64_t(mBrickCounts.x) * mBrickCounts.y;
    if (layer > UINT32_MAX || (mBrickCounts.z != 0 && layer > UINT32_MAX / mBrickCounts.z))
    {
        mBrickCounts = {};
        mRowStride = mLayerStride = mBrickTotal = 0;
        throw zopCore::cExceptionBase("Volume has too many bricks.");
    }
    mRowStride = mBrickCounts.x;
    mLayerStride = uint32_t(layer);
    mBrickTotal = uint32_t(layer * mBrickCounts.z);
    mReadOnly = 0;
}

void cBrickVolume::setGeometry(Vector3u const& dimensions, Vector3i const& offset, Vector3f const& voxelSize,
                               uint32_t edge)
{
    if (mReadOnly)
        throw zopCore::cExceptionBase("Volume is readonly.");
    setGeometryFields(dimensions, offset, voxelSize);
    mEdge = edge;
    updateBrickGrid();
}

Vector3u cBrickVolume::getBrickPosition(uint32_t index) const
{
    // With 3 x 2 bricks per layer, index 10 leaves 10 % 6 = 4, hence x 1 and y 1, and z is 10 / 6
    // = 1. The grid must not be empty, as its strides are the divisors.
    return {index % mLayerStride % mRowStride, index % mLayerStride / mRowStride, index / mLayerStride};
}

bool cBrickVolume::checkBrick(uint32_t bx, uint32_t by, uint32_t bz) const
{
    if (bx < mBrickCounts.x && by < mBrickCounts.y && bz < mBrickCounts.z)
        return true;
    if (isStrictBounds())
        throw zopCore::cExceptionBase(
            zopCore::cString::format("Specified brick is outside the bounds of the volume (%g x %g x %g).",
                                     double(mBrickCounts.x), double(mBrickCounts.y), double(mBrickCounts.z)));
    return false;
}

} // namespace zopImaging
