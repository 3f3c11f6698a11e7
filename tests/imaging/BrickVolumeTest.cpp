/*
 * Tests a label volume stored as packed bricks, with an edit cache in front of them. Edits go to
 * unpacked bricks in the cache, reads see them at once, and committing packs them again and drops
 * the cache. Building or updating the value bounds also leaves no modified bricks behind. The
 * tests further cover grid arithmetic, the volume's offset, changes to values and access outside
 * the grid.
 */
#include "imaging/cVariableBitBrickVolume.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zopImaging;

namespace
{

uint16_t readRel(c3DImage const& volume, uint32_t i, uint32_t j, uint32_t k)
{
    // A start value the tests don't store, so a read that leaves it untouched stands out.
    uint16_t value = 0xBEEF;
    EXPECT_TRUE(volume.getVoxelRel(i, j, k, &value));
    return value;
}

// Writes value into voxel (i, j, k) through the edit cache.
void edit(cVariableBitBrickVolume& volume, uint32_t i, uint32_t j, uint32_t k, uint16_t value)
{
    // The brick is found by volume coordinates, but setVoxel() wants the position inside it: with
    // edge 8 the mask is 7, so i = 9 is x = 1 in brick 1.
    uint32_t const m = volume.getEdgeMask();
    volume.getBrickAt(i, j, k, true)->setVoxel(i & m, j & m, k & m, value);
}

TEST(BrickVolumeTest, BrickGridArithmetic)
{
    cVariableBitBrickVolume volume(Vector3u{17, 8, 8}, Vector3i{}, Vector3f{1, 1, 1}, 8);
    // Partly filled bricks count: 17 voxels at edge 8 need 3 bricks.
    EXPECT_EQ(volume.getBrickCounts(), (Vector3u{3, 1, 1}));
    cVariableBitBrickVolume big(Vector3u{24, 24, 24}, Vector3i{}, Vector3f{1, 1, 1}, 8);
    int32_t const s = big.getLog2Edge();
    // 24 voxels make 3 bricks per axis. Voxel (9, 2, 3) lies in brick (1, 0, 0), and inside it at
    // 1 + 2 x 8 + 3 x 64 = 209. Brick 14 is 2 + 1 x 3 + 1 x 9, so position (2, 1, 1).
    EXPECT_EQ(big.getBrickIndex(9 >> s, 2 >> s, 3 >> s), 1u);
    EXPECT_EQ(big.getWorkingBrick().voxelNumber(9 & 7, 2, 3), 209u);
    EXPECT_EQ(big.getBrickPosition(14), (Vector3u{2, 1, 1}));
    EXPECT_FALSE(big.checkBrick(3, 0, 0));
}

TEST(BrickVolumeTest, OffsetReadsAndReadOnlyGeometry)
{
    cVariableBitBrickVolume volume(Vector3u{8, 8, 8}, Vector3i{100, 0, 0}, Vector3f{1, 1, 1}, 8);
    uint16_t value = 0;
    // getVoxel() counts from the volume's offset, so x = 100 is the first voxel; getVoxelRel()
    // counts from 0.
    EXPECT_FALSE(volume.getVoxel(99, 0, 0, &value));
    EXPECT_TRUE(volume.getVoxel(100, 0, 0, &value));
    EXPECT_TRUE(volume.getVoxelRel(0, 0, 0, &value));
    EXPECT_EQ(messageOf([&] { volume.setGeometry({8, 8, 8}, {}, {1, 1, 1}, 8); }), "Volume is readonly.");
}

TEST(BrickVolumeTest, EditsReadThroughCacheAndCommitRepacks)
{
    cVariableBitBrickVolume volume(Vector3u{16, 8, 8}, Vector3i{}, Vector3f{1, 1, 1}, 8);
    // With false, asking for a brick that isn't cached creates neither the brick nor the cache.
    EXPECT_EQ(volume.getCachedBrick(0, false), nullptr);
    EXPECT_EQ(volume.getEditCache(), nullptr);
    edit(volume, 3, 4, 5, 7);
    edit(volume, 9, 0, 0, 0); // same count: repacked in place
    EXPECT_EQ(readRel(volume, 3, 4, 5), 7);
    EXPECT_TRUE(volume.hasModifiedBricks());

    volume.commitCachedBricks(nullptr);
    EXPECT_EQ(volume.getEditCache(), nullptr);
    EXPECT_EQ(readRel(volume, 3, 4, 5), 7);
    EXPECT_EQ(readRel(volume, 3, 4, 6), 0);
    EXPECT_EQ(volume.getPackedBrick(0)[0], 0x0001); // two values, 1-bit indices

    auto const copy = std::unique_ptr<c3DImage>(volume.clone());
    EXPECT_EQ(readRel(*copy, 3, 4, 5), 7);
}

TEST(BrickVolumeTest, ValueBoundsAreBrickGranularWithOffset)
{
    cVariableBitBrickVolume volume(Vector3u{16, 8, 8}, Vector3i{100, 0, 0}, Vector3f{1, 1, 1}, 8);
    edit(volume, 1, 1, 1, 5);
    edit(volume, 9, 1, 1, 5);
    // Boxes cover whole bricks, not single voxels. The value 5 at x = 1 and x = 9 touches both
    // bricks, so its box runs from 100 to 115 in x and 0 to 7 in y and z.
    volume.buildValueBounds(nullptr);
    EXPECT_FALSE(volume.hasModifiedBricks());
    auto const& box = volume.getValueBounds()[5];
    EXPECT_EQ(box.minimum, (zopMath::Vector3<uint32_t>{100, 0, 0}));
    EXPECT_EQ(box.maximum, (zopMath::Vector3<uint32_t>{115, 7, 7}));
    // Looking up a value without a box throws instead of adding an empty entry.
    EXPECT_EQ(messageOf([&] { volume.getValueBounds()[6]; }), "Invalid key.");

    edit(volume, 9, 1, 1, 8);
    EXPECT_TRUE(volume.hasModifiedBricks());
    volume.updateValueBounds(nullptr);
    EXPECT_FALSE(volume.hasModifiedBricks());
    // 8 occurs only in the second brick, which starts at 100 + 8.
    EXPECT_EQ(volume.getValueBounds()[8].minimum.x, 108u);
}

TEST(BrickVolumeTest, ReplaceRemapAndMergeValues)
{
    cVariableBitBrickVolume volume(Vector3u{16, 8, 8}, Vector3i{}, Vector3f{1, 1, 1}, 8);
    edit(volume, 0, 0, 0, 4);
    volume.commitCachedBricks(nullptr);
    // The voxel holds 4, not the expected 9, so nothing is replaced.
    EXPECT_FALSE(volume.replaceValue(0, 0, 0, 9, 1));
    EXPECT_TRUE(volume.replaceValue(0, 0, 0, 4, 6));
    EXPECT_EQ(readRel(volume, 0, 0, 0), 6);
    volume.remapValues({{6, 12}, {0, 3}}); // 0 is never remapped
    EXPECT_EQ(readRel(volume, 0, 0, 0), 12);
    EXPECT_EQ(readRel(volume, 1, 0, 0), 0);
    EXPECT_TRUE(volume.getValueBounds().contains(12));

    // The pair names the value to keep first: 12 becomes 2. The same call below then finds no 12
    // and reports no change.
    EXPECT_TRUE(volume.mergeValues({{2, 12}}, nullptr));
    EXPECT_EQ(readRel(volume, 0, 0, 0), 2);
    EXPECT_FALSE(volume.mergeValues({{2, 12}}, nullptr));
}

TEST(BrickVolumeTest, LoadBrickBeyondTotalThrows)
{
    // This volume is a single brick, so index 1 is the first one past the end.
    cVariableBitBrickVolume volume(Vector3u{8, 8, 8}, Vector3i{}, Vector3f{1, 1, 1}, 8);
    cVariableBitBrick brick(8);
    EXPECT_EQ(messageOf([&] { volume.loadBrick(1, brick, true); }),
              "Brick index exceeds number of bricks in volume.");
    cVariableBitBrickVolume empty(8);
    EXPECT_EQ(messageOf([&] { empty.getCachedBrick(0, true); }), "Volume does not contain any data.");
}

} // namespace
