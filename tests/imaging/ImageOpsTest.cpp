/*
 * Checks windowing, filling, filtering, colour conversion, resampling and area operations on
 * images of a few pixels, against answers worked out by hand or by a simple reference fill. Small
 * helpers build images from sample lists and read them back pixel by pixel, which keeps row
 * padding out of the comparisons. The rows they address are memory rows, so tests with bottom-up
 * images translate rows themselves. The fill tests use a text picture that serves both as a
 * cBinaryImage and, through two callbacks, as the context of floodFill. Refused input is checked
 * by its message.
 */
#include "imaging/cImageOps.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

using zopImaging::cImage;
using zopImaging::cImageOps;

namespace
{

using Bytes = std::vector<unsigned char>;

Bytes pixelOf(cImage const& image, unsigned x, unsigned y)
{
    Bytes pixel(image.getBytesPerPixel());
    image.getPixel(x, y, pixel.data());
    return pixel;
}

std::vector<uint16_t> pixel16(cImage const& image, unsigned x, unsigned y)
{
    std::vector<uint16_t> pixel(image.getChannelCount());
    image.getPixel(x, y, pixel.data());
    return pixel;
}

cImage greyImage(unsigned w, unsigned h, Bytes const& samples)
{
    cImage image({w, h}, zopImaging::kColorSpaceG, zopImaging::kComponentUInt8);
    for (unsigned y = 0; y < h; ++y)
        image.setPixels(0, y, w, 1, &samples[size_t{y} * w]);
    return image;
}

Bytes samplesOf(cImage const& image)
{
    Bytes samples;
    for (unsigned y = 0; y < image.getHeight(); ++y)
        for (unsigned x = 0; x < image.getWidth(); ++x)
        {
            auto const pixel = pixelOf(image, x, y);
            samples.insert(samples.end(), pixel.begin(), pixel.end());
        }
    return samples;
}

// A 16-bit grey image of the given signed samples in one row.
cImage row16(std::vector<int16_t> const& samples, int32_t rowOrder = cImage::kTopDown)
{
    // The signed values keep their bit patterns in an image typed as unsigned. applyWindow reads
    // them as signed, which the samples -5 and -300 rely on.
    cImage image(rowOrder, {static_cast<unsigned>(samples.size()), 1}, zopImaging::kColorSpaceG,
                 zopImaging::kComponentUInt16);
    image.setPixels(0, 0, static_cast<unsigned>(samples.size()), 1, samples.data());
    return image;
}

} // namespace

