/*
 * Reads and writes block-compressed images in two containers built on one base. A header call
 * stores the stream and the size, then a single scanline call moves all the blocks, so the header
 * must come first and the line count must equal the recorded height. The blocks follow a 32-bit
 * byte count, which reading checks against the block grid. KTX reading also carries the
 * compression type and byte order from the header to the data step.
 */
#include "imaging/CompressedImageStreamIO.h"

#include "core/cExceptionBase.h"

#include <array>
#include <cstring>

namespace zopImaging
{
namespace
{

constexpr std::array<unsigned char, 12> kKTXIdentifier = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31,
                                                          0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::array<unsigned char, 4> kEndianness = {0x01, 0x02, 0x03, 0x04};
// keyAndValueByteSize 18, "KTXorientation\0", "ru\0", two bytes of padding.
constexpr unsigned char kKeyValueData[24] = {18,  0,   0,   0,   'K', 'T', 'X', 'o', 'r', 'i', 'e', 'n',
                                             't', 'a', 't', 'i', 'o', 'n', 0,   'r', 'u', 0,   0,   0};

uint32_t swap32(uint32_t value)
{
    return __builtin_bswap32(value);
}

// Stores the lowest byte first whatever the host's byte order: 0x83F1 becomes F1 83 00 00.
void put32(unsigned char* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t get32(unsigned char const* at)
{
    // The top byte is widened to unsigned before its shift, because a byte of 0x80 or more shifted
    // by 24 as an int would reach the sign bit.
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

} // namespace

// Only forgets the borrowed pointers; the streams themselves are neither closed nor freed here.
void cBlockImageStreamIO::close()
{
    mInput = nullptr;
    mOutput = nullptr;
}

void cBlockImageStreamIO::requireWholeImage(uint32_t count) const
{
    if (count != mSize.y)
        throw zopCore::cExceptionBase("Compressed image must be read entirely.");
}

// Every check comes before the resize, so a refused file leaves the caller's image as it was.
void cBlockImageStreamIO::readBlocks(cImage& image, uint32_t dataSize)
{
    auto* compressed = dynamic_cast<cCompressedImage*>(&image);
    if (!compressed)
        throw zopCore::cExceptionBase("Use cCompressedImage to read compressed images.");
    auto const [blockWidth, blockHeight] = compressed->getBlockSize();
    // This must precede the block arithmetic, which divides by the block width.
    if (blockWidth == 0)
        throw zopCore::cExceptionBase("Unsupported compression type.");
    // Partial blocks at the edges count as whole ones, and an empty dimension still counts as one
    // block. With 8 x 8 blocks, a 20 x 9 image needs 3 across and 2 down, so dataSize must be 6
    // times the block bytes. The 64-bit sums keep a width or height near the 32-bit limit from
    // wrapping.
    uint64_t const across = std::max<uint64_t>(1, (uint64_t{mSize.x} + blockWidth - 1) / blockWidth);
    uint64_t const down = std::max<uint64_t>(1, (uint64_t{mSize.y} + blockHeight - 1) / blockHeight);
    if (uint64_t{dataSize} != across * down * compressed->getBlockBytes())
        throw zopCore::cExceptionBase("Compressed image data size does not match its dimensions.");
    requireAvailable(*mInput, dataSize);
    compressed->resize(mSize, mColorSpace, mComponentType, false);
    readExactly(*mInput, compressed->getData(), dataSize);
    // Marks the image as consumed, so a repeated readScanlines call takes nothing more from the
    // stream.
    mLinesRemaining = 0;
}

void cBlockImageStreamIO::writeBlocks(cImage const& image)
{
    writeUInt32LE(*mOutput, image.getDataSize());
    writeExactly(*mOutput, image.getConstData(), image.getDataSize());
    mLinesRemaining = 0;
}

cImageStreamIO::Size cBC1StreamIO::readHeader(zopIO::cInputStream& stream, ColorSpace& space,
                                              ComponentType& type, uint32_t)
{
    mInput = &stream;
    uint32_t const width = readUInt32LE(stream);
    uint32_t const height = readUInt32LE(stream);
    recordHeader({width, height}, kColorSpaceRGBA, kComponentUInt8);
    space = kColorSpaceRGBA;
    type = kComponentUInt8;
    return mSize;
}

// This container has one compression type, so the image can be created before the header is read;
// the KTX reader has to do it the other way round.
std::unique_ptr<cImage> cBC1StreamIO::readImage(zopIO::cInputStream& stream, uint32_t options)
{
    auto image = std::make_unique<cCompressedImage>(cCompressedImage::kBC1);
    cImageStreamIO::readImage(*image, stream, options);
    return image;
}

uint32_t cBC1StreamIO::readScanlines(cImage& image, uint32_t lineCount, bool)
{
    requireWholeImage(lineCount);
    if (mLinesRemaining > 0 && mInput)
    {
        // The row byte count is read only to move past it; the expected size comes from the
        // header's dimensions instead.
        readUInt32LE(*mInput);
        readBlocks(image, readUInt32LE(*mInput));
    }
    mLinesRemaining = 0;
    return 0;
}

void cBC1StreamIO::writeHeader(zopIO::cOutputStream& stream, Size size, ColorSpace space, ComponentType type,
                               uint32_t)
{
    recordHeader(size, space, type);
    mOutput = &stream;
    writeUInt32LE(stream, size.x);
    writeUInt32LE(stream, size.y);
}

uint32_t cBC1StreamIO::writeScanlines(cImage const& image)
{
    requireWholeImage(image.getHeight());
    // Row bytes come before the data size that writeBlocks adds, matching the order in which
    // readScanlines takes them.
    writeUInt32LE(*mOutput, image.getRowBytes());
    writeBlocks(image);
    return 0;
}

cImageStreamIO::Size cKTXStreamIO::readHeader(zopIO::cInputStream& stream, ColorSpace& space,
                                              ComponentType& type, uint32_t)
{
    mInput = &stream;
    std::array<unsigned char, 64> header;
    readExactly(stream, header.data(), header.size());
    // Must be set before the first use of field, which depends on it.
    mSwap = std::memcmp(&header[12], kEndianness.data(), 4) != 0;
    // get32 assumes little-endian, so a big-endian 1, stored as 00 00 00 01, first decodes to
    // 0x01000000 and the swap restores 1.
    auto field = [&](size_t offset)
    { return mSwap ? swap32(get32(&header[offset])) : get32(&header[offset]); };
    if (std::memcmp(header.data(), kKTXIdentifier.data(), kKTXIdentifier.size()) != 0)
        throw zopCore::cExceptionBase("File is not valid KTX file.");
    if (field(44) != 0)
        throw zopCore::cExceptionBase("KTX file must have depth = 0.");
    if (field(48) != 0)
        throw zopCore::cExceptionBase("KTX file must have arrayElementCount = 0.");
    if (field(52) != 1)
        throw zopCore::cExceptionBase("KTX file must have faceCount = 1.");
    if (field(56) != 1)
        throw zopCore::cExceptionBase("KTX file must have mipmapCount = 1.");
    uint32_t const format = field(28);
    if (format == kASTC8x8Format)
        mCompressionType = cCompressedImage::kASTC8x8;
    else if (format == kBC1Format)
        mCompressionType = cCompressedImage::kBC1;
    else
        throw zopCore::cExceptionBase(
            "Currently only support KTX image files with BC1 or ASTC 8x8 compression.");
    // The key and value data are passed over unread, so an orientation entry has no effect on
    // reading. The stream is then at the image size word, where readScanlines starts.
    skipExactly(stream, field(60));
    recordHeader({field(36), field(40)}, kColorSpaceRGBA, kComponentUInt8);
    space = kColorSpaceRGBA;
    type = kComponentUInt8;
    return mSize;
}

// The compression type is known only after the header, so the header is read before the image is
// created. Passing the header's own height satisfies requireWholeImage, and the initial space and
// type are overwritten.
std::unique_ptr<cImage> cKTXStreamIO::readImage(zopIO::cInputStream& stream, uint32_t)
{
    ColorSpace space = kColorSpaceRGB;
    ComponentType type = kComponentUInt8;
    Size const size = readHeader(stream, space, type, 0);
    auto image = std::make_unique<cCompressedImage>(mCompressionType);
    readScanlines(*image, size.y, true);
    close();
    return image;
}

uint32_t cKTXStreamIO::readScanlines(cImage& image, uint32_t lineCount, bool)
{
    requireWholeImage(lineCount);
    if (mLinesRemaining > 0 && mInput)
    {
        // The size word follows the file's byte order, like the header fields, so it needs the
        // same swap.
        uint32_t const imageSize = readUInt32LE(*mInput);
        readBlocks(image, mSwap ? swap32(imageSize) : imageSize);
    }
    mLinesRemaining = 0;
    return 0;
}

void cKTXStreamIO::writeImage(cImage const& image, zopIO::cOutputStream& stream, uint32_t options)
{
    int const type = image.getCompressionType();
    if (type != cCompressedImage::kBC1 && type != cCompressedImage::kASTC8x8)
        throw zopCore::cExceptionBase("KTX files hold only BC1 or ASTC 8x8 compressed images.");
    // Stored before the base call because writeHeader chooses the format code from it.
    mCompressionType = type;
    cBlockImageStreamIO::writeImage(image, stream, options);
}

void cKTXStreamIO::writeHeader(zopIO::cOutputStream& stream, Size size, ColorSpace space, ComponentType type,
                               uint32_t)
{
    recordHeader(size, space, type);
    mOutput = &stream;
    // The zero fill supplies the fields that are not set below, including depth at 44 and the
    // array count at 48, which readHeader requires to be 0.
    std::array<unsigned char, 64> header{};
    std::memcpy(header.data(), kKTXIdentifier.data(), kKTXIdentifier.size());
    std::memcpy(&header[12], kEndianness.data(), kEndianness.size());
    put32(&header[16], 0);
    put32(&header[20], 1);
    put32(&header[24], 0);
    put32(&header[28], mCompressionType == cCompressedImage::kASTC8x8 ? kASTC8x8Format : kBC1Format);
    put32(&header[32], 0x1908);
    put32(&header[36], size.x);
    put32(&header[40], size.y);
    put32(&header[52], 1);
    put32(&header[56], 1);
    // Counts the whole block of 24 bytes: the 4-byte length, 18 bytes of key and value, and 2 of
    // padding. A reader skips this many bytes to find the image size, so it must equal what is
    // written after the header.
    put32(&header[60], sizeof kKeyValueData);
    writeExactly(stream, header.data(), header.size());
    writeExactly(stream, kKeyValueData, sizeof kKeyValueData);
}

uint32_t cKTXStreamIO::writeScanlines(cImage const& image)
{
    requireWholeImage(image.getHeight());
    writeBlocks(image);
    return 0;
}

} // namespace zopImaging
