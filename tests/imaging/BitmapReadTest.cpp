/*
 * Checks the BMP reader in two ways. Round trips write an image to memory, read it back and
 * compare the pictures; files built byte by byte pin down the format itself, so a mistake shared
 * by writer and reader still shows. The helpers reduce each image to its visible pixels from the
 * top row down, which lets images with different row orders be compared. The last test feeds in
 * broken or unsupported files and checks the exact message of each failure.
 */
#include "imaging/ImageFiles.h"
#include "imaging/cBitmapStreamIO.h"
#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace zopImaging;

namespace
{

using Bytes = std::vector<unsigned char>;

Bytes write(cImage const& image)
{
    zopIO::cBufferOutputStream out;
    writeImage(image, out, "w.bmp", 0);
    // The local keeps the stream's buffer alive while its bytes are copied; the copy ends at the
    // stream's size.
    auto buffer = out.getBuffer();
    return {buffer->getData(), buffer->getData() + out.getSize()};
}

std::unique_ptr<cImage> read(Bytes const& bytes)
{
    auto buffer = std::make_shared<zopIO::ByteBuffer>(bytes.data(), static_cast<int>(bytes.size()));
    zopIO::cBufferInputStream in(buffer);
    return readImage(in, "r.bmp");
}

void put32(Bytes& bytes, size_t at, uint32_t value)
{
    // Lowest byte first, as BMP stores its numbers: 54 becomes 36 00 00 00 in hex, and a height of
    // -2 passed as unsigned becomes FE FF FF FF.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// A BMP file written by hand: the headers and the given rows as they are.
Bytes handMade(int32_t width, int32_t height, uint16_t bits, uint32_t compression, Bytes const& rows)
{
    // 54 bytes are the 14-byte file header plus the 40-byte info header, so pixel data starts at
    // offset 54. Fields not set below stay 0. The caller must pad the rows to multiples of 4
    // bytes, since they are appended unchanged.
    Bytes file(54, 0);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, static_cast<uint32_t>(54 + rows.size()));
    put32(file, 10, 54);
    put32(file, 14, 40);
    put32(file, 18, static_cast<uint32_t>(width));
    put32(file, 22, static_cast<uint32_t>(height));
    file[26] = 1;
    // Only the low byte of the 16-bit field is written, so bits must stay below 256.
    file[28] = static_cast<unsigned char>(bits);
    put32(file, 30, compression);
    file.insert(file.end(), rows.begin(), rows.end());
    return file;
}

// The picture's pixels top row first, whatever the row order.
Bytes picture(cImage const& image)
{
    Bytes pixels;
    unsigned const bytes = image.getBytesPerPixel();
    for (unsigned y = 0; y < image.getHeight(); ++y)
    {
        // In a bottom-up image of height 3, picture row 0 is stored row 2.
        unsigned const row = image.isBottomUp() ? image.getHeight() - 1 - y : y;
        unsigned char const* from = image.getConstData() + size_t{row} * image.getRowBytes();
        // Copies width times pixel size rather than getRowBytes(), so row padding can't upset a
        // comparison.
        pixels.insert(pixels.end(), from, from + size_t{image.getWidth()} * bytes);
    }
    return pixels;
}

cImage pattern(int32_t rowOrder, cImage::Size size, ColorSpace space)
{
    cImage image(rowOrder, size, space, kComponentUInt8);
    // 41 is odd, so the byte values 3, 44, 85 and so on repeat only after 256 bytes. In images
    // this small, a swapped channel, pixel or row therefore changes the result.
    for (uint32_t i = 0; i < image.getDataSize(); ++i)
        image.getData()[i] = static_cast<unsigned char>(i * 41 + 3);
    return image;
}

} // namespace

TEST(BitmapRead, ReadsWhatTheWriterWrites)
{
    struct sCase
    {
        int32_t rowOrder;
        cImage::Size size;
        ColorSpace space;
    };
    // Widths 3 and 5 give padded 24-bit rows; 32-bit rows never need padding.
    for (sCase const& c :
         {sCase{cImage::kTopDown, {3, 2}, kColorSpaceRGB}, sCase{cImage::kTopDown, {5, 3}, kColorSpaceRGB},
          sCase{cImage::kBottomUp, {2, 3}, kColorSpaceRGB}, sCase{cImage::kTopDown, {3, 2}, kColorSpaceRGBA}})
    {
        cImage image = pattern(c.rowOrder, c.size, c.space);
        // Byte 3 is the first pixel's alpha, 126 in the pattern. The other alphas stay above 0, so
        // the reader has to keep the stored values instead of treating the picture as opaque.
        if (c.space == kColorSpaceRGBA)
            image.getData()[3] = 0; // a fully transparent pixel among others
        auto const back = read(write(image));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->getSize(), c.size);
        EXPECT_EQ(back->getColorSpace(), c.space);
        // The result is top-down even for the bottom-up case, which is why the next check compares
        // pictures and not raw data.
        EXPECT_EQ(back->getRowOrder(), cImage::kTopDown);
        EXPECT_EQ(picture(*back), picture(image)) << c.size.x << " x " << c.size.y << " space " << c.space;
    }
}

