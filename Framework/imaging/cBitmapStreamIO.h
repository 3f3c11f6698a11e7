#pragma once

#include "imaging/cImageStreamIO.h"

namespace zopImaging
{

// Writes BMP files that other programs read: 24-bit BGR (32-bit BGRA for images
// with alpha), rows bottom first, each padded to 4 bytes. Reads uncompressed
// 24-bit and 32-bit files, rows bottom first or top first, into 8-bit RGB or
// RGBA images (32-bit files whose alpha bytes are all 0 are read as opaque).
class cBitmapStreamIO : public cImageStreamIO
{
public:
    // Reads the file and information headers and moves to the pixel data;
    // throws "Not a BMP file." or "Unsupported BMP file: ..." for files it
    // cannot read and the read error for truncated ones.
    Size readHeader(zopIO::cInputStream& stream, ColorSpace& space, ComponentType& type,
                    uint32_t options) override;
    // A new top-down image; the flip options act as for PNG and JPEG.
    std::unique_ptr<cImage> readImage(zopIO::cInputStream& stream, uint32_t options) override;
    // Reads up to lineCount rows in file order; the first call resizes the image
    // to the header's size as 8-bit RGB or RGBA.
    uint32_t readScanlines(cImage& image, uint32_t lineCount, bool flag) override;
    void writeHeader(zopIO::cOutputStream& stream, Size size, ColorSpace space, ComponentType type,
                     uint32_t options) override;
    uint32_t writeScanlines(cImage const& image) override;
    void close() override;
    using cImageStreamIO::readHeader;
    using cImageStreamIO::readImage;
    using cImageStreamIO::writeHeader;

    // Bytes of one stored row: 3 or 4 bytes per pixel, padded to 4.
    static uint32_t getPaddedRowBytes(uint32_t width, bool alpha);

private:
    zopIO::cOutputStream* mOutput = nullptr;
    uint32_t mRowsRemaining = 0;
    bool mAlpha = false;
    zopIO::cInputStream* mInput = nullptr;
    bool mTopDown = false;
    uint32_t mRowsRead = 0;
    bool mAnyAlpha = false;
};

} // namespace zopImaging
