/*
 * Keeps a brick's sizes and shifts in step with its edge and storage.
 */
#include "imaging/cBrickBase.h"

#include <bit>

namespace zopImaging
{

int32_t cBrickBase::floorLog2(uint32_t value)
{
    return value == 0 ? -1 : int32_t(std::bit_width(value)) - 1;
}

void cBrickBase::setSize(uint8_t edge)
{
    if (edge == mEdge && isAllocated())
        return;
    release();
    mEdge = edge;
    mArea = uint32_t(edge) * edge;
    mVolume = mArea * edge;
    mLog2Edge = floorLog2(edge);
    mLog2Area = floorLog2(mArea);
    // allocate() may read the volume, so the sizes are set first.
    allocate();
    clear();
}

} // namespace zopImaging
