#pragma once

#include "imaging/cImageStreamIO.h"

namespace zopImaging
{

// Writes BMP files that other programs read: 24-bit BGR (32-bit BGRA for images
// with alpha), rows bottom first, each padded to 4 bytes. Reading is refused.
class cBitmapStreamIO : public cImageStreamIO
{
public:
    Size readHeader(zopIO::cInputStream& stream, ColorSpace& space, ComponentType& type,
                    uint32_t options) override;
    std::unique_ptr<cImage> readImage(zopIO::cInputStream& stream, uint32_t options) override;
    uint32_t readScanlines(cImage& image, uint32_t lineCount, bool flag) override { return 0; }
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
};

} // namespace zopImaging
