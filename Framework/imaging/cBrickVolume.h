#pragma once

#include "imaging/c3DImage.h"

#include <cstdint>

namespace zopImaging
{

// A volume whose voxels live in cubic bricks of a power-of-two edge. Bricks
// are numbered x fastest, then y, then z; voxel (i, j, k) lies in brick
// (i, j, k) >> log2 edge at position (i, j, k) & (edge - 1).
class cBrickVolume : public c3DImage
{
public:
    explicit cBrickVolume(uint32_t edge);
    cBrickVolume(Vector3u const& dimensions, Vector3i const& offset, Vector3f const& voxelSize,
                 uint32_t edge);
    cBrickVolume(uint32_t width, uint32_t height, uint32_t depth, uint32_t edge);
    cBrickVolume(cBrickVolume const& other) = default;

    // Replaces the brick storage with size zeroed units (words or bytes) and
    // returns the brick table, entry 0 at the storage's start; null for 0.
    virtual void* allocateBricks(uint64_t size) = 0;
    virtual bool checkBrick(uint32_t bx, uint32_t by, uint32_t bz) const;

    // Throws "Volume is readonly." once bricks were loaded into shared storage.
    void setGeometry(Vector3u const& dimensions, Vector3i const& offset, Vector3f const& voxelSize,
                     uint32_t edge);
    uint32_t getBrickEdge() const { return mEdge; }
    Vector3u const& getBrickCounts() const { return mBrickCounts; }
    uint32_t getBrickTotal() const { return mBrickTotal; }
    uint32_t getBrickIndex(uint32_t bx, uint32_t by, uint32_t bz) const
    {
        return bx + by * mRowStride + bz * mLayerStride;
    }
    Vector3u getBrickPosition(uint32_t index) const;
    int32_t getLog2Edge() const { return mLog2Edge; }
    uint32_t getEdgeMask() const { return mEdgeMask; }
    bool isReadOnly() const { return mReadOnly != 0; }

protected:
    void updateBrickGrid();
    void setReadOnly(bool readOnly) { mReadOnly = readOnly ? 1 : 0; }

private:
    uint32_t mEdge;
    Vector3u mBrickCounts;
    uint32_t mRowStride = 0;
    uint32_t mLayerStride = 0;
    uint32_t mBrickTotal = 0;
    int32_t mLog2Edge = -1;
    uint32_t mEdgeMask = 0;
    uint8_t mReadOnly = 0;
};

} // namespace zopImaging