TEST(ImageOpsWindowTest, MapsSamplesThroughTheWindow)
{
    struct sCase
    {
        int16_t sample;
        Bytes expected;
    };
    // The window of width 50 around 100 runs from 75 to 125. Sample 76 gives 1 x 255 / 50 = 5.1
    // and 100 gives 127.5, cut down to 5 and 127; values beyond either end are clamped. The last
    // argument of applyWindow, -5, marks samples to be left transparent, while -300 is merely
    // below the window and so opaque black.
    std::vector<sCase> const cases = {{75, {0, 0, 0, 255}},        {76, {5, 5, 5, 255}},
                                      {100, {127, 127, 127, 255}}, {125, {255, 255, 255, 255}},
                                      {126, {255, 255, 255, 255}}, {-5, {0, 0, 0, 0}},
                                      {-300, {0, 0, 0, 255}}};
    std::vector<int16_t> samples;
    for (auto const& c : cases)
        samples.push_back(c.sample);
    cImage target({1, 1}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    cImageOps::applyWindow(row16(samples), target, 100, 50, -5);
    ASSERT_EQ(target.getWidth(), cases.size());
    for (unsigned x = 0; x < cases.size(); ++x)
        EXPECT_EQ(pixelOf(target, x, 0), cases[x].expected) << "sample " << cases[x].sample;
}

TEST(ImageOpsWindowTest, WritesWholePixelsOfSixteenBitAndGreyTargets)
{
    cImage wide({1, 1}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt16);
    cImageOps::applyWindow(row16({100, 200}), wide, 100, 50, -1);
    // The 8-bit result is widened by 257, so that 255 becomes exactly 65535; 127 becomes 32639.
    EXPECT_EQ(pixel16(wide, 0, 0), (std::vector<uint16_t>{127 * 257, 127 * 257, 127 * 257, 65535}));
    EXPECT_EQ(pixel16(wide, 1, 0), (std::vector<uint16_t>{65535, 65535, 65535, 65535}));

    cImage grey({1, 1}, zopImaging::kColorSpaceG, zopImaging::kComponentUInt8);
    cImageOps::applyWindow(row16({100, 200}), grey, 100, 50, -1);
    EXPECT_EQ(samplesOf(grey), (Bytes{127, 255}));
}

TEST(ImageOpsWindowTest, FollowsRowOrderAndCopiesColourSources)
{
    cImage source(cImage::kTopDown, {1, 2}, zopImaging::kColorSpaceG, zopImaging::kComponentUInt16);
    int16_t const samples[2] = {0, 200};
    source.setPixels(0, 0, 1, 2, samples);
    // The target takes the size of the source but keeps its own row order, so the picture's top
    // row has to be written to the last memory row.
    cImage target(cImage::kBottomUp, {1, 1}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    cImageOps::applyWindow(source, target, 100, 50, -1);
    // Memory row 1 of the bottom-up target is the picture's top row.
    EXPECT_EQ(pixelOf(target, 0, 1), (Bytes{0, 0, 0, 255}));
    EXPECT_EQ(pixelOf(target, 0, 0), (Bytes{255, 255, 255, 255}));

    unsigned char const rgb[4] = {10, 20, 30}; // rows are padded to 4 bytes
    cImage colour({1, 1}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8, rgb);
    cImageOps::applyWindow(colour, target, 100, 50, -1);
    EXPECT_EQ(pixelOf(target, 0, 0), (Bytes{10, 20, 30, 255}));
}

namespace
{

// A binary picture from text rows: '#' set, '.' clear; outside reads as set.
class cTextBinaryImage : public zopImaging::cBinaryImage
{
public:
    explicit cTextBinaryImage(std::vector<std::string> rows) : mRows(std::move(rows)) {}

    // The row test comes first, so mRows[y] is read only when it exists. Reading as set outside is
    // what stops fillContour at the edges, as it is given no size. Cells filled with 'o' count as
    // set as well.
    bool isSet(uint32_t x, uint32_t y) const override
    {
        return y >= mRows.size() || x >= mRows[y].size() || mRows[y][x] != '.';
    }
    void set(uint32_t x, uint32_t y) override { mRows[y][x] = '#'; }
    bool isFilled(uint32_t x, uint32_t y) const { return isSet(x, y); }
    // A failed assertion returns from this function, so the cell is then left alone. It demands
    // that floodFill fill each pixel at most once, and none that was set from the start.
    void fill(uint32_t x, uint32_t y)
    {
        ASSERT_FALSE(isSet(x, y)) << "filled twice at " << x << ", " << y;
        mRows[y][x] = 'o';
    }

    std::vector<std::string> mRows;
};

bool isFilledCallback(void* context, uint32_t x, uint32_t y)
{
    return static_cast<cTextBinaryImage*>(context)->isFilled(x, y);
}

void fillCallback(void* context, uint32_t x, uint32_t y)
{
    static_cast<cTextBinaryImage*>(context)->fill(x, y);
}

// The reference answer: a plain breadth-first 4-connected fill.
std::vector<std::string> referenceFill(std::vector<std::string> rows, unsigned x, unsigned y)
{
    // Cells may be queued several times, but only a clear cell passes the test, is marked and adds
    // its neighbours, so the loop ends. Going left from 0 wraps to the largest unsigned value,
    // which the bounds test turns away.
    std::deque<std::pair<unsigned, unsigned>> open{{x, y}};
    while (!open.empty())
    {
        auto [px, py] = open.front();
        open.pop_front();
        if (py >= rows.size() || px >= rows[py].size() || rows[py][px] != '.')
            continue;
        rows[py][px] = 'o';
        open.insert(open.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
    }
    return rows;
}

// 12 x 7 cells whose clear ones form a single 4-connected region with branches and dead ends, so a
// fill from any clear seed must double back to reach them all.
std::vector<std::string> const kMaze = {
    "...#......#.", ".#.#.####.#.", ".#...#..#...", ".#####.##.##",
    "...#...#....", "##.#.###.#..", "...#.....#.#",
};

} // namespace

TEST(ImageOpsFillTest, FillContourFillsTheInsideOfAnOutline)
{
    cTextBinaryImage image({"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"});
    cImageOps::fillContour(image, {2, 2});
    EXPECT_EQ(image.mRows,
              (std::vector<std::string>{"......", ".####.", ".####.", ".####.", ".####.", "......"}));
    // This seed lies on the outline itself, so nothing may be filled and the area around the
    // figure stays clear.
    cImageOps::fillContour(image, {1, 1});
    EXPECT_EQ(image.mRows[0], "......");
}

TEST(ImageOpsFillTest, FillContourReachesEveryConnectedPixel)
{
    cTextBinaryImage image(kMaze);
    cImageOps::fillContour(image, {4, 4});
    auto expected = referenceFill(kMaze, 4, 4);
    for (auto& row : expected)
        std::replace(row.begin(), row.end(), 'o', '#');
    EXPECT_EQ(image.mRows, expected);
}

TEST(ImageOpsFillTest, FloodFillMatchesABreadthFirstFill)
{
    for (auto [x, y] : {std::pair{4u, 4u}, {0u, 0u}, {11u, 0u}, {10u, 6u}})
    {
        cTextBinaryImage image(kMaze);
        cImageOps::floodFill({12, 7}, isFilledCallback, fillCallback, &image, {x, y}, false);
        EXPECT_EQ(image.mRows, referenceFill(kMaze, x, y)) << "seed " << x << ", " << y;
    }
}

TEST(ImageOpsFillTest, FloodFillIgnoresFilledOrOutsideSeedsAndRefusesDiagonalBridges)
{
    cTextBinaryImage image(kMaze);
    // The first seed is a '#' cell and the second has x equal to the width.
    cImageOps::floodFill({12, 7}, isFilledCallback, fillCallback, &image, {3, 0}, false);
    cImageOps::floodFill({12, 7}, isFilledCallback, fillCallback, &image, {12, 0}, false);
    EXPECT_EQ(image.mRows, kMaze);
    EXPECT_EQ(messageOf(
                  [&] {
                      cImageOps::floodFill({12, 7}, isFilledCallback, fillCallback, &image, {0, 0}, true);
                  }),
              "allowDiagonalBridge not tested.");
}

TEST(ImageOpsFilterTest, MedianChangesOnlySamplesWithAWholeWindow)
{
    cImage image = greyImage(3, 3, {9, 1, 8, 2, 200, 7, 3, 6, 5});
    // Sorted, the nine samples are 1 2 3 5 6 7 8 9 200, so the centre becomes 6. The pair {1, row
    // bytes} gives the steps from sample to sample and from row to row.
    cImageOps::medianFilter(image.getData(), image.getSize(), {1, image.getRowBytes()}, 1);
    EXPECT_EQ(samplesOf(image), (Bytes{9, 1, 8, 2, 6, 7, 3, 6, 5}));

    // Results already written never feed later windows.
    cImage stripes = greyImage(5, 4, {0, 0, 0, 0, 0, 0, 0, 90, 90, 0, 0, 90, 90, 90, 0, 0, 0, 0, 0, 0});
    // Sample (2, 2) has five 90s among its nine and stays 90. Had the already filtered zeros at
    // (3, 1) and (1, 2) been read, only three would remain and it would become 0.
    cImageOps::medianFilter(stripes.getData(), stripes.getSize(), {1, stripes.getRowBytes()}, 1);
    EXPECT_EQ(samplesOf(stripes), (Bytes{0, 0, 0, 0, 0, 0, 0, 90, 0, 0, 0, 0, 90, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ImageOpsFilterTest, MedianFiltersWorkPerChannelAndRefuseSixteenBit)
{
    cImage image({3, 3}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    unsigned char const plain[4] = {10, 20, 30, 40};
    image.fill(plain);
    unsigned char const noisy[4] = {250, 250, 250, 250};
    image.setPixel(1, 1, noisy);
    cImage rgb(image);
    // The three numbers are radii for red, green and blue: the 0 leaves green at 250, and alpha is
    // not filtered at all.
    cImageOps::medianFilterRGB(rgb, 1, 0, 1);
    EXPECT_EQ(pixelOf(rgb, 1, 1), (Bytes{10, 250, 30, 250}));
    cImageOps::medianFilterAll(image, 1);
    EXPECT_EQ(pixelOf(image, 1, 1), (Bytes{10, 20, 30, 40}));

    cImage wide({3, 3}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt16);
    EXPECT_EQ(messageOf([&] { cImageOps::medianFilterAll(wide, 1); }),
              "Operation needs 8-bit components and at least 1 channel(s).");
}

TEST(ImageOpsFilterTest, GaussianKernel)
{
    uint32_t values[5] = {};
    // The weights follow a normal curve with sigma 2 / 3, the centre index over the last argument,
    // scaled by 32768 and cut to whole numbers: 0.5984 x 32768 gives 19608. They are not
    // normalised and add up to 32774.
    cImageOps::makeGaussianKernel(values, 5, 2, 3.0f);
    EXPECT_EQ(std::vector<uint32_t>(values, values + 5),
              (std::vector<uint32_t>{217, 6366, 19608, 6366, 217}));
    uint32_t single = 0;
    // A centre of 0 would make sigma 0, so the single tap gets the full weight of 32768 instead.
    cImageOps::makeGaussianKernel(&single, 1, 0, 3.0f);
    EXPECT_EQ(single, 32768u);
    EXPECT_EQ(messageOf([&] { cImageOps::makeGaussianKernel(values, 5, 6, 3.0f); }),
              "Center index of kernel invalid.");
}

TEST(ImageOpsFilterTest, GaussianBlurSpreadsAnImpulseAndKeepsFlatPlanes)
{
    Bytes impulse(7 * 3, 0);
    impulse[7 + 3] = 200;
    cImage rows = greyImage(7, 3, impulse);
    // A radius of 1 leaves this row unchanged, just as 0 would; the spread shows only with the
    // radius of 2 below.
    cImageOps::gaussianBlur(rows.getData(), rows.getSize(), {1, rows.getRowBytes()}, 1, 0);
    EXPECT_EQ(samplesOf(rows), impulse);
    cImageOps::gaussianBlur(rows.getData(), rows.getSize(), {1, rows.getRowBytes()}, 2, 0);
    Bytes const blurred = samplesOf(rows);
    // The impulse of 200 is spread with the five weights of the kernel test: 200 x 19608 / 32768 =
    // 119.7, then 38.9 and 1.3 outwards, each rounded to the nearest.
    EXPECT_EQ(Bytes(blurred.begin() + 7, blurred.begin() + 14), (Bytes{0, 1, 39, 120, 39, 1, 0}));
    EXPECT_EQ(Bytes(blurred.begin(), blurred.begin() + 7), Bytes(7, 0));

    cImage flat = greyImage(3, 6, Bytes(18, 77));
    // A horizontal radius of 3 reaches past a width of 3 at every sample, so taps beyond the edge
    // must not darken a flat plane.
    cImageOps::gaussianBlur(flat.getData(), flat.getSize(), {1, flat.getRowBytes()}, 3, 1);
    EXPECT_EQ(samplesOf(flat), Bytes(18, 77));
}

TEST(ImageOpsFilterTest, BlendSlicesWeighsPlanesAroundTheCentre)
{
    Bytes const a(4, 0), b(4, 100), c(4, 0);
    unsigned char const* planes[3] = {a.data(), b.data(), c.data()};
    Bytes out(4, 0);
    // With weights formed as in the kernel test, 39217 in the middle and 435 on each side, their
    // sum has to be divided out: 100 x 39217 / 40087 = 97.8, cut to 97.
    cImageOps::blendSlices(planes, 1, out.data(), {2, 2}, {1, 2});
    // Weights of 3 taps around 1 with sigma 1/3: the outer ones vanish.
    EXPECT_EQ(out, Bytes(4, 97));
}

TEST(ImageOpsColourTest, HSVModes)
{
    struct sCase
    {
        std::array<unsigned char, 3> rgb;
        Bytes hsv;
    };
    // Hue maps the 360 degree circle to 0 to 255, so green at 120 degrees is 85 and blue at 240 is
    // 170. {255, 0, 6} lies at 358.6 degrees, hence 254. {100, 50, 50} has a saturation of 50 /
    // 100 x 255 = 127.5, rounded to 128.
    std::vector<sCase> const cases = {{{255, 0, 0}, {0, 255, 255}},   {{0, 255, 0}, {85, 255, 255}},
                                      {{0, 0, 255}, {170, 255, 255}}, {{80, 80, 80}, {0, 0, 80}},
                                      {{255, 0, 6}, {254, 255, 255}}, {{100, 50, 50}, {0, 128, 100}}};
    cImage source({static_cast<unsigned>(cases.size()), 1}, zopImaging::kColorSpaceRGB,
                  zopImaging::kComponentUInt8);
    for (unsigned x = 0; x < cases.size(); ++x)
        source.setPixel(x, 0, cases[x].rgb.data());
    cImage target;
    cImageOps::toHSV(source, target, 1);
    for (unsigned x = 0; x < cases.size(); ++x)
        EXPECT_EQ(pixelOf(target, x, 0), cases[x].hsv) << "case " << x;
    // Mode 3 writes the saturation into all three channels, and mode 0 further down copies the
    // source.
    cImageOps::toHSV(source, target, 3);
    EXPECT_EQ(pixelOf(target, 5, 0), (Bytes{128, 128, 128}));
    cImageOps::toHSV(source, target, 0);
    EXPECT_EQ(samplesOf(target), samplesOf(source));

    // BGRA keeps its channel order for reading and its alpha.
    unsigned char const bgra[4] = {255, 0, 0, 77};
    cImage blue({1, 1}, zopImaging::kColorSpaceBGRA, zopImaging::kComponentUInt8, bgra);
    cImageOps::toHSV(blue, target, 1);
    EXPECT_EQ(pixelOf(target, 0, 0), (Bytes{170, 255, 255, 77}));
}

TEST(ImageOpsColourTest, HueMedianIsCircular)
{
    // Reds just below and above the wrap around a cyan centre: a plain median
    // of the hue would land half way round the circle.
    std::array<unsigned char, 3> const low = {255, 6, 0}, high = {255, 0, 6}, cyan = {0, 255, 255};
    cImage image({3, 3}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
    for (unsigned i = 0; i < 9; ++i)
        image.setPixel(i % 3, i / 3, (i % 2 ? low : high).data());
    image.setPixel(1, 1, cyan.data());
    cImageOps::hueMedianFilter(image, 1);
    auto const centre = pixelOf(image, 1, 1);
    EXPECT_EQ(centre[0], 255);
    // Both reds are valid medians: one has its 6 in green, the other in blue, so only the sum is
    // fixed.
    EXPECT_EQ(centre[1] + centre[2], 6);
    EXPECT_EQ(pixelOf(image, 0, 0), Bytes(high.begin(), high.end()));
}

TEST(ImageOpsResampleTest, ResamplesRowsBetweenChannelCounts)
{
    unsigned char const rgba[16] = {200, 100, 50, 255, 200, 100, 50, 128, 0, 0, 0, 0, 10, 20, 30, 255};
    cImage source({2, 2}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8, rgba);
    cImage same({2, 2}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    // Ten rows are asked for, but the count is limited to the two there are, and that is what is
    // returned.
    EXPECT_EQ(cImageOps::resampleRows(source, same, 0, 10), 2u);
    EXPECT_EQ(samplesOf(same), Bytes(rgba, rgba + 16));

    cImage rgb({2, 2}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
    EXPECT_EQ(cImageOps::resampleRows(source, rgb, 0, 1), 1u);
    // Going from RGBA to RGB multiplies the colours by alpha: 200 x 128 / 255 = 100.4, stored as
    // 100. The second row is not part of the call and keeps its zeros.
    EXPECT_EQ(samplesOf(rgb), (Bytes{200, 100, 50, 100, 50, 25, 0, 0, 0, 0, 0, 0}));

    cImage opaque({2, 1}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    unsigned char const grey[8] = {40, 40, 40, 40, 40, 40}; // a padded row
    cImageOps::resampleRows(cImage({2, 1}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8, grey),
                            opaque, 0, 1);
    EXPECT_EQ(samplesOf(opaque), (Bytes{40, 40, 40, 255, 40, 40, 40, 255}));
}

TEST(ImageOpsAreaTest, MaskFillBlacksOutColourWithinEveryPixel)
{
    cImage mask = greyImage(2, 2, {1, 0, 1, 0});
    cImage image({2, 2}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt16);
    uint16_t const white[4] = {65535, 65535, 65535, 65535};
    image.fill(white);
    // Resets the record of changes, so that the fill of the whole image does not hide which area
    // maskFill touched.
    image.getModifiedRect(true);
    cImageOps::maskFill(mask, image);
    EXPECT_EQ(pixel16(image, 1, 1), (std::vector<uint16_t>{0, 0, 0, 65535}));
    EXPECT_EQ(pixel16(image, 0, 1), (std::vector<uint16_t>{65535, 65535, 65535, 65535}));
    // Left, top, right and bottom, the last two exclusive: column 1 in rows 0 and 1, where the
    // mask is 0.
    EXPECT_EQ(image.getModifiedRect(false), (cImage::sRectangle{1, 0, 2, 2}));

    // A grey image loses only its one sample, even at the last pixel.
    cImage grey = greyImage(2, 2, {5, 6, 7, 8});
    cImageOps::maskFill(mask, grey);
    EXPECT_EQ(samplesOf(grey), (Bytes{5, 0, 7, 0}));

    EXPECT_EQ(messageOf([&] { cImageOps::maskFill(greyImage(1, 1, {0}), image); }),
              "Image dimensions must match.");
    cImage rgbMask({2, 2}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
    EXPECT_EQ(messageOf([&] { cImageOps::maskFill(rgbMask, grey); }),
              "Mask image must have single channel and color images must have at least 3 channels.");
}

TEST(ImageOpsAreaTest, FillOutsideWritesTheValueIntoTheLastBytesOfEveryOuterPixel)
{
    struct sCase
    {
        zopImaging::ColorSpace space;
        zopImaging::ComponentType type;
        Bytes value;
        Bytes outer;
    };
    std::vector<sCase> const cases = {
        {zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8, {9}, {1, 1, 1, 9}},
        {zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8, {9, 8, 7, 6}, {9, 8, 7, 6}},
        {zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8, {9, 8, 7}, {9, 8, 7}},
        {zopImaging::kColorSpaceG, zopImaging::kComponentUInt8, {9}, {9}},
        {zopImaging::kColorSpaceG, zopImaging::kComponentUInt16, {9, 8}, {9, 8}},
        {zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt16, {9, 8}, {1, 1, 1, 1, 1, 1, 9, 8}},
    };
    for (auto const& c : cases)
    {
        cImage image({3, 3}, c.space, c.type);
        std::memset(image.getData(), 1, image.getDataSize());
        Bytes const inner = pixelOf(image, 1, 1);
        // The four numbers are the least x and y and the greatest x and y of the interior, both
        // ends included, so 1, 1, 1, 1 keeps the one middle pixel.
        cImageOps::fillOutside(image, 1, 1, 1, 1, c.value.data(), static_cast<unsigned>(c.value.size()));
        for (unsigned i = 0; i < 9; ++i)
            EXPECT_EQ(pixelOf(image, i % 3, i / 3), i == 4 ? inner : c.outer)
                << "space " << c.space << " value size " << c.value.size() << " pixel " << i;
    }
}

TEST(ImageOpsAreaTest, FillOutsideBoundsAndValueSize)
{
    cImage image({3, 3}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
    EXPECT_EQ(messageOf([&] { cImageOps::fillOutside(image, 0, 0, 1, 1, uint32_t{1}); }),
              "Mask value size must not exceed image pixel size.");
    EXPECT_EQ(messageOf([&] { cImageOps::fillOutside(image, 0, 0, 3, 1, uint8_t{1}); }),
              "Interior bounds must be contained by image.");
    EXPECT_EQ(messageOf([&] { cImageOps::fillOutside(image, -1, 0, 1, 1, uint8_t{1}); }),
              "Interior bounds must be contained by image.");
    // The least x of 2 lies beyond the greatest x of 1. Such an empty interior changes nothing; it
    // does not fill the whole image.
    cImageOps::fillOutside(image, 2, 0, 1, 1, uint8_t{1});
    EXPECT_EQ(samplesOf(image), Bytes(27, 0));
    cImageOps::fillOutside(image, 0, 0, 2, 1, std::array<uint8_t, 3>{4, 5, 6});
    EXPECT_EQ(pixelOf(image, 2, 2), (Bytes{4, 5, 6}));
    EXPECT_EQ(pixelOf(image, 2, 1), (Bytes{0, 0, 0}));
}

TEST(ImageOpsAreaTest, ShiftMovesThePictureTheSameWayInBothRowOrders)
{
    for (int32_t order : {cImage::kTopDown, cImage::kBottomUp})
    {
        cImage image(order, {3, 3}, zopImaging::kColorSpaceG, zopImaging::kComponentUInt8);
        for (unsigned i = 0; i < 9; ++i)
        {
            unsigned char const value = static_cast<unsigned char>(10 + i);
            // The nine values form the same picture in both orders: the bottom-up image keeps
            // picture row 0 in memory row 2.
            image.setPixel(i % 3, order == cImage::kTopDown ? i / 3 : 2 - i / 3, &value);
        }
        cImageOps::shift(image, 1, 1, uint8_t{0});
        Bytes picture;
        for (unsigned y = 0; y < 3; ++y)
            for (unsigned x = 0; x < 3; ++x)
                picture.push_back(pixelOf(image, x, order == cImage::kTopDown ? y : 2 - y)[0]);
        EXPECT_EQ(picture, (Bytes{0, 0, 0, 0, 10, 11, 0, 13, 14})) << "row order " << order;
    }
}

TEST(ImageOpsAreaTest, ShiftFillsUncoveredPixelsOnlyWithAValue)
{
    cImage image = greyImage(3, 1, {1, 2, 3});
    cImageOps::shift(image, -1, 0, nullptr, 0);
    EXPECT_EQ(samplesOf(image), (Bytes{2, 3, 3}));
    cImage rgba({2, 1}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    // A shift of 5 exceeds the width of 2, so both pixels are uncovered. The one-byte value lands
    // in the last byte of each, which is alpha.
    cImageOps::shift(rgba, 5, 0, uint8_t{255});
    EXPECT_EQ(samplesOf(rgba), (Bytes{0, 0, 0, 255, 0, 0, 0, 255}));
    // With the whole picture shifted out and no value given, the image is cleared to zeros, alpha
    // included, unlike the partly shifted one above, whose uncovered pixel keeps its old 3.
    cImageOps::shift(rgba, 0, 2, nullptr, 0);
    EXPECT_EQ(samplesOf(rgba), Bytes(8, 0));
    EXPECT_EQ(messageOf([&] { cImageOps::shift(image, 1, 0, uint16_t{1}); }),
              "Mask value size must not exceed image pixel size.");
}

TEST(ImageOpsAreaTest, CopyOverlapAndRawFill)
{
    cImage target = greyImage(4, 3, Bytes(12, 0));
    cImage source(cImage::kBottomUp, {3, 2}, zopImaging::kColorSpaceG, zopImaging::kComponentUInt8);
    unsigned char const rows[6] = {4, 5, 6, 1, 2, 3}; // bottom row first
    source.setPixels(0, 0, 3, 2, rows);
    // From source corner {0, 0} to target corner {2, 1}, the 5 x 5 asked for is cut to the 2 x 2
    // that fits the target. Rows are matched as seen, so the source's top row 1 2 3 lands above 4
    // 5 6.
    cImageOps::copyOverlap(target, source, {0, 0}, {2, 1}, {5, 5});
    EXPECT_EQ(samplesOf(target), (Bytes{0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 4, 5}));
    cImageOps::copyOverlap(target, source, {10, 0}, {0, 0}, {5, 5});
    cImage rgb({1, 1}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
    EXPECT_EQ(messageOf(
                  [&] {
                      cImageOps::copyOverlap(target, rgb, {0, 0}, {0, 0}, {1, 1});
                  }),
              "Image pixel layouts must match.");

    Bytes raw(3 * 2 * 2, 0);
    uint16_t const value = 0x0102;
    // The rectangle starts at byte (1 x 3 + 1) x 2 = 8 and is cut to two pixels of one row. The
    // expected 2, 1 is 0x0102 as a little-endian machine stores it.
    cImageOps::fillRectRaw(raw.data(), {3, 2}, 1, 1, 5, 5, &value, 2);
    EXPECT_EQ(raw, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 2, 1}));
}
