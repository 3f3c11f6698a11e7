#pragma once

#include "core/cString.h"
#include "imaging/cImage.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"

#include <cstdint>
#include <memory>

namespace zopImaging
{

// Reads and writes one image file format on byte streams, as a header followed
// by scanlines. One object serves one image at a time.
//
// Options: bit 1 on writing PNG or JPEG drops alpha before encoding; bits 2 and 4
// on reading PNG or JPEG flip the decoded rows (see applyReadOptions).
class cImageStreamIO
{
public:
    static constexpr uint32_t kDropAlpha = 1;
    static constexpr uint32_t kFlipRowOrder = 2;
    static constexpr uint32_t kFlipForTexture = 4;

    using Size = cImage::Size;

    virtual ~cImageStreamIO() = default;

    virtual Size readHeader(zopIO::cInputStream& stream, ColorSpace& space, ComponentType& type,
                            uint32_t options) = 0;
    virtual std::unique_ptr<cImage> readImage(zopIO::cInputStream& stream, uint32_t options) = 0;
    // Reads into an existing image: header, every scanline, close.
    virtual void readImage(cImage& image, zopIO::cInputStream& stream, uint32_t options);
    // Header, scanlines, close, then the stream is flushed.
    virtual void writeImage(cImage const& image, zopIO::cOutputStream& stream, uint32_t options);
    // Takes the stream over, then reads the header with options 0.
    virtual Size readHeader(std::unique_ptr<zopIO::cInputStream> stream, ColorSpace& space,
                            ComponentType& type);
    virtual uint32_t readScanlines(cImage& image, uint32_t lineCount, bool flag) = 0;
    virtual void writeHeader(std::unique_ptr<zopIO::cOutputStream> stream, Size size, ColorSpace space,
                             ComponentType type);
    virtual uint32_t writeScanlines(cImage const& image) = 0;
    virtual void close();
    virtual void writeHeader(zopIO::cOutputStream& stream, Size size, ColorSpace space, ComponentType type,
                             uint32_t options) = 0;

    // "Error reading file %s.\n\n" for a file stream, else "Error reading stream.".
    void setReadError(zopIO::cInputStream& stream);
    void setWriteError(zopIO::cOutputStream& stream);
    zopCore::cString const& getErrorText() const { return mErrorText; }

protected:
    // Reads exactly n bytes or throws the read error (a truncated file is an
    // error, never zeros).
    void readExactly(zopIO::cInputStream& stream, void* bytes, int64_t n);
    uint32_t readUInt32LE(zopIO::cInputStream& stream);
    void skipExactly(zopIO::cInputStream& stream, int64_t n);
    // Throws the read error when the stream says fewer than n bytes remain.
    void requireAvailable(zopIO::cInputStream& stream, int64_t n);
    // Throws, naming the limit, for an image of more pixels than are ever read
    // (platform::graphics2d::kMaxDecodedPixels).
    [[noreturn]] void refuseTooManyPixels(zopIO::cInputStream& stream);
    void writeExactly(zopIO::cOutputStream& stream, void const* bytes, int64_t n);
    void writeUInt32LE(zopIO::cOutputStream& stream, uint32_t value);
    void recordHeader(Size size, ColorSpace space, ComponentType type);

    uint32_t mLinesRemaining = 0;
    Size mSize;
    ColorSpace mColorSpace = kColorSpaceRGB;
    ComponentType mComponentType = kComponentUInt8;
    zopCore::cString mErrorText;
    std::unique_ptr<zopIO::cInputStream> mOwnedInput;
    std::unique_ptr<zopIO::cOutputStream> mOwnedOutput;
};

// Flips a decoded image when (bits 1 and 2 are set and its rows are not top
// first), or (bit 4 is set and (bit 2 is set or its rows are not bottom first)),
// or (bit 4 is clear and bit 2 is set).
void applyReadOptions(cImage& image, uint32_t options);

} // namespace zopImaging
