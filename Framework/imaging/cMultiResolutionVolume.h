#pragma once

#include "imaging/c3DImage.h"

#include <memory>
#include <vector>

namespace zopImaging
{

// One volume at several resolutions, finest first. It presents the geometry
// of its first level and answers voxel reads from it; each oblique slice runs
// on the coarsest level still fine enough for its pixel footprint.
class cMultiResolutionVolume : public c3DImage
{
public:
    struct sSubVolume
    {
        std::shared_ptr<c3DImage> mVolume;
        float mResolution;
    };

    explicit cMultiResolutionVolume(std::shared_ptr<c3DImage> const& volume);

    // Throws "A volume with the same resolution already added." for a repeated resolution.
    void addVolume(std::shared_ptr<c3DImage> const& volume);
    std::vector<sSubVolume> const& getLevels() const { return mLevels; }
    // The level extractSlice uses for these steps.
    size_t chooseLevel(Vector3f const& xStep, Vector3f const& yStep) const;

    uint8_t getBytesPerVoxel() const override { return first().getBytesPerVoxel(); }
    bool getVoxel(uint32_t x, uint32_t y, uint32_t z, void* out) const override
    {
        return first().getVoxel(x, y, z, out);
    }
    bool getVoxelRel(uint32_t i, uint32_t j, uint32_t k, void* out) const override
    {
        return first().getVoxelRel(i, j, k, out);
    }
    void getEmptyVoxel(void* out) const override { first().getEmptyVoxel(out); }
    void extractSlice(void* buffer, uint8_t bytesPerPixel, Vector3f const& origin, Vector3f const& xStep,
                      Vector3f const& yStep, uint32_t width, uint32_t firstRow, uint32_t rowCount, int mode,
                      CancelFlag const* cancel) const override;
    void extractSliceBlocks(void* buffer, uint8_t bytesPerPixel, Vector3f const& origin,
                            Vector3f const& xStep, Vector3f const& yStep, uint32_t width, uint32_t height,
                            int mode, CancelFlag const* cancel,
                            std::atomic<uint32_t>& nextRow) const override;

private:
    c3DImage const& first() const;

    std::vector<sSubVolume> mLevels;
};

} // namespace zopImaging
