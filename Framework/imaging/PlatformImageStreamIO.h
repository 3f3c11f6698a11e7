#pragma once

#include "imaging/cImageStreamIO.h"
#include "platform/graphics2d/Bitmap.h"

#include <optional>
#include <vector>

namespace zopImaging
{

// Whole-image reading and writing through the platform codecs; the header and
// scanline operations are refused.
class cPlatformImageStreamIO : public cImageStreamIO
{
public:
    // Decodes every byte left in the stream into a top-down 8-bit RGB(A) image.
    std::unique_ptr<cImage> readImage(zopIO::cInputStream& stream, uint32_t options) override;
    // Decodes a new image and assigns it to the given one.
    void readImage(cImage& image, zopIO::cInputStream& stream, uint32_t options) override;
    void writeImage(cImage const& image, zopIO::cOutputStream& stream, uint32_t options) override;

    Size readHeader(zopIO::cInputStream& stream, ColorSpace& space, ComponentType& type,
                    uint32_t options) override;
    uint32_t readScanlines(cImage& image, uint32_t lineCount, bool flag) override;
    uint32_t writeScanlines(cImage const& image) override;
    void writeHeader(zopIO::cOutputStream& stream, Size size, ColorSpace space, ComponentType type,
                     uint32_t options) override;
    using cImageStreamIO::readHeader;
    using cImageStreamIO::writeHeader;

protected:
    explicit cPlatformImageStreamIO(char const* name) : mName(name) {}
    virtual std::optional<std::vector<uint8_t>> encode(platform::graphics2d::sBitmap const& bitmap) const = 0;

private:
    [[noreturn]] void refuse(char const* operation, char const* instead) const;

    char const* mName;
};

class cPngStreamIO : public cPlatformImageStreamIO
{
public:
    cPngStreamIO() : cPlatformImageStreamIO("PngStreamIO") {}

protected:
    std::optional<std::vector<uint8_t>> encode(platform::graphics2d::sBitmap const& bitmap) const override;
};

class cJpegStreamIO : public cPlatformImageStreamIO
{
public:
    cJpegStreamIO() : cPlatformImageStreamIO("JpegStreamIO") {}

protected:
    std::optional<std::vector<uint8_t>> encode(platform::graphics2d::sBitmap const& bitmap) const override;
};

} // namespace zopImaging
