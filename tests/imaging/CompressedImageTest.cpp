/*
 * Tests images stored as compressed blocks: their size arithmetic, the decoding of single pixels
 * and the refusal of pixel writes. Whole blocks enter through setData(), the one way these tests
 * fill such an image. A last test covers an image that holds further images under numeric keys.
 */
#include "imaging/cCompressedImage.h"
#include "imaging/cMultipleResolutionImage.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <array>

using namespace zopImaging;

TEST(CompressedImage, BlockArithmetic)
{
    struct sCase
    {
        int mType;
        cImage::Size mSize;
        uint32_t mRowBytes;
        uint32_t mDataSize;
    };
    // Sizes round up to whole blocks. Type 1 has 4 x 4 blocks of 8 bytes: 10 x 6 pixels need 3 x 2
    // blocks, so 24 bytes per row and 48 in all. The type 2 numbers fit 8 x 8 blocks of 16 bytes:
    // width 17 needs 3 blocks, so 48. An empty image still takes one block.
    for (sCase const& c : {sCase{1, {10, 6}, 24, 48}, sCase{1, {0, 0}, 8, 8}, sCase{2, {16, 16}, 32, 64},
                           sCase{2, {17, 1}, 48, 48}})
    {
        cCompressedImage image(c.mType);
        image.resize(c.mSize, kColorSpaceRGBA, kComponentUInt8, false);
        EXPECT_EQ(image.getRowBytes(), c.mRowBytes) << c.mSize.x << "x" << c.mSize.y;
        EXPECT_EQ(image.getDataSize(), c.mDataSize) << c.mSize.x << "x" << c.mSize.y;
    }
    EXPECT_EQ(messageOf([] { cCompressedImage(0); }), "Use cImage directly to create uncompressed images.");
}

TEST(CompressedImage, DecodesBC1Texels)
{
    cCompressedImage image(cCompressedImage::kBC1);
    image.resize({8, 4}, kColorSpaceRGBA, kComponentUInt8, false);
    // Block 0: red over blue, texel (1, 0) index 2, texel (2, 0) index 3.
    // Block 1: colour 0 <= colour 1, texel (1, 0) index 2, texel (2, 0) index 3.
    std::array<unsigned char, 16> const blocks = {0x00, 0xF8, 0x1F, 0x00, 0x38, 0, 0, 0,
                                                  0x1F, 0x00, 0x00, 0xF8, 0x38, 0, 0, 0};
    // Colours are 5-6-5 bits, low byte first: 00 F8 is 0xF800, pure red. Index byte 0x38 is binary
    // 00 11 10 00, read from the right as 0, 2, 3, 0 for texels 0 to 3.
    image.setData(blocks.data());
    struct sCase
    {
        unsigned mX, mY;
        std::array<unsigned char, 4> mPixel;
    };
    // Mixing happens on the 5-bit values before scaling by 8: two thirds of 31 is 20, so 160, and
    // one third is 10, so 80. In block 1 index 2 is the half, 15, so 120, and index 3 is
    // transparent black.
    for (sCase const& c :
         {sCase{0, 0, {248, 0, 0, 255}}, sCase{1, 0, {160, 0, 80, 255}}, sCase{2, 0, {80, 0, 160, 255}},
          sCase{0, 3, {248, 0, 0, 255}}, sCase{5, 0, {120, 0, 120, 255}}, sCase{6, 0, {0, 0, 0, 0}},
          sCase{4, 0, {0, 0, 248, 255}}})
    {
        std::array<unsigned char, 4> pixel{};
        EXPECT_TRUE(image.getPixel(c.mX, c.mY, pixel.data()));
        EXPECT_EQ(pixel, c.mPixel) << c.mX << "," << c.mY;
    }
    std::array<unsigned char, 4> outside{1, 1, 1, 1};
    EXPECT_FALSE(image.getPixel(8, 0, outside.data()));
    // A pixel outside the image is cleared as well as refused, so the 1s are gone.
    EXPECT_EQ(outside, (std::array<unsigned char, 4>{}));
}

TEST(CompressedImage, RefusesPixelWrites)
{
    cCompressedImage image(cCompressedImage::kBC1);
    image.resize({4, 4}, kColorSpaceRGBA, kComponentUInt8, false);
    unsigned char pixel[4] = {};
    // Same size and format as the target, so a mismatch can't be what causes the refusal.
    cImage const other({4, 4}, kColorSpaceRGBA, kComponentUInt8);
    std::string const refused = "Write not supported on compressed image.";
    EXPECT_EQ(messageOf([&] { image.fill(pixel); }), refused);
    EXPECT_EQ(messageOf([&] { image.setPixel(0, 0, pixel); }), refused);
    EXPECT_EQ(messageOf([&] { image.copyPixels(other, 255); }), refused);
    EXPECT_EQ(messageOf([&] { image.getWritableData(); }), refused);
}

TEST(MultipleResolutionImage, KeepsFirstImageUnderAKey)
{
    cMultipleResolutionImage image({2, 2}, kColorSpaceRGB, kComponentUInt8);
    auto first = std::make_shared<cImage>(cImage::Size{4, 4}, kColorSpaceRGB, kComponentUInt8);
    image.addImage(0, first);
    image.addImage(0, std::make_shared<cImage>(cImage::Size{8, 8}, kColorSpaceRGB, kComponentUInt8));
    EXPECT_EQ(image.getImage(0), first);
    EXPECT_EQ(image.getImage(1), nullptr);
    cMultipleResolutionImage const copy(image);
    // Shared pointers compare by address, so the copy refers to the same image and not to a
    // duplicate.
    EXPECT_EQ(copy.getImage(0), first);
}
