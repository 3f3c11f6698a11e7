/*
 * Sends small generated bitmaps through the PNG and JPEG encoders and decodes them again. PNG must
 * return the exact pixels, JPEG only close ones. Later tests use decodeImageInto, where the
 * decoder asks a callback for the memory to write to, and check when that callback is called and
 * what its refusal or exception leads to. Damaged or oversized input is made by cutting or
 * patching valid encodings.
 */
#include "platform/graphics2d/ImageCodecs.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <new>
#include <vector>

using namespace platform::graphics2d;

namespace
{

sBitmap gradient(unsigned width, unsigned height, unsigned channels)
{
    sBitmap bitmap{width, height, channels, {}};
    bitmap.mPixels.resize(bitmap.getRowBytes() * height);
    // Steps of 7 modulo 256 run through all 256 values before repeating, so neighbouring bytes
    // differ and swapped channels or shifted rows show up. Byte 36 is 252, for example, and byte
    // 37 wraps to 3.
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
    // The alpha bytes vary along with the colours, so multiplying by alpha and dividing again on
    // the way would lose precision and fail this exact comparison.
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
    // Grey pixel i becomes three bytes from i * 3; the + 1 looks at the middle one.
    for (size_t i = 0; i < grey.mPixels.size(); ++i)
        EXPECT_EQ(decoded->mPixels[i * 3 + 1], grey.mPixels[i]);
}

TEST(ImageCodecs, JpegRoundTripIsClose)
{
    // One flat colour leaves JPEG little to lose, which is why a tolerance of 4 is enough below.
    sBitmap flat{16, 8, 4, {}};
    flat.mPixels.assign(flat.getRowBytes() * flat.mHeight, 0);
    for (size_t i = 0; i < flat.mPixels.size(); i += 4)
    {
        flat.mPixels[i] = 200;
        flat.mPixels[i + 1] = 60;
        flat.mPixels[i + 2] = 30;
        // JPEG has no alpha, so this must be dropped and not applied: scaling by 10 / 255 would
        // turn the red of 200 into about 8.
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
    // A cut after a valid signature must fail as a whole; no partly filled bitmap is returned.
    EXPECT_FALSE(decodeImage(png.data(), png.size() / 2));
    EXPECT_FALSE(decodeImage(jpeg.data(), 20));
    // Here the headers are complete and only the end of the file is missing, unlike the 20-byte
    // cut above.
    EXPECT_FALSE(decodeImage(jpeg.data(), jpeg.size() - 40));
    // A 2 by 2 bitmap with 4 channels needs 16 bytes, so 3 do not match its declared size.
    EXPECT_FALSE(encodePng(sBitmap{2, 2, 4, std::vector<uint8_t>(3)}));
}

TEST(ImageCodecs, DecodeIntoWritesTheTargetsRowsInOrder)
{
    // A vertical ramp taller than one call of the JPEG decoder hands out.
    sBitmap ramp{8, 40, 3, {}};
    // Each row holds a single value, 6 more than the row above. The last is 39 * 6 = 234, which
    // still fits a byte.
    for (unsigned y = 0; y < ramp.mHeight; ++y)
        ramp.mPixels.insert(ramp.mPixels.end(), ramp.getRowBytes(), static_cast<uint8_t>(y * 6));
    for (auto const& bytes : {*encodePng(ramp), *encodeJpeg(ramp, 95)})
    {
        std::vector<uint8_t> pixels;
        unsigned asked = 0;
        auto const target = [&](unsigned width, unsigned height, unsigned channels)
        {
            ++asked;
            EXPECT_EQ(width, 8u);
            EXPECT_EQ(height, 40u);
            EXPECT_EQ(channels, 3u);
            // The vector lives outside the callback because the decoder goes on writing to this
            // memory after the callback has returned.
            pixels.resize(size_t{width} * height * channels);
            return pixels.data();
        };
        ASSERT_EQ(decodeImageInto(bytes.data(), bytes.size(), target), eDecodeResult::kDecoded);
        EXPECT_EQ(asked, 1u);
        // Rows are 6 apart and the tolerance is 4, so a row written one place off is noticed even
        // with JPEG's losses. Offset 4 is the middle channel of the second pixel.
        for (unsigned y = 0; y < ramp.mHeight; ++y)
            EXPECT_NEAR(pixels[y * ramp.getRowBytes() + 4], y * 6, 4) << "row " << y;
    }
}

// A header declaring more pixels than are ever decoded is refused as such,
// before anything is asked of the target.
TEST(ImageCodecs, ImagesOverThePixelLimitAreRefusedAsTooLarge)
{
    std::vector<uint8_t> png = *encodePng(gradient(2, 2, 3));
    auto const put32 = [&png](size_t at, uint32_t value)
    {
        // PNG stores integers with the highest byte first: 10000 is written as 0, 0, 39, 16.
        for (int i = 0; i < 4; ++i)
            png[at + i] = uint8_t(value >> (24 - 8 * i));
    };
    put32(16, 10000); // IHDR width and height
    put32(20, 10000);
    // The checksum covers the 4-byte chunk type at offset 12 and the 13 data bytes after it, 17 in
    // all. It must be computed after both sizes are patched, or the header would count as damaged
    // instead of too large.
    put32(29, uint32_t(crc32(0, png.data() + 12, 17)));
    bool asked = false;
    EXPECT_EQ(decodeImageInto(png.data(), png.size(),
                              [&asked](unsigned, unsigned, unsigned)
                              {
                                  asked = true;
                                  return static_cast<uint8_t*>(nullptr);
                              }),
              eDecodeResult::kTooLarge);
    EXPECT_FALSE(asked);
}

TEST(ImageCodecs, ARefusingOrThrowingTargetEndsTheDecodeCleanly)
{
    sBitmap const source = gradient(6, 20, 3);
    for (auto const& bytes : {*encodePng(source), *encodeJpeg(source)})
    {
        // A null target is reported through the result, whereas an exception from the callback
        // must reach the caller unchanged.
        EXPECT_EQ(decodeImageInto(bytes.data(), bytes.size(),
                                  [](unsigned, unsigned, unsigned)
                                  { return static_cast<uint8_t*>(nullptr); }),
                  eDecodeResult::kUnreadable);
        // The decoder's state is released on the way out (the leak checker sees it).
        EXPECT_THROW(decodeImageInto(bytes.data(), bytes.size(),
                                     [](unsigned, unsigned, unsigned) -> uint8_t*
                                     { throw std::bad_alloc(); }),
                     std::bad_alloc);
    }
}
