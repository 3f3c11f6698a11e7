/*
 * Reads and writes whole images by passing complete byte buffers to the platform codecs. Reading
 * drains the stream, decodes into a fresh image and then applies the read options. Writing turns
 * the image into a platform bitmap, lets the subclass's encode produce the bytes and sends them in
 * one call. The header and scanline operations end in refuse, which throws.
 */
#include "imaging/PlatformImageStreamIO.h"

#include "core/cExceptionBase.h"
#include "imaging/cMacCGImage.h"
#include "io/StreamUtilities.h"
#include "platform/graphics2d/ImageCodecs.h"

namespace zopImaging
{

std::unique_ptr<cImage> cPlatformImageStreamIO::readImage(zopIO::cInputStream& stream, uint32_t options)
{
    zopIO::ByteBuffer const bytes = zopIO::readAll(stream);
    // The decoder writes straight into the image's buffer: one pass over the
    // pixels, one buffer of them.
    std::unique_ptr<cImage> image;
    // The image can be created only here, when the decoder reports its dimensions. A channel count
    // other than 4 gives an RGB image.
    auto const intoImage = [&image](unsigned width, unsigned height, unsigned channels)
    {
        image = std::make_unique<cImage>(cImage::kTopDown, cImage::Size{width, height},
                                         channels == 4 ? kColorSpaceRGBA : kColorSpaceRGB, kComponentUInt8,
                                         cImage::sUninitialized{});
        return image->getData();
    };
    auto const result = platform::graphics2d::decodeImageInto(
        bytes.getData(), static_cast<size_t>(bytes.getSize()), intoImage);
    if (result == platform::graphics2d::eDecodeResult::kTooLarge)
        refuseTooManyPixels(stream);
    // A decode that fails after the callback ran leaves an image with uninitialised or
    // half-written pixels. Dropping it sends both kinds of failure through the null check below.
    if (result != platform::graphics2d::eDecodeResult::kDecoded)
        image.reset();
    if (!image)
    {
        setReadError(stream);
        throw zopCore::cExceptionBase(getErrorText());
    }
    applyReadOptions(*image, options);
    return image;
}

void cPlatformImageStreamIO::readImage(cImage& image, zopIO::cInputStream& stream, uint32_t options)
{
    image.assign(*readImage(stream, options));
}

void cPlatformImageStreamIO::writeImage(cImage const& image, zopIO::cOutputStream& stream, uint32_t options)
{
    std::unique_ptr<cImage> opaque;
    // The caller's image is const, so alpha is removed from a copy. A negative alpha index means
    // there is no alpha, and the copy is saved.
    if ((options & kDropAlpha) && getAlphaIndex(image.getColorSpace()) >= 0)
    {
        opaque = std::make_unique<cImage>(image);
        opaque->removeAlpha();
    }
    // The temporary bitmap lives until this statement ends, long enough for encode, which returns
    // bytes of its own.
    auto bytes = encode(*cMacCGImage::createCGImage(opaque ? *opaque : image));
    if (!bytes)
    {
        // Encoding finishes before the first byte goes out, so a failure here has written no image
        // data.
        setWriteError(stream);
        throw zopCore::cExceptionBase(getErrorText());
    }
    writeExactly(stream, bytes->data(), static_cast<int64_t>(bytes->size()));
    stream.flush();
}

// Being noreturn, this lets the callers below omit a return value.
void cPlatformImageStreamIO::refuse(char const* operation, char const* instead) const
{
    throw zopCore::cExceptionBase(zopCore::cString::format(
        "%s::%s not supported on this platform, must use %s", mName, operation, instead));
}

cImageStreamIO::Size cPlatformImageStreamIO::readHeader(zopIO::cInputStream&, ColorSpace&, ComponentType&,
                                                        uint32_t)
{
    refuse("readHeader", "readImage");
}

uint32_t cPlatformImageStreamIO::readScanlines(cImage&, uint32_t, bool)
{
    refuse("readScanlines", "readImage");
}

uint32_t cPlatformImageStreamIO::writeScanlines(cImage const&)
{
    refuse("writeScanlines", "writeImage");
}

void cPlatformImageStreamIO::writeHeader(zopIO::cOutputStream&, Size, ColorSpace, ComponentType, uint32_t)
{
    refuse("writeHeader", "writeImage");
}

std::optional<std::vector<uint8_t>> cPngStreamIO::encode(platform::graphics2d::sBitmap const& bitmap) const
{
    return platform::graphics2d::encodePng(bitmap);
}

std::optional<std::vector<uint8_t>> cJpegStreamIO::encode(platform::graphics2d::sBitmap const& bitmap) const
{
    // The platform encoder runs with its default quality.
    return platform::graphics2d::encodeJpeg(bitmap);
}

} // namespace zopImaging