TEST(BitmapRead, HandMadeFilesOfBothRowOrders)
{
    // Two rows of two BGR pixels, each row padded to 8 bytes.
    Bytes const rows = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    Bytes const firstRowOnTop = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10};
    Bytes const secondRowOnTop = {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4};
    // A negative height means the first stored row is the top one; with the positive height below,
    // the last stored row is on top. The expected bytes are also turned from BGR to RGB.
    EXPECT_EQ(picture(*read(handMade(2, -2, 24, 0, rows))), firstRowOnTop);
    EXPECT_EQ(picture(*read(handMade(2, 2, 24, 0, rows))), secondRowOnTop);

    // 32-bit rows whose fourth bytes are all 0 are opaque.
    auto const opaque = read(handMade(1, 1, 32, 0, {30, 20, 10, 0}));
    EXPECT_EQ(picture(*opaque), (Bytes{10, 20, 30, 255}));
    EXPECT_FALSE(opaque->hasTransparency());
    // One fourth byte other than 0 is enough for these bytes to count as alpha.
    EXPECT_TRUE(read(handMade(1, 1, 32, 0, {30, 20, 10, 7}))->hasTransparency());
}

TEST(BitmapRead, OptionsAndExistingImages)
{
    // Each row is one 3-byte pixel and one padding byte. The height is positive, so the row of 2s
    // is the top of the picture.
    Bytes const file = handMade(1, 2, 24, 0, {1, 1, 1, 0, 2, 2, 2, 0});
    cBitmapStreamIO io;
    auto buffer = std::make_shared<zopIO::ByteBuffer>(file.data(), static_cast<int>(file.size()));
    zopIO::cBufferInputStream flipped(buffer);
    auto image = io.readImage(flipped, cImageStreamIO::kFlipForTexture);
    // The flag changes the order in which rows are stored, not the picture they show.
    EXPECT_EQ(image->getRowOrder(), cImage::kBottomUp);
    EXPECT_EQ(picture(*image), (Bytes{2, 2, 2, 1, 1, 1}));

    // Size, row order, colour space and component type all differ from the file, so the checks
    // below show that reading into an image replaces its format too.
    cImage existing(cImage::kBottomUp, {7, 7}, kColorSpaceG, kComponentUInt16);
    zopIO::cBufferInputStream again(buffer);
    io.cImageStreamIO::readImage(existing, again, 0);
    EXPECT_EQ(existing.getSize(), (cImage::Size{1, 2}));
    EXPECT_EQ(existing.getColorSpace(), kColorSpaceRGB);
    EXPECT_EQ(existing.getComponentType(), kComponentUInt8);
    EXPECT_EQ(picture(existing), (Bytes{2, 2, 2, 1, 1, 1}));
}

TEST(BitmapRead, DamagedFilesFailClearly)
{
    Bytes const good = handMade(2, 2, 24, 0, Bytes(16, 9));
    Bytes badSignature = good;
    badSignature[0] = 'X';
    // 0x7FFF squared is 1073676289 pixels, far over the limit, while only 16 pixel bytes follow.
    // The expected message shows that the size is refused before missing data is noticed.
    Bytes huge = handMade(0x7FFF, 0x7FFF, 32, 0, Bytes(16, 0));
    Bytes badOffset = good;
    // Offset 20 would put the pixel data inside the 54 bytes of headers.
    put32(badOffset, 10, 20);
    struct sCase
    {
        Bytes file;
        std::string message;
    };
    // The first two cases cut the file inside the info header and one byte before its end.
    std::vector<sCase> const cases = {
        {Bytes(good.begin(), good.begin() + 30), "Error reading stream."},
        {Bytes(good.begin(), good.end() - 1), "Error reading stream."},
        {huge, "Error reading stream. The image has more than 67108864 pixels, the most that is read."},
        {badSignature, "Not a BMP file."},
        {badOffset, "Not a BMP file."},
        {handMade(0, 2, 24, 0, {}), "Not a BMP file."},
        {handMade(2, 0, 24, 0, {}), "Not a BMP file."},
        {handMade(2, 2, 8, 0, Bytes(8, 0)), "Unsupported BMP file: 8 bits per pixel, compression 0."},
        {handMade(2, 2, 24, 1, Bytes(16, 0)), "Unsupported BMP file: 24 bits per pixel, compression 1."},
    };
    for (auto const& c : cases)
        EXPECT_EQ(messageOf([&] { read(c.file); }), c.message) << c.message;
}
