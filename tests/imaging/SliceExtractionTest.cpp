#include "imaging/cColor6BitBrickVolume.h"
#include "imaging/cUncompressedVolume.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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

// The trilinear colour sampling of one pixel over a plain array of RGB voxels:
// the eight corners (a corner outside reads as the first one), with four bytes
// the black corners take the last lit one and alpha is 0 when all are black,
// each channel blended and truncated. False, nothing written, when no corner
// lies inside.
bool referenceTrilinear(std::vector<uint8_t> const& rgb, Vector3u const& dims, Vector3f const& point,
                        uint8_t bytes, uint8_t* out)
{
    float const fi = std::floor(point.x), fj = std::floor(point.y), fk = std::floor(point.z);
    uint8_t corners[8][3] = {};
    bool inside[8] = {};
    bool any = false;
    for (int c = 0; c < 8; ++c)
    {
        int const i = int(fi) + (c & 1), j = int(fj) + ((c >> 1) & 1), k = int(fk) + (c >> 2);
        inside[c] = i >= 0 && j >= 0 && k >= 0 && i < int(dims.x) && j < int(dims.y) && k < int(dims.z);
        any = any || inside[c];
        if (inside[c])
            std::memcpy(corners[c], &rgb[(size_t(i) + dims.x * (size_t(j) + size_t(dims.y) * k)) * 3], 3);
    }
    if (!any)
        return false;
    for (int c = 1; c < 8; ++c)
        if (!inside[c])
            std::memcpy(corners[c], corners[0], 3);
    auto black = [&](int c) { return (corners[c][0] | corners[c][1] | corners[c][2]) == 0; };
    if (bytes == 4)
    {
        int lastLit = -1, blackCount = 0;
        for (int c = 0; c < 8; ++c)
            black(c) ? ++blackCount : lastLit = c;
        out[3] = blackCount == 8 ? 0 : 255;
        for (int c = 0; c < 8 && blackCount < 8; ++c)
            if (black(c))
                std::memcpy(corners[c], corners[lastLit], 3);
    }
    float const fx = point.x - fi, fy = point.y - fj, fz = point.z - fk;
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    for (int channel = 0; channel < 3; ++channel)
    {
        auto v = [&](int c) { return float(corners[c][channel]); };
        float const x00 = lerp(v(0), v(1), fx), x10 = lerp(v(2), v(3), fx);
        float const x01 = lerp(v(4), v(5), fx), x11 = lerp(v(6), v(7), fx);
        out[channel] = uint8_t(std::trunc(lerp(lerp(x00, x10, fy), lerp(x01, x11, fy), fz)));
    }
    return true;
}

// An oblique slice of a packed colour volume (uniform, many-coloured and empty
// bricks, blocks inside one brick and across brick borders, the volume's edges)
// gives what the same sampling over the voxels it holds gives, in four and in
// three bytes per pixel, at every pixel that touches the volume.
TEST(SliceExtractionTest, TrilinearColourBricksMatchThePlainArray)
{
    Vector3u const dims{37, 29, 21};
    std::vector<uint8_t> rgb(size_t(dims.x) * dims.y * dims.z * 3);
    size_t p = 0;
    for (uint32_t k = 0; k < dims.z; ++k)
        for (uint32_t j = 0; j < dims.y; ++j)
            for (uint32_t i = 0; i < dims.x; ++i, p += 3)
            {
                bool const inside = std::hypot(float(i) - 18, float(j) - 14) < 11;
                bool const uniform = i < 16 && j < 8;
                rgb[p] = inside ? uint8_t(uniform ? 90 : 40 + 7 * (i % 9)) : 0;
                rgb[p + 1] = inside ? uint8_t(uniform ? 30 : 20 + 11 * (j % 5)) : 0;
                rgb[p + 2] = inside ? uint8_t(uniform ? 60 : 10 + 13 * (k % 4)) : 0;
            }
    auto const volume = cColor6BitBrickVolume::create(dims, {}, {1, 1, 1}, rgb.data());
    p = 0;
    for (uint32_t k = 0; k < dims.z; ++k)
        for (uint32_t j = 0; j < dims.y; ++j)
            for (uint32_t i = 0; i < dims.x; ++i, p += 3)
                volume->getVoxelRel(i, j, k, rgb.data() + p);

    // Steps of few binary digits: the extractor's running sums are exact, so
    // the reference may place each pixel directly.
    Vector3f const origin{-1.25f, 0.1875f, -0.6875f}, xStep{0.625f, 0.0625f, 0.28125f},
        yStep{-0.0625f, 0.46875f, 0.125f};
    uint32_t const width = 70, height = 64;
    for (uint8_t bytes : {uint8_t(4), uint8_t(3)})
    {
        std::vector<uint8_t> image(size_t(width) * height * bytes);
        volume->extractSlice(image.data(), bytes, origin, xStep, yStep, width, 0, height, kTrilinear,
                             nullptr);
        int compared = 0, differing = 0;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                uint8_t expected[4] = {};
                uint8_t const* pixel = image.data() + (size_t(y) * width + x) * bytes;
                if (!referenceTrilinear(rgb, dims, origin + xStep * float(x) + yStep * float(y), bytes,
                                        expected))
                    continue;
                ++compared;
                differing += std::memcmp(pixel, expected, bytes) != 0;
            }
        EXPECT_EQ(differing, 0) << int(bytes) << " bytes per pixel";
        EXPECT_GT(compared, 1000);
    }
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
