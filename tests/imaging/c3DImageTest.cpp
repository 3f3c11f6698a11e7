/*
 * Checks the storage-independent behaviour of c3DImage (transforms, bounds, range checks,
 * rounding, region copies) through a small volume kept in a map. The tests seed or inspect that
 * map directly and then call the public methods, so storage and geometry can be checked apart.
 * Positions come in two kinds: absolute ones, which include the volume's offset, and relative
 * ones, which start at 0 and serve as the map's keys.
 */
#include "imaging/c3DImage.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <tuple>
#include <vector>

using namespace zopImaging;

namespace
{

// A 16-bit volume held in a map; voxels not in the map are 0. Reads can be
// made to fail at chosen voxels.
class cMapVolume : public c3DImage
{
public:
    using c3DImage::c3DImage;
    uint8_t getBytesPerVoxel() const override { return 2; }
    bool getVoxel(uint32_t x, uint32_t y, uint32_t z, void* out) const override
    {
        // The subtraction is unsigned, so a position below the offset wraps instead of going
        // negative: 4 with offset 5 becomes 4294967295, which the range check in getVoxelRel then
        // turns down.
        return getVoxelRel(x - uint32_t(getOffset().x), y - uint32_t(getOffset().y),
                           z - uint32_t(getOffset().z), out);
    }
    bool getVoxelRel(uint32_t i, uint32_t j, uint32_t k, void* out) const override
    {
        // Both failures return before the copy, so the caller's buffer keeps its old content. In
        // strict mode an outside voxel ends in an exception here instead of false.
        if (!checkVoxel(i, j, k) || mUnreadable.count({i, j, k}))
            return false;
        auto const found = mValues.find({i, j, k});
        uint16_t const value = found == mValues.end() ? 0 : found->second;
        std::memcpy(out, &value, 2);
        return true;
    }
    void setVoxel(uint32_t x, uint32_t y, uint32_t z, void const* value) override
    {
        uint32_t const i = x - uint32_t(getOffset().x), j = y - uint32_t(getOffset().y),
                       k = z - uint32_t(getOffset().z);
        // An outside write is dropped without a sign to the caller; a test has to look at mValues
        // to notice it.
        if (!isInside(i, j, k))
            return;
        uint16_t v;
        std::memcpy(&v, value, 2);
        mValues[{i, j, k}] = v;
    }
    void getEmptyVoxel(void* out) const override { std::memset(out, 0, 2); }

