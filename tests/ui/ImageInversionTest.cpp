/*
 * Checks that colour inversion works byte by byte in place on a described pixel layout, and that
 * the image variant works on a copy. The table covers the positions alpha can take, padding at the
 * row ends, fully clear pixels and a layout that does not fit its rows.
 */
#include "ui/ImageInversion.h"
#include "imaging/cImage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zopUI;

// The stop image's inversion reads each pixel at its place in a padded row
// and keeps the alpha wherever the layout has it.
TEST(ImageInversion, ColoursInvertAlphaAndPaddingStay)
{
    struct sCase
    {
        char const* mName;
        // In order: width, height, bytes per row, bytes per pixel and the index of the alpha byte,
        // with -1 for none.
        sPixelLayout mLayout;
        std::vector<uint8_t> mPixels;
        std::vector<uint8_t> mExpected;
    };
    // Not zero, so that an inverted padding byte would show up as 0x55.
    constexpr uint8_t kPad = 0xAA;
    for (sCase const& test : {
             sCase{"RGBA in a padded row, the second pixel clear",
                   {2, 1, 12, 4, 3},
                   {10, 20, 30, 255, 10, 20, 30, 0, kPad, kPad, kPad, kPad},
                   {245, 235, 225, 255, 10, 20, 30, 0, kPad, kPad, kPad, kPad}},
             sCase{"two padded rows",
                   {1, 2, 6, 4, 3},
                   {0, 0, 0, 9, kPad, kPad, 255, 255, 255, 9, kPad, kPad},
                   {255, 255, 255, 9, kPad, kPad, 0, 0, 0, 9, kPad, kPad}},
             sCase{"grey with alpha second", {2, 1, 4, 2, 1}, {100, 128, 100, 0}, {155, 128, 100, 0}},
             sCase{"alpha first", {1, 1, 4, 4, 0}, {255, 1, 2, 3}, {255, 254, 253, 252}},
             sCase{"RGB without alpha", {1, 1, 3, 3, -1}, {0, 255, 1}, {255, 0, 254}},
             sCase{"rows too short for their pixels", {2, 1, 4, 4, 3}, {1, 2, 3, 4}, {1, 2, 3, 4}},
         })
    {
        // Pixels with alpha 0 keep their colours, while an alpha of 9 is enough to invert. In the
        // last case two pixels of 4 bytes need 8 but the row has 4, so nothing is touched.
        std::vector<uint8_t> pixels = test.mPixels;
        invertColours(pixels.data(), test.mLayout);
        EXPECT_EQ(pixels, test.mExpected) << test.mName;
    }
}

TEST(ImageInversion, AnImageCopyIsInvertedAndTheSourceKept)
{
    std::vector<uint8_t> const bgra{0, 0, 255, 255, 7, 7, 7, 0};
    zopImaging::cImage const source({2, 1}, zopImaging::kColorSpaceBGRA, zopImaging::kComponentUInt8,
                                    bgra.data());
    auto const inverted = invertedImage(source);
    // Opaque red in BGRA order, 0 0 255, becomes cyan, 255 255 0; the clear second pixel stays as
    // it is.
    std::vector<uint8_t> const expected{255, 255, 0, 255, 7, 7, 7, 0};
    EXPECT_EQ(std::vector<uint8_t>(inverted->getConstData(), inverted->getConstData() + 8), expected);
    EXPECT_EQ(std::vector<uint8_t>(source.getConstData(), source.getConstData() + 8), bgra);

    zopImaging::cImage const wide({1, 1}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt16);
    auto const unchanged = invertedImage(wide);
    EXPECT_EQ(unchanged->getConstData()[0], 0) << "16-bit images are not inverted";
}
