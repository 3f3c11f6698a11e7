#include "platform/graphics2d/ImageCodecs.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform::graphics2d;

namespace
{

sBitmap gradient(unsigned width, unsigned height, unsigned channels)
{
    sBitmap bitmap{width, height, channels, {}};
    bitmap.mPixels.resize(bitmap.getRowBytes() * height);
    for (size_t i = 0; i < bitmap.mPixels.size(); ++i)
        bitmap.mPixels[i] = static_cast<uint8_t>((i * 7) % 256);
    return bitmap;
}

} // namespace

TEST(ImageCodecs, PngKeepsStraightAlphaAndColourDepth)
{
    sBitmap const source = gradient(5, 3, 4);
    auto bytes = encodePng(source);
    ASSERT_TRUE(bytes);
    auto decoded = decodeImage(bytes->data(), bytes->size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->mWidth, 5u);
    EXPECT_EQ(decoded->mHeight, 3u);
    EXPECT_EQ(decoded->mChannels, 4u);
    EXPECT_EQ(decoded->mPixels, source.mPixels);

    auto opaque = encodePng(gradient(4, 2, 3));
    ASSERT_TRUE(opaque);
    EXPECT_EQ(decodeImage(opaque->data(), opaque->size())->mChannels, 3u);
}

TEST(ImageCodecs, GreyPngDecodesToRgb)
{
    sBitmap const grey = gradient(3, 3, 1);
    auto bytes = encodePng(grey);
    ASSERT_TRUE(bytes);
    auto decoded = decodeImage(bytes->data(), bytes->size());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->mChannels, 3u);
    for (size_t i = 0; i < grey.mPixels.size(); ++i)
        EXPECT_EQ(decoded->mPixels[i * 3 + 1], grey.mPixels[i]);
}

TEST(ImageCodecs, JpegRoundTripIsClose)
{
    sBitmap flat{16, 8, 4, {}};
    flat.mPixels.assign(flat.getRowBytes() * flat.mHeight, 0);
    for (size_t i = 0; i < flat.mPixels.size(); i += 4)
    {
        flat.mPixels[i] = 200;
        flat.mPixels[i + 1] = 60;
        flat.mPixels[i + 2] = 30;
        flat.mPixels[i + 3] = 10;
    }
    auto bytes = encodeJpeg(flat, 95);
    ASSERT_TRUE(bytes);
    auto decoded = decodeImage(bytes->data(), bytes->size());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->mChannels, 3u);
    ASSERT_EQ(decoded->mPixels.size(), 16u * 8u * 3u);
    for (size_t i = 0; i < decoded->mPixels.size(); i += 3)
    {
        EXPECT_NEAR(decoded->mPixels[i], 200, 4);
        EXPECT_NEAR(decoded->mPixels[i + 1], 60, 4);
        EXPECT_NEAR(decoded->mPixels[i + 2], 30, 4);
    }
}

TEST(ImageCodecs, DamagedOrForeignBytesGiveNothing)
{
    auto png = *encodePng(gradient(8, 8, 3));
    auto jpeg = *encodeJpeg(gradient(8, 8, 3));
    std::vector<uint8_t> const junk{'G', 'I', 'F', '8', '9', 'a'};
    EXPECT_FALSE(decodeImage(junk.data(), junk.size()));
    EXPECT_FALSE(decodeImage(nullptr, 0));
    EXPECT_FALSE(decodeImage(png.data(), png.size() / 2));
    EXPECT_FALSE(decodeImage(jpeg.data(), 20));
    EXPECT_FALSE(decodeImage(jpeg.data(), jpeg.size() - 40));
    EXPECT_FALSE(encodePng(sBitmap{2, 2, 4, std::vector<uint8_t>(3)}));
}
