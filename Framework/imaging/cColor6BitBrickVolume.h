#pragma once

#include "imaging/cBrickVolume.h"
#include "imaging/cColor6BitBrick.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zopImaging
{

// The colour volume: RGB voxels in packed 6-bit colour bricks held in one
// buffer, decoded voxel by voxel in place.
class cColor6BitBrickVolume : public cBrickVolume
{
public:
    explicit cColor6BitBrickVolume(uint32_t edge);
    cColor6BitBrickVolume(cColor6BitBrickVolume const&) = delete;
    cColor6BitBrickVolume& operator=(cColor6BitBrickVolume const&) = delete;

    uint8_t getBytesPerVoxel() const override { return 3; }
    bool getVoxelRel(uint32_t i, uint32_t j, uint32_t k, void* out) const override
    {
        if (!checkVoxel(i, j, k))
            return false;
        int32_t const s = getLog2Edge();
        uint32_t const m = getEdgeMask();
        uint8_t const* p = mTable[getBrickIndex(i >> s, j >> s, k >> s)];
        uint8_t* rgb = static_cast<uint8_t*>(out);
        if (!p)
            rgb[0] = rgb[1] = rgb[2] = 0;
        else
            mWorking.decodeVoxel(p, i & m, j & m, k & m, rgb);
        return true;
    }
    void getEmptyVoxel(void* out) const override;
    bool getColourBlock(uint32_t i, uint32_t j, uint32_t k, uint8_t (*corners)[3]) const override;
    void* allocateBricks(uint64_t bytes) override;

    // The packed bytes of brick (bx, by, bz) and their size; null and 0 outside.
    uint8_t const* getPackedBrick(uint32_t bx, uint32_t by, uint32_t bz, size_t* size = nullptr) const;
    size_t getPackedBrickSize(uint32_t bx, uint32_t by, uint32_t bz) const;
    uint8_t** getBrickTable() { return mTable.data(); }
    // A volume of edge-8 bricks packed from RGB voxels (x fastest). A brick of
    // more than 64 colours is reduced by dropping low colour bits until its
    // colours fit.
    static std::unique_ptr<cColor6BitBrickVolume> create(Vector3u const& dimensions, Vector3i const& offset,
                                                         Vector3f const& voxelSize, uint8_t const* rgb);
    uint64_t getPackedByteCount() const { return mPackedBytes; }
    cColor6BitBrick const& getWorkingBrick() const { return mWorking; }

private:
    std::vector<uint8_t*> mTable;
    std::unique_ptr<uint8_t[]> mPacked;
    uint64_t mPackedBytes = 0;
    cColor6BitBrick mWorking;
};

} // namespace zopImaging
