/*
 * Checks channel reordering at three levels: single pixels through converters looked up by layout,
 * 16-bit packed pixels, and whole cImage objects. The pixel tests hand a converter an output, a
 * source and a fill value for alpha. The image tests go through cImageConversion::convert and
 * compare the bytes of the result. Unsupported pairs are expected to give a null converter or an
 * empty result, so callers must test what they get before using it.
 */
#include "imaging/cImageConversion.h"
#include "imaging/cPixelConversion.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zopImaging;

namespace
{

// Copies row bytes times height, so row padding would show up in the comparisons. The 3 by 2 RGB
// result below matches its 18 expected bytes only with rows of exactly 9. Widening before the
// multiplication keeps the product in size_t.
std::vector<unsigned char> bytesOf(cImage const& image)
{
    size_t const used = size_t{image.getRowBytes()} * image.getHeight();
    return {image.getConstData(), image.getConstData() + used};
}

} // namespace

TEST(PixelConversion, ConverterTableMatchesLayouts)
{
    // One source serves all the layouts. In the results, 4 appears only where source and target
    // both have alpha, and 9, the value passed in, where only the target has it.
    unsigned char const rgba[4] = {1, 2, 3, 4};
    struct sCase
    {
        ColorSpace mSource;
        ColorSpace mTarget;
        std::vector<unsigned char> mExpected;
    };
    std::vector<sCase> const cases = {
        {kColorSpaceRGB, kColorSpaceRGB, {1, 2, 3}},      {kColorSpaceRGB, kColorSpaceRGBA, {1, 2, 3, 9}},
        {kColorSpaceRGB, kColorSpaceBGR, {3, 2, 1}},      {kColorSpaceRGB, kColorSpaceBGRA, {3, 2, 1, 9}},
        {kColorSpaceRGBA, kColorSpaceRGB, {1, 2, 3}},     {kColorSpaceRGBA, kColorSpaceRGBA, {1, 2, 3, 4}},
        {kColorSpaceRGBA, kColorSpaceBGR, {3, 2, 1}},     {kColorSpaceRGBA, kColorSpaceBGRA, {3, 2, 1, 4}},
        {kColorSpaceBGR, kColorSpaceRGB, {3, 2, 1}},      {kColorSpaceBGR, kColorSpaceRGBA, {3, 2, 1, 9}},
        {kColorSpaceBGR, kColorSpaceBGRA, {1, 2, 3, 9}},  {kColorSpaceBGRA, kColorSpaceRGB, {3, 2, 1}},
        {kColorSpaceBGRA, kColorSpaceRGBA, {3, 2, 1, 4}}, {kColorSpaceBGRA, kColorSpaceBGR, {1, 2, 3}},
    };
    for (sCase const& c : cases)
    {
        auto converter = cPixelConversion::getConverter(c.mTarget, c.mSource);
        ASSERT_NE(converter, nullptr) << c.mSource << " -> " << c.mTarget;
        std::vector<unsigned char> out(c.mExpected.size(), 0);
        converter(out.data(), rgba, 9);
        EXPECT_EQ(out, c.mExpected) << c.mSource << " -> " << c.mTarget;
    }
    EXPECT_EQ(cPixelConversion::getConverter(kColorSpaceRGB, kColorSpaceG), nullptr);
    EXPECT_EQ(cPixelConversion::getConverter(kColorSpaceGA, kColorSpaceRGBA), nullptr);
    EXPECT_EQ(cPixelConversion::getFromRGBA16Converter(kColorSpaceG), nullptr);
    EXPECT_EQ(cPixelConversion::getToRGBA16Converter(kColorSpaceGA), nullptr);
}

TEST(PixelConversion, SixteenBitLayoutAndInPlaceSwap)
{
    unsigned char const white[3] = {255, 255, 255};
    uint16_t value = 0;
    cPixelConversion::convertRGBToRGB16(white, value);
    // Each channel keeps its top five bits, 255 >> 3 = 31, and the lowest bit of the word stays
    // clear, which gives 0xFFFE.
    EXPECT_EQ(value, 0xFFFE);
    unsigned char const bgr[3] = {0, 0, 255};
    cPixelConversion::getToRGBA16Converter(kColorSpaceBGRA)(bgr, value);
    EXPECT_EQ(value, 0xF800);

    unsigned char out[4] = {};
    // Widening is a plain shift: 31 << 3 is 248, so full white does not come back as 255.
    cPixelConversion::convertRGBA16ToRGB24(0xFFFF, out, 0);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 3), (std::vector<unsigned char>{248, 248, 248}));
    // The fourth byte is the 7 passed in, not a value taken from the packed word.
    cPixelConversion::convertRGBA16ToBGRA32(0xF800, out, 7);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 4), (std::vector<unsigned char>{0, 0, 248, 7}));

    unsigned char pixel[3] = {10, 20, 30};
    // Source and target are the same memory, so the first byte must be saved before it is
    // overwritten. A plain byte-by-byte copy would give 30, 20, 30.
    cPixelConversion::convertRGB24ToBGR24(pixel, pixel, 0);
    EXPECT_EQ(std::vector<unsigned char>(pixel, pixel + 3), (std::vector<unsigned char>{30, 20, 10}));
}

TEST(ImageConversion, ConvertsWholeImages)
{
    unsigned char const pixels[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                    13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    cImage const rgba({3, 2}, kColorSpaceRGBA, kComponentUInt8, pixels);

    auto rgb = cImageConversion::convert(kColorSpaceRGB, rgba);
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->getSize(), rgba.getSize());
    EXPECT_EQ(bytesOf(*rgb),
              (std::vector<unsigned char>{1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19, 21, 22, 23}));
    auto bgr = cImageConversion::convert(kColorSpaceBGR, rgba);
    EXPECT_EQ(bgr->getConstData()[0], 3);
    EXPECT_EQ(bgr->getConstData()[2], 1);

    // RGB has dropped the source's alpha, so the way back fills in 255 instead of restoring 4, 8,
    // 12 and so on.
    auto back = cImageConversion::convert(kColorSpaceRGBA, *rgb);
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(back->getConstData()[i * 4 + 3], 255);

    auto same = cImageConversion::convert(kColorSpaceRGBA, rgba);
    EXPECT_EQ(bytesOf(*same), bytesOf(rgba));
    // Asking for the layout an image already has succeeds even for grey, while going between grey
    // and colour gives an empty result.
    cImage const grey({2, 2}, kColorSpaceG, kComponentUInt8);
    EXPECT_TRUE(cImageConversion::convert(kColorSpaceG, grey));
    EXPECT_FALSE(cImageConversion::convert(kColorSpaceRGB, grey));
    EXPECT_FALSE(cImageConversion::convert(kColorSpaceG, rgba));
}

TEST(ImageConversion, SixteenBitSourceIsNarrowedNotMisread)
{
    // Each sample is reduced to its high byte, so 0x0100 becomes 0x01. Reading the buffer as bytes
    // would take halves of samples for channels.
    uint16_t const wide[] = {0xFF00, 0x8000, 0x0100, 0x1200, 0x3400, 0x5600};
    cImage const source({2, 1}, kColorSpaceRGB, kComponentUInt16, wide);
    auto bgra = cImageConversion::convert(kColorSpaceBGRA, source);
    ASSERT_TRUE(bgra);
    EXPECT_EQ(bytesOf(*bgra), (std::vector<unsigned char>{0x01, 0x80, 0xFF, 255, 0x56, 0x34, 0x12, 255}));
}
