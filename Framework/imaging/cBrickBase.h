#pragma once

#include <cstdint>

namespace zopImaging
{

// Size bookkeeping of a cubic brick of edge x edge x edge voxels (the edge a
// power of two). Voxel (x, y, z) of a brick has number
// x + (y << log2 edge) + (z << log2 area): x fastest, then y, then z.
class cBrickBase
{
public:
    virtual ~cBrickBase() = default;

    // Reallocates and clears unless the edge is unchanged and storage exists.
    virtual void setSize(uint8_t edge);
    virtual void clear() = 0;
    virtual uint32_t getValueCount() const = 0;
    virtual void allocate() = 0;
    virtual void release() = 0;
    virtual bool isAllocated() const = 0;

    uint8_t getEdge() const { return mEdge; }
    uint32_t getArea() const { return mArea; }
    uint32_t getVolume() const { return mVolume; }
    int32_t getLog2Edge() const { return mLog2Edge; }
    int32_t getLog2Area() const { return mLog2Area; }
    uint32_t voxelNumber(uint32_t x, uint32_t y, uint32_t z) const
    {
        return x + (y << mLog2Edge) + (z << mLog2Area);
    }

    // floor(log2 value); -1 for 0.
    static int32_t floorLog2(uint32_t value);

protected:
    cBrickBase() = default;
    cBrickBase(cBrickBase const&) = default;
    cBrickBase& operator=(cBrickBase const&) = default;

private:
    uint8_t mEdge = 0;
    uint32_t mArea = 0;
    uint32_t mVolume = 0;
    int32_t mLog2Edge = -1;
    int32_t mLog2Area = -1;
};

} // namespace zopImaging
