/*
 * Holds one volume at several resolutions and answers slice requests from the coarsest level that
 * still has enough detail. addVolume keeps the levels sorted from finest to coarsest, and
 * chooseLevel and the scaling in both extract methods depend on that order. Slice coordinates
 * arrive in voxels of level 0 and are rescaled for the chosen level.
 */
#include "imaging/cMultiResolutionVolume.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <cmath>

namespace zopImaging
{

cMultiResolutionVolume::cMultiResolutionVolume(std::shared_ptr<c3DImage> const& volume)
    : c3DImage(volume->getDimensions(), volume->getOffset(), volume->getVoxelSize())
{
    addVolume(volume);
    auto const rotation = volume->getOrientationTransform().getRotation();
    setOrientation(rotation.rotateVector({1, 0, 0}), rotation.rotateVector({0, 1, 0}),
                   rotation.rotateVector({0, 0, 1}));
}

c3DImage const& cMultiResolutionVolume::first() const
{
    if (mLevels.empty())
        throw zopCore::cExceptionBase("Index outside of array bounds");
    return *mLevels.front().mVolume;
}

void cMultiResolutionVolume::addVolume(std::shared_ptr<c3DImage> const& volume)
{
    Vector3f const& s = volume->getVoxelSize();
    // A level is ranked by its smallest voxel edge, so voxels of 0.5 x 0.5 x 2 count as 0.5.
    float const resolution = std::min({s.x, s.y, s.z});
    auto at = mLevels.begin();
    for (; at != mLevels.end(); ++at)
    {
        // The comparison is exact, and a duplicate throws before the list changes. Otherwise the
        // scan stops at the first coarser level: adding 2 to levels 1 and 4 puts it between them.
        if (at->mResolution == resolution)
            throw zopCore::cExceptionBase("A volume with the same resolution already added.");
        if (at->mResolution > resolution)
            break;
    }
    mLevels.insert(at, {volume, resolution});
}

size_t cMultiResolutionVolume::chooseLevel(Vector3f const& xStep, Vector3f const& yStep) const
{
    Vector3f const& s = getVoxelSize();
    auto const footprint = [&](Vector3f const& step) {
        return std::max({std::fabs(s.x * step.x), std::fabs(s.y * step.y), std::fabs(s.z * step.z)});
    };
    // The direction with the finer sampling decides, so that neither direction loses detail.
    float const f = std::min(footprint(xStep), footprint(yStep));
    // The search runs from the coarsest level down to 1, with 0 as the fallback. For resolutions
    // 1, 2 and 4, f = 3 gives 3 / 4 = 0.75 and picks level 2, while f = 1.4 gives 0.35 and 0.7 and
    // ends at level 0.
    for (size_t level = mLevels.size(); level-- > 1;)
        if (f / mLevels[level].mResolution >= 0.75f)
            return level;
    return 0;
}

void cMultiResolutionVolume::extractSlice(void* buffer, uint8_t bytesPerPixel, Vector3f const& origin,
                                          Vector3f const& xStep, Vector3f const& yStep, uint32_t width,
                                          uint32_t firstRow, uint32_t rowCount, int mode,
                                          CancelFlag const* cancel) const
{
    // Called only for its exception, since an empty list must not reach mLevels[0].
    first();
    size_t const level = chooseLevel(xStep, yStep);
    // With resolutions 1 and 4 the scale is 0.25, so origin (40, 20, 8) becomes (10, 5, 2) in the
    // coarser volume.
    float const scale = mLevels[0].mResolution / mLevels[level].mResolution;
    mLevels[level].mVolume->extractSlice(buffer, bytesPerPixel, origin * scale, xStep * scale, yStep * scale,
                                         width, firstRow, rowCount, mode, cancel);
}

void cMultiResolutionVolume::extractSliceBlocks(void* buffer, uint8_t bytesPerPixel, Vector3f const& origin,
                                                Vector3f const& xStep, Vector3f const& yStep, uint32_t width,
                                                uint32_t height, int mode, CancelFlag const* cancel,
                                                std::atomic<uint32_t>& nextRow) const
{
    first();
    // The choice depends only on the steps and the levels, so calls that share nextRow and pass
    // the same steps read the same volume.
    size_t const level = chooseLevel(xStep, yStep);
    float const scale = mLevels[0].mResolution / mLevels[level].mResolution;
    mLevels[level].mVolume->extractSliceBlocks(buffer, bytesPerPixel, origin * scale, xStep * scale,
                                               yStep * scale, width, height, mode, cancel, nextRow);
}

} // namespace zopImaging
