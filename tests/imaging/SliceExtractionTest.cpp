#include "imaging/cUncompressedVolume.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zopImaging;

namespace
{

cUncompressedVolume labels(Vector3u const& dims)
{
    cUncompressedVolume volume(cUncompressedVolume::kUnsigned16, dims, {}, {1, 1, 1});
    for (uint32_t k = 0; k < dims.z; ++k)
        for (uint32_t j = 0; j < dims.y; ++j)
            for (uint32_t i = 0; i < dims.x; ++i)
            {
                uint16_t const value = uint16_t(1 + i + 10 * j + 100 * k);
                volume.setVoxelRel(i, j, k, &value);
            }
    return volume;
}

TEST(SliceExtractionTest, NearestRowClippingLeavesOutsidePixelsUnwritten)
{
    cUncompressedVolume volume = labels({4, 1, 1});
    std::vector<uint16_t> image(8, 0xAAAA);
    volume.extractSlice(image.data(), 2, {-2, 0, 0}, {1, 0, 0}, {0, 1, 0}, 8, 0, 1, kNearest, nullptr);
    // Samples -2 .. 5: entry is pixel 1 (x = -1 rounds to the empty value),
    // exit pixel 6 (x = 4 lies outside and reads empty).
    std::vector<uint16_t> const expected = {0xAAAA, 0, 1, 2, 3, 4, 0, 0xAAAA};
    EXPECT_EQ(image, expected);

    // A line that has left the volume before its first pixel still evaluates pixel 0.
    std::vector<uint16_t> away(3, 0xAAAA);
    volume.extractSlice(away.data(), 2, {10, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3, 0, 1, kNearest, nullptr);
    EXPECT_EQ(away, (std::vector<uint16_t>{0, 0xAAAA, 0xAAAA}));

    // A zero step on an axis with the start outside it imposes no clipping.
    std::vector<uint16_t> flat(3, 0xAAAA);
    volume.extractSlice(flat.data(), 2, {0, 5, 0}, {1, 0, 0}, {0, 1, 0}, 3, 0, 1, kNearest, nullptr);
    EXPECT_EQ(flat, (std::vector<uint16_t>{0, 0, 0}));
}

TEST(SliceExtractionTest, RowsCancelAndOddPixelSizesWriteNothing)
{
    cUncompressedVolume volume = labels({2, 2, 1});
    std::vector<uint16_t> image(4, 7);
    CancelFlag cancel{1};
    volume.extractSlice(image.data(), 2, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 0, 2, kNearest, &cancel);
    volume.extractSlice(image.data(), 1, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 0, 2, kNearest, nullptr);
    volume.extractSlice(image.data(), 2, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 0xFFFFFFFFu, 2, kNearest,
                        nullptr);
    EXPECT_EQ(image, (std::vector<uint16_t>{7, 7, 7, 7}));
    // Second band: origin is the first pixel of row 1.
    volume.extractSlice(image.data(), 2, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, 2, 1, 1, kNearest, nullptr);
    EXPECT_EQ(image, (std::vector<uint16_t>{7, 7, 11, 12}));
}

TEST(SliceExtractionTest, TrilinearColourKeepsNeighbourNextToBlack)
{
    cUncompressedVolume volume(cUncompressedVolume::kRGB, {2, 2, 2}, {}, {1, 1, 1});
    uint8_t const red[3] = {200, 0, 0};
    volume.setVoxelRel(1, 0, 0, red);
    uint8_t pixel[4] = {};
    volume.extractSlice(pixel, 4, {0.5f, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1, kTrilinear, nullptr);
    EXPECT_EQ(pixel[0], 200);
    EXPECT_EQ(pixel[3], 255);
    uint8_t rgb[3] = {};
    volume.extractSlice(rgb, 3, {0.5f, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1, kTrilinear, nullptr);
    EXPECT_EQ(rgb[0], 100); // 3 bytes: no black replacement

    cUncompressedVolume black(cUncompressedVolume::kRGB, {2, 2, 2}, {}, {1, 1, 1});
    uint8_t clear[4] = {1, 1, 1, 1};
    black.extractSlice(clear, 4, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1, kTrilinear, nullptr);
    EXPECT_EQ(clear[3], 0);
}

TEST(SliceExtractionTest, TrilinearLabelsInterpolateSigned)
{
    cUncompressedVolume volume = labels({2, 2, 2});
    int16_t value = 0;
    volume.extractSlice(&value, 2, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1, kTrilinear, nullptr);
    EXPECT_EQ(value, 56); // 1 + 0.5 + 5 + 50 truncated
}

TEST(SliceExtractionTest, MajorityTiePicksFirstSeen)
{
    // Nine samples along x: 4 x value 5, then 4 x value 9 and one 1; the sample
    // order is y outer, x inner.
    cUncompressedVolume volume(cUncompressedVolume::kUnsigned16, {3, 3, 1}, {}, {1, 1, 1});
    uint16_t const grid[9] = {5, 5, 5, 5, 9, 9, 9, 9, 1};
    for (uint32_t n = 0; n < 9; ++n)
        volume.setVoxelRel(n % 3, n / 3, 0, &grid[n]);
    uint16_t value = 0;
    volume.extractSlice(&value, 2, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1, kMajority, nullptr);
    EXPECT_EQ(value, 5);
}

TEST(SliceExtractionTest, AxisSlicesAlphaAndCentring)
{
    cUncompressedVolume volume(cUncompressedVolume::kRGB, {2, 1, 1}, {}, {1, 1, 1});
    uint8_t const blue[3] = {0, 0, 9};
    volume.setVoxelRel(1, 0, 0, blue);
    uint8_t const axes[2] = {0, 1};
    int8_t const steps[2] = {1, 1};
    std::vector<uint8_t> image(3 * 4, 0xEE);
    volume.extractAxisSlice(image.data(), 4, 3, 1, axes, steps, 0, 1, {0, 0, 0});
    EXPECT_EQ(image, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 9, 255, 0, 0, 0, 0}));
    EXPECT_EQ(messageOf(
                  [&] {
                      volume.extractAxisSlice(image.data(), 2, 3, 1, axes, steps, 0, 1, {0, 0, 0});
                  }),
              "Target image pixel size less than voxel size.");

    cUncompressedVolume line = labels({200, 1, 1});
    int8_t const down[2] = {-1, 1};
    std::vector<uint16_t> row(10);
    line.extractAxisSliceAt(row.data(), 2, 10, 1, axes, down, {100, 0, 0});
    EXPECT_EQ(row.front(), 105); // voxel 104 holds 105
    EXPECT_EQ(row.back(), 96);   // voxel 95
}

} // namespace
