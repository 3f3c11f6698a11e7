/*
 * Supplies the format-independent half of image reading and writing: whole-image sequences, stream
 * ownership, exact-length byte transfers and error texts. A format class provides the header and
 * scanline steps, which readImage and writeImage run in the order header, scanlines, close. A
 * stream passed by reference stays the caller's, while one passed by unique_ptr is held here until
 * close(). The transfer helpers either finish completely or store a message in mErrorText and
 * throw it.
 */
#include "imaging/cImageStreamIO.h"

#include "core/cExceptionBase.h"
#include "io/cFileInputStream.h"
#include "io/cFileOutputStream.h"
#include "platform/graphics2d/ImageCodecs.h"

namespace zopImaging
{

void cImageStreamIO::readImage(cImage& image, zopIO::cInputStream& stream, uint32_t options)
{
    ColorSpace space = image.getColorSpace();
    ComponentType type = image.getComponentType();
    Size const size = readHeader(stream, space, type, options);
    readScanlines(image, size.y, true);
    close();
}

void cImageStreamIO::writeImage(cImage const& image, zopIO::cOutputStream& stream, uint32_t options)
{
    writeHeader(stream, image.getSize(), image.getColorSpace(), image.getComponentType(), options);
    writeScanlines(image);
    close();
    // The stream is borrowed here, and the base close() flushes only a stream it owns, so the
    // flush has to be made separately.
    stream.flush();
}

cImageStreamIO::Size cImageStreamIO::readHeader(std::unique_ptr<zopIO::cInputStream> stream,
                                                ColorSpace& space, ComponentType& type)
{
    // Ownership is taken before the header is read, so the stream outlives this call and later
    // scanline calls can go on using it until close().
    mOwnedInput = std::move(stream);
    return readHeader(*mOwnedInput, space, type, 0);
}

void cImageStreamIO::writeHeader(std::unique_ptr<zopIO::cOutputStream> stream, Size size, ColorSpace space,
                                 ComponentType type)
{
    mOwnedOutput = std::move(stream);
    writeHeader(*mOwnedOutput, size, space, type, 0);
}

void cImageStreamIO::close()
{
    // Both pointers are null when the streams were borrowed, and then nothing happens; a second
    // call is harmless for the same reason. Output is flushed before the reset destroys its
    // stream.
    if (mOwnedInput)
        mOwnedInput->close();
    if (mOwnedOutput)
        mOwnedOutput->flush();
    mOwnedInput.reset();
    mOwnedOutput.reset();
}

void cImageStreamIO::setReadError(zopIO::cInputStream& stream)
{
    if (auto* file = dynamic_cast<zopIO::cFileInputStream*>(&stream))
        mErrorText = zopCore::cString::format("Error reading file %s.\n\n",
                                              file->getFile().getAbsolutePath().toString());
    else
        mErrorText = "Error reading stream.";
}

void cImageStreamIO::refuseTooManyPixels(zopIO::cInputStream& stream)
{
    // This must come first because it assigns mErrorText, to which the limit is then appended. The
    // file message already ends in a blank line, while the plain stream message needs a space
    // before the next sentence.
    setReadError(stream);
    mErrorText += zopCore::cString::format(
        mErrorText.endsWith("\n\n") ? "The image has more than %llu pixels, the most that is read."
                                    : " The image has more than %llu pixels, the most that is read.",
        static_cast<unsigned long long>(platform::graphics2d::kMaxDecodedPixels));
    throw zopCore::cExceptionBase(mErrorText);
}

void cImageStreamIO::setWriteError(zopIO::cOutputStream& stream)
{
    if (auto* file = dynamic_cast<zopIO::cFileOutputStream*>(&stream))
        mErrorText = zopCore::cString::format("Error writing file %s.\n\n",
                                              file->getFile().getAbsolutePath().toString());
    else
        mErrorText = "Error writing stream.";
}

void cImageStreamIO::readExactly(zopIO::cInputStream& stream, void* bytes, int64_t n)
{
    auto* target = static_cast<unsigned char*>(bytes);
    // A read may deliver less than was asked for, so the loop advances by what arrived and stops
    // only at n bytes. Chunks are capped at 2^30 to fit the int length: 3 * 2^30 bytes take at
    // least three reads. Zero or a negative result before the end counts as failure.
    while (n > 0)
    {
        int const chunk = static_cast<int>(std::min<int64_t>(n, 1 << 30));
        int const got = stream.read(target, chunk);
        if (got <= 0)
        {
            setReadError(stream);
            throw zopCore::cExceptionBase(mErrorText);
        }
        target += got;
        n -= got;
    }
}

uint32_t cImageStreamIO::readUInt32LE(zopIO::cInputStream& stream)
{
    unsigned char bytes[4];
    readExactly(stream, bytes, 4);
    // The first byte is the lowest: 78 56 34 12 gives 0x12345678. The top byte is widened to
    // unsigned first, since shifting a value of 0x80 or more by 24 would not fit a signed int.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void cImageStreamIO::skipExactly(zopIO::cInputStream& stream, int64_t n)
{
    // A count of zero or less skips nothing and succeeds; a skip that falls short throws.
    if (n > 0 && stream.skip(n) != n)
    {
        setReadError(stream);
        throw zopCore::cExceptionBase(mErrorText);
    }
}

void cImageStreamIO::requireAvailable(zopIO::cInputStream& stream, int64_t n)
{
    if (stream.available() < n)
    {
        setReadError(stream);
        throw zopCore::cExceptionBase(mErrorText);
    }
}

void cImageStreamIO::writeExactly(zopIO::cOutputStream& stream, void const* bytes, int64_t n)
{
    auto const* source = static_cast<unsigned char const*>(bytes);
    while (n > 0)
    {
        int const chunk = static_cast<int>(std::min<int64_t>(n, 1 << 30));
        // Unlike reading, a partial write is not resumed: anything but the full chunk is an error.
        if (stream.write(source, chunk) != chunk)
        {
            setWriteError(stream);
            throw zopCore::cExceptionBase(mErrorText);
        }
        source += chunk;
        n -= chunk;
    }
}

void cImageStreamIO::writeUInt32LE(zopIO::cOutputStream& stream, uint32_t value)
{
    unsigned char const bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 24)};
    writeExactly(stream, bytes, 4);
}

void cImageStreamIO::recordHeader(Size size, ColorSpace space, ComponentType type)
{
    mSize = size;
    mColorSpace = space;
    mComponentType = type;
    // No scanline has been handled yet, so the count of remaining lines starts at the full height.
    mLinesRemaining = size.y;
}

void applyReadOptions(cImage& image, uint32_t options)
{
    bool const bit1 = options & 1, bit2 = options & 2, bit4 = options & 4;
    int32_t const order = image.getRowOrder();
    // Worked through by value: 0 and 1 never flip, 2 and 6 flip whatever the row order, and 4
    // flips only an image whose rows are not bottom first.
    if ((bit1 && bit2 && order != cImage::kTopDown) || (bit4 && (bit2 || order != cImage::kBottomUp)) ||
        (!bit4 && bit2))
        image.flipVertical();
}

} // namespace zopImaging
