/*
 * Reads and writes uncompressed BMP streams with 24 or 32 bits per pixel, a batch of rows at a
 * time. A header call comes first in either direction: it fixes the size, the presence of alpha
 * and the stream, and the scanline calls do nothing useful without it. Reading swaps the file's
 * blue-green-red bytes into red-green-blue and places rows according to both the file's and the
 * image's direction. Writing makes the opposite swap and stores rows bottom first. Closing forgets
 * the streams, which this code does not delete.
 */
#include "imaging/cBitmapStreamIO.h"

#include "core/cExceptionBase.h"
#include "imaging/cMacCGImage.h"
#include "platform/graphics2d/ImageCodecs.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <vector>

namespace zopImaging
{
namespace
{

// The 14-byte file header plus the 40-byte info header, which is also where the pixel data starts
// in written files.
constexpr uint32_t kHeaderBytes = 54;

// BMP numbers are little-endian; storing them byte by byte works on any host and at unaligned
// header positions such as 2 and 10. 0x1234 is stored as 34 12.
void put16(unsigned char* at, uint16_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void put32(unsigned char* at, uint32_t value)
{
    put16(at, static_cast<uint16_t>(value));
    put16(at + 2, static_cast<uint16_t>(value >> 16));
}

uint16_t get16(unsigned char const* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t get32(unsigned char const* at)
{
    // The upper half is widened to unsigned before the shift, because shifting it as a promoted
    // signed int could overflow.
    return get16(at) | static_cast<uint32_t>(get16(at + 2)) << 16;
}

[[noreturn]] void unsupported(uint32_t bits, uint32_t compression)
{
    throw zopCore::cExceptionBase(
        zopCore::cString::format("Unsupported BMP file: %d bits per pixel, compression %d.",
                                 static_cast<int>(bits), static_cast<int>(compression)));
}

} // namespace

uint32_t cBitmapStreamIO::getPaddedRowBytes(uint32_t width, bool alpha)
{
    // Rounds up to a multiple of 4, as BMP rows require: 3 pixels without alpha take 9 bytes and
    // are padded to 12. Rows with alpha need no padding.
    return (width * (alpha ? 4u : 3u) + 3u) & ~3u;
}

cImageStreamIO::Size cBitmapStreamIO::readHeader(zopIO::cInputStream& stream, ColorSpace& space,
                                                 ComponentType& type, uint32_t)
{
    std::array<unsigned char, kHeaderBytes> header{};
    readExactly(stream, header.data(), header.size());
    uint32_t const dataOffset = get32(&header[10]);
    uint32_t const infoBytes = get32(&header[14]);
    // Longer info headers are accepted and their extra fields skipped. The sum is formed in 64
    // bits so that a huge infoBytes cannot wrap and pass the test.
    if (header[0] != 'B' || header[1] != 'M' || infoBytes < 40 || dataOffset < 14 + uint64_t{infoBytes})
        throw zopCore::cExceptionBase("Not a BMP file.");
    auto const width = static_cast<int32_t>(get32(&header[18]));
    auto const height = static_cast<int32_t>(get32(&header[22]));
    uint16_t const bits = get16(&header[28]);
    uint32_t const compression = get32(&header[30]);
    if (get16(&header[26]) != 1 || (bits != 24 && bits != 32) || compression != 0)
        unsupported(bits, compression);
    // INT32_MIN is refused because its positive counterpart does not fit in int32_t.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        throw zopCore::cExceptionBase("Not a BMP file.");
    mAlpha = bits == 32;
    // A negative height marks rows stored top first: -480 means 480 rows starting at the picture's
    // top.
    mTopDown = height < 0;
    Size const size{static_cast<uint32_t>(width),
                    static_cast<uint32_t>(mTopDown ? -int64_t{height} : height)};
    // Multiplied in 64 bits, as the product of two 32-bit sizes can wrap and slip under the limit.
    if (uint64_t{size.x} * size.y > platform::graphics2d::kMaxDecodedPixels)
        refuseTooManyPixels(stream);
    // Cannot be negative: the checks above force dataOffset to at least 14 + 40 = 54. With a
    // 124-byte info header and pixels at 138, 84 bytes are skipped.
    skipExactly(stream, dataOffset - int64_t{kHeaderBytes});
    // The pixel rows must be in the stream before any memory is taken for them.
    requireAvailable(stream, int64_t{getPaddedRowBytes(size.x, mAlpha)} * size.y);
    space = mAlpha ? kColorSpaceRGBA : kColorSpaceRGB;
    type = kComponentUInt8;
    recordHeader(size, space, type);
    // Set only after all checks, together with the row counter and alpha flag that readScanlines
    // carries from batch to batch.
    mInput = &stream;
    mRowsRead = 0;
    mAnyAlpha = false;
    return size;
}

std::unique_ptr<cImage> cBitmapStreamIO::readImage(zopIO::cInputStream& stream, uint32_t options)
{
    // Starts at 0 x 0 because readScanlines gives the image its real size with the first batch.
    auto image = std::make_unique<cImage>(cImage::kTopDown, Size{0, 0}, kColorSpaceRGB, kComponentUInt8);
    cImageStreamIO::readImage(*image, stream, options);
    applyReadOptions(*image, options);
    return image;
}

uint32_t cBitmapStreamIO::readScanlines(cImage& image, uint32_t lineCount, bool)
{
    if (!mInput)
        return 0;
    // Only the first batch sizes the image, so later batches must be given the same image or their
    // rows have no matching memory.
    if (mRowsRead == 0)
        image.resize(mSize, mColorSpace, kComponentUInt8, false);
    unsigned const stored = mAlpha ? 4 : 3;
    // Includes the padding, so reading a whole buffer leaves the stream at the start of the next
    // row.
    std::vector<unsigned char> file(getPaddedRowBytes(mSize.x, mAlpha));
    uint32_t const rows = std::min(lineCount, mLinesRemaining);
    for (uint32_t i = 0; i < rows; ++i, ++mRowsRead)
    {
        readExactly(*mInput, file.data(), static_cast<int64_t>(file.size()));
        // File rows run from the picture's bottom unless the height was negative.
        uint32_t const pictureRow = mTopDown ? mRowsRead : mSize.y - 1 - mRowsRead;
        // When file and image are both bottom-up the two flips cancel: with 10 rows, file row 0 is
        // picture row 9 and memory row 0.
        uint32_t const memoryRow = image.isBottomUp() ? mSize.y - 1 - pictureRow : pictureRow;
        unsigned char* target = image.getData() + size_t{memoryRow} * image.getRowBytes();
        unsigned char const* source = file.data();
        for (uint32_t x = 0; x < mSize.x; ++x, source += stored, target += stored)
        {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
            if (mAlpha)
            {
                target[3] = source[3];
                // Remembered across calls, since whether the fourth byte means anything is known
                // only after the last row.
                mAnyAlpha = mAnyAlpha || source[3] != 0;
            }
        }
    }
    mLinesRemaining -= rows;
    // Waits for the last row, then changes every pixel, including those delivered by earlier
    // batches. This must come before updateTransparency, which should see the final alpha.
    if (mLinesRemaining == 0 && mAlpha && !mAnyAlpha)
    {
        // Many writers leave the fourth byte 0: such files are opaque.
        unsigned char const opaque = 255;
        for (uint32_t y = 0; y < mSize.y; ++y)
            for (uint32_t x = 0; x < mSize.x; ++x)
                image.getData()[size_t{y} * image.getRowBytes() + size_t{x} * 4 + 3] = opaque;
    }
    if (mLinesRemaining == 0 && mAlpha)
        image.updateTransparency();
    if (rows)
        image.setModified(true);
    return mLinesRemaining;
}

void cBitmapStreamIO::writeHeader(zopIO::cOutputStream& stream, Size size, ColorSpace space,
                                  ComponentType type, uint32_t)
{
    recordHeader(size, space, type);
    mOutput = &stream;
    mAlpha = getAlphaIndex(space) >= 0;
    uint64_t const imageSize = uint64_t{getPaddedRowBytes(size.x, mAlpha)} * size.y;
    // The file size field has 32 bits and width and height are signed in the format, so larger
    // values cannot be stored. The test precedes the narrowing casts below.
    if (imageSize + kHeaderBytes > UINT32_MAX || size.x > INT32_MAX || size.y > INT32_MAX)
        throw zopCore::cExceptionBase("Image dimensions too large");
    std::array<unsigned char, kHeaderBytes> header{};
    header[0] = 'B';
    header[1] = 'M';
    put32(&header[2], static_cast<uint32_t>(imageSize) + kHeaderBytes);
    put32(&header[10], kHeaderBytes);
    put32(&header[14], 40);
    put32(&header[18], size.x);
    // A positive height: rows are stored bottom first.
    put32(&header[22], size.y);
    put16(&header[26], 1);
    put16(&header[28], mAlpha ? 32 : 24);
    put32(&header[34], static_cast<uint32_t>(imageSize));
    put32(&header[38], 2835);
    put32(&header[42], 2835);
    writeExactly(stream, header.data(), header.size());
    // writeScanlines counts down from here and uses it to stop after the announced number of rows.
    mRowsRemaining = size.y;
}

uint32_t cBitmapStreamIO::writeScanlines(cImage const& image)
{
    if (!mOutput)
        return mRowsRemaining;
    // 8-bit RGB(A) rows top first, whatever the image's layout.
    auto const bitmap = cMacCGImage::createCGImage(image);
    unsigned const channels = bitmap->mChannels;
    unsigned const stored = mAlpha ? 4 : 3;
    // The row length comes from the header, so a wider image is cut and a narrower one leaves zero
    // bytes on the right.
    uint32_t const width = std::min(bitmap->mWidth, mSize.x);
    // Zero-filled once and reused; the padding bytes are never touched afterwards and so are
    // written as 0.
    std::vector<unsigned char> row(getPaddedRowBytes(mSize.x, mAlpha), 0);
    uint32_t const rows = std::min(bitmap->mHeight, mRowsRemaining);
    for (uint32_t i = 0; i < rows; ++i)
    {
        // Walks the rows backwards to match the positive height: with 3 rows it takes 2, 1, 0.
        unsigned char const* source = bitmap->mPixels.data() + size_t{rows - 1 - i} * bitmap->getRowBytes();
        for (uint32_t x = 0; x < width; ++x, source += channels)
        {
            unsigned char* target = row.data() + size_t{x} * stored;
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
            // A source without alpha is written as opaque when the header promised four bytes per
            // pixel.
            if (stored == 4)
                target[3] = channels == 4 ? source[3] : 255;
        }
        writeExactly(*mOutput, row.data(), static_cast<int64_t>(row.size()));
    }
    mRowsRemaining -= rows;
    return mRowsRemaining;
}

void cBitmapStreamIO::close()
{
    // With both pointers cleared, readScanlines returns 0 and writeScanlines writes nothing until
    // a new header call.
    mOutput = nullptr;
    mInput = nullptr;
    cImageStreamIO::close();
}

} // namespace zopImaging
