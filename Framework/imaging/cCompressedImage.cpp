/*
 * Holds block-compressed pixels and decodes single BC1 texels on request. The constructor picks
 * the block size for the type, resize turns pixel dimensions into whole blocks and storage, and
 * setData then fills the buffer. getPixel finds the block of a texel and picks or blends its two
 * end colours by the texel's 2-bit index. The overrides that would change pixels end in
 * refuseWrite.
 */
#include "imaging/cCompressedImage.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <cstring>

namespace zopImaging
{
namespace
{

uint16_t readUInt16LE(unsigned char const* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// The 5-6-5 fields of a colour: red, green, blue.
struct sFields
{
    unsigned mRed, mGreen, mBlue;
};

sFields fieldsOf(uint16_t colour)
{
    return {static_cast<unsigned>(colour >> 11 & 0x1F), static_cast<unsigned>(colour >> 5 & 0x3F),
            static_cast<unsigned>(colour & 0x1F)};
}

void store(sFields fields, unsigned char* out)
{
    // Widens by scaling alone, so the full 31 and 63 become 248 and 252, not 255.
    out[0] = static_cast<unsigned char>(fields.mRed * 8);
    out[1] = static_cast<unsigned char>(fields.mGreen * 4);
    out[2] = static_cast<unsigned char>(fields.mBlue * 8);
    out[3] = 255;
}

sFields mix(sFields a, unsigned wa, sFields b, unsigned wb)
{
    unsigned const sum = wa + wb;
    // Integer division rounds down: 31 and 0 mixed 2 to 1 give 62 / 3 = 20.
    return {(wa * a.mRed + wb * b.mRed) / sum, (wa * a.mGreen + wb * b.mGreen) / sum,
            (wa * a.mBlue + wb * b.mBlue) / sum};
}

} // namespace

cCompressedImage::cCompressedImage(int compressionType)
    : cImage(kTopDown, {0, 0}, kColorSpaceRGB, kComponentUInt8)
{
    if (compressionType == 0)
        throw zopCore::cExceptionBase("Use cImage directly to create uncompressed images.");
    mCompressionType = compressionType;
    // Other types are accepted here but keep a block size of 0, which resize refuses.
    if (compressionType == kBC1)
        mBlockWidth = mBlockHeight = 4;
    else if (compressionType == kASTC8x8)
        mBlockWidth = mBlockHeight = 8;
}

unsigned cCompressedImage::getBlockBytes() const
{
    if (mCompressionType == kBC1)
        return 8;
    if (mCompressionType == kASTC8x8)
        return 16;
    return 0;
}

void cCompressedImage::resize(Size size, ColorSpace space, ComponentType type, bool keep)
{
    if (mBlockWidth == 0)
        throw zopCore::cExceptionBase("Unsupported compression type.");
    setSize(size);
    setColorSpace(space);
    setComponentType(type);
    // Partly covered blocks count whole: for BC1 a width of 10 gives 13 / 4 = 3 blocks, or 24
    // bytes a row. An empty size still gets one block.
    uint64_t const across = std::max<uint64_t>(1, (uint64_t{size.x} + mBlockWidth - 1) / mBlockWidth);
    uint64_t const down = std::max<uint64_t>(1, (uint64_t{size.y} + mBlockHeight - 1) / mBlockHeight);
    uint64_t const rowBytes = across * getBlockBytes();
    uint64_t const dataSize = rowBytes * down;
    if (dataSize > UINT32_MAX)
        throw zopCore::cExceptionBase("Image dimensions too large");
    setStorage(static_cast<uint32_t>(rowBytes), static_cast<uint32_t>(dataSize), keep && getDataSize() != 0);
}

void cCompressedImage::setData(void const* source)
{
    // source must hold getDataSize() bytes, a size that resize sets.
    if (source && getDataSize())
        std::memcpy(getData(), source, getDataSize());
}

bool cCompressedImage::getPixel(unsigned x, unsigned y, void* out) const
{
    if (x >= getWidth() || y >= getHeight() || mCompressionType != kBC1)
    {
        std::memset(out, 0, getBytesPerPixel());
        return false;
    }
    // The texel is decoded to four bytes; the caller's pixel may be smaller.
    unsigned char bytes[4];
    // Texel (5, 6) of a BC1 image 10 wide lies in block 1 + 1 * 3 = 4, so its data starts at byte
    // 32.
    size_t const block = x / 4 + size_t{y / 4} * (getRowBytes() / 8);
    unsigned char const* data = getConstData() + block * 8;
    uint16_t const colour0 = readUInt16LE(data);
    uint16_t const colour1 = readUInt16LE(data + 2);
    uint32_t const indices = data[4] | data[5] << 8 | data[6] << 16 | static_cast<uint32_t>(data[7]) << 24;
    // Two bits per texel, row by row from the lowest: texel (5, 6) is column 1 of row 2 in its
    // block, so the shift is 2 * 9 = 18.
    unsigned const index = indices >> (2 * (4 * (y % 4) + (x % 4))) & 3;
    sFields const c0 = fieldsOf(colour0);
    sFields const c1 = fieldsOf(colour1);
    // The order of the stored colours picks the palette: with colour0 larger, indices 2 and 3 are
    // blends by thirds; otherwise 2 is the halfway blend and 3 is transparent black.
    if (index == 0)
        store(c0, bytes);
    else if (index == 1)
        store(c1, bytes);
    else if (colour0 > colour1)
        store(index == 2 ? mix(c0, 2, c1, 1) : mix(c0, 1, c1, 2), bytes);
    else if (index == 2)
        store(mix(c0, 1, c1, 1), bytes);
    else
        std::memset(bytes, 0, 4);
    std::memcpy(out, bytes, std::min(getBytesPerPixel(), 4u));
    return true;
}

void cCompressedImage::refuseWrite()
{
    throw zopCore::cExceptionBase("Write not supported on compressed image.");
}

void cCompressedImage::setPixel(unsigned, unsigned, void const*)
{
    refuseWrite();
}

void cCompressedImage::setPixels(unsigned, unsigned, unsigned, unsigned, void const*)
{
    refuseWrite();
}

void cCompressedImage::copyPixels(cImage const&, unsigned char)
{
    refuseWrite();
}

void cCompressedImage::copyRegion(cImage const&, Size, Size, Size)
{
    refuseWrite();
}

void cCompressedImage::copyDataTo(void*) const
{
    refuseWrite();
}

void cCompressedImage::fill(void const*)
{
    refuseWrite();
}

void cCompressedImage::fillRect(unsigned, unsigned, unsigned, unsigned, void const*)
{
    refuseWrite();
}

unsigned char* cCompressedImage::getWritableData()
{
    // Needs no return value, as refuseWrite is noreturn.
    refuseWrite();
}

} // namespace zopImaging
