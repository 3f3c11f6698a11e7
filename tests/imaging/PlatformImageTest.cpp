/*
 * Checks the path from cImage to a native bitmap and back, and the bitmap that cMacCGImage caches.
 * The bottom-up BGRA and 16-bit grey sources both come out as eight-bit RGBA. Bitmap pointers are
 * compared for identity, which tells a reused bitmap from a rebuilt one.
 */
#include "imaging/cMacCGImage.h"
#include "imaging/cNativeImage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zopImaging;

TEST(PlatformImage, BitmapsAreRgbTopFirstAndSourceUnchanged)
{
    unsigned char const bgra[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Bottom-up storage makes 5, 6, 7, 8 the upper row, so the bitmap starts with 7, 6, 5, 8.
    cImage bottomUp(cImage::kBottomUp, {1, 2}, kColorSpaceBGRA, kComponentUInt8);
    std::copy(bgra, bgra + 8, bottomUp.getData());
    auto bitmap = cMacCGImage::createCGImage(bottomUp);
    EXPECT_EQ(bitmap->mChannels, 4u);
    EXPECT_EQ(bitmap->mPixels, (std::vector<uint8_t>{7, 6, 5, 8, 3, 2, 1, 4}));
    EXPECT_EQ(bottomUp.getConstData()[0], 1);
    EXPECT_TRUE(bottomUp.isBottomUp());

    uint16_t const grey16[] = {0x1200, 0xAB00};
    cImage const grey({1, 1}, kColorSpaceGA, kComponentUInt16, grey16);
    EXPECT_EQ(cMacCGImage::createCGImage(grey)->mPixels, (std::vector<uint8_t>{0x12, 0x12, 0x12, 0xAB}));

    auto back = cMacCGImage::fromCGImage(bitmap);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getColorSpace(), kColorSpaceRGBA);
    EXPECT_EQ(back->getRowOrder(), cImage::kTopDown);
    EXPECT_FALSE(cMacCGImage::fromNSImage(nullptr));

    cNativeImage const native(bitmap);
    EXPECT_EQ(native.getNativeImage(), bitmap);
    EXPECT_EQ(native.getWidth(), 0u);
}

TEST(PlatformImage, CachedBitmapIsDroppedWhenPixelsChange)
{
    cMacCGImage image({2, 2}, kColorSpaceRGB);
    auto first = image.getCGImage();
    EXPECT_EQ(image.getCGImage(), first);
    unsigned char const red[3] = {255, 0, 0};
    image.setPixel(1, 1, red);
    // Clearing the modified flag must not bring the stale bitmap back, so the cache cannot rely on
    // that flag alone.
    image.setModified(false);
    auto second = image.getCGImage();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->mPixels[9], 255);
}