    // Keys are relative to the offset, and a missing key reads as 0.
    std::map<std::tuple<uint32_t, uint32_t, uint32_t>, uint16_t> mValues;
    // Presence of the key alone makes a voxel unreadable; the bool is not looked at.
    std::map<std::tuple<uint32_t, uint32_t, uint32_t>, bool> mUnreadable;
};

void expectNear(Vector3f const& a, Vector3f const& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(c3DImageTest, DefaultAxesGiveIdentityWorldTransform)
{
    cMapVolume volume(Vector3u{4, 5, 6}, Vector3i{0, 0, 0}, Vector3f{0.5f, 2, 3});
    expectNear(volume.getTransform().transformPoint({1, 2, 3}), {1, 2, 3});
    // Voxel index times voxel size, since the offset is 0.
    expectNear(volume.voxelToWorld({1, 1, 1}), {0.5f, 2, 3});
    expectNear(volume.worldToVoxel(volume.voxelToWorld({1, 2, 3})), {1, 2, 3});
    EXPECT_EQ(volume.getFormatVersion(), 3);
}

TEST(c3DImageTest, BoundsAndCentreIncludeOffset)
{
    // The offset counts voxels, not world units: x runs from 10 * 0.5 = 5 to (10 + 4) * 0.5 = 7,
    // with the centre at 6.
    cMapVolume volume(Vector3u{4, 4, 4}, Vector3i{10, 0, 0}, Vector3f{0.5f, 0.5f, 0.5f});
    auto const box = volume.getBounds();
    expectNear(box.minimum, {5, 0, 0});
    expectNear(box.maximum, {7, 2, 2});
    expectNear(volume.getCenter(), {6, 1, 1});
}

TEST(c3DImageTest, RotatedAxesKeepTheBoxInPositiveOctant)
{
    cMapVolume volume(Vector3u{4, 2, 8}, Vector3i{0, 0, 0}, Vector3f{1, 1, 1});
    volume.setOrientation({0, 1, 0}, {1, 0, 0}, {0, 0, 1});
    // The rotation swaps x and y; the orientation translation moves the box back
    // into the positive octant.
    auto const orientation = volume.getOrientationTransform();
    // These are opposite corners of the box. The rotation maps axes onto axes, so they stay
    // opposite, and the smaller of the two on an axis is the box's lower side.
    Vector3f const corner = orientation.transformPoint({4, 2, 8});
    Vector3f const origin = orientation.transformPoint({0, 0, 0});
    for (int a = 0; a < 3; ++a)
        EXPECT_GE(std::min(corner[a], origin[a]), -1e-4f);
}

TEST(c3DImageTest, InsideComparesUnsignedAndStrictModeThrows)
{
    cMapVolume volume(Vector3u{2, 3, 4}, Vector3i{0, 0, 0}, Vector3f{1, 1, 1});
    // -1 becomes 4294967295, so a comparison with the size alone rejects it.
    EXPECT_FALSE(volume.isInside(uint32_t(-1), 0, 0));
    EXPECT_TRUE(volume.isInside(1, 2, 3));
    // The 7 is a marker: it must survive the failed read.
    uint16_t out = 7;
    EXPECT_FALSE(volume.getVoxelRel(2, 0, 0, &out));
    EXPECT_EQ(out, 7);
    volume.setStrictBounds(true);
    EXPECT_EQ(messageOf([&] { volume.getVoxelRel(2, 0, 0, &out); }),
              "Specified voxel is outside the bounds of the volume (2 x 3 x 4).");
}

TEST(c3DImageTest, RoundToVoxelFloorsHalfUp)
{
    // Floor of the value plus 0.5: -0.5 gives floor(0) = 0, where rounding halves away from zero
    // would give -1, and 1.49 gives floor(1.99) = 1.
    EXPECT_EQ(c3DImage::roundToVoxel({0.5f, -0.5f, 1.49f}), (Vector3i{1, 0, 1}));
}

TEST(c3DImageTest, CopyRegionToSkipsTargetVoxelsOutsideAndWritesUnreadableAsZero)
{
    cMapVolume source(Vector3u{3, 1, 1}, Vector3i{0, 0, 0}, Vector3f{1, 1, 1});
    source.mValues[{0, 0, 0}] = 11;
    source.mValues[{1, 0, 0}] = 22;
    source.mUnreadable[{2, 0, 0}] = true;
    cMapVolume target(Vector3u{3, 1, 1}, Vector3i{0, 0, 0}, Vector3f{1, 1, 1});
    // A start value of 99 tells a written zero apart from a skipped write.
    target.mValues[{2, 0, 0}] = 99;
    source.copyRegionTo(0, 0, 0, 3, 1, 1, target);
    // make_tuple stands in for a braced key because the macro would split its arguments at the
    // commas inside braces.
    EXPECT_EQ(target.mValues[std::make_tuple(0u, 0u, 0u)], 11);
    EXPECT_EQ(target.mValues[std::make_tuple(1u, 0u, 0u)], 22);
    EXPECT_EQ(target.mValues[std::make_tuple(2u, 0u, 0u)], 0); // not the previous voxel's 22

    // This target covers positions 5 to 7 on x, so the copied positions 0 to 2 all miss it;
    // position 0 would be index 0 - 5, wrapped to 4294967291.
    cMapVolume shifted(Vector3u{3, 1, 1}, Vector3i{5, 5, 5}, Vector3f{1, 1, 1});
    source.copyRegionTo(0, 0, 0, 3, 1, 1, shifted);
    EXPECT_TRUE(shifted.mValues.empty());
}

TEST(c3DImageTest, BaseOperationsThatKindsMayLackThrow)
{
    // cMapVolume overrides neither clone nor setVoxelRel, so both calls reach the base class.
    cMapVolume volume(Vector3u{1, 1, 1}, Vector3i{0, 0, 0}, Vector3f{1, 1, 1});
    uint16_t value = 0;
    EXPECT_EQ(messageOf([&] { volume.clone(); }),
              "c3DImage: Derived class does not override clone function.");
    EXPECT_EQ(messageOf([&] { volume.setVoxelRel(0, 0, 0, &value); }),
              "Method setVoxelRel() not implemented.");
}

} // namespace
