/*
 * Holds a brick as plain RGB per voxel and converts to and from the packed byte form. unpack fills
 * the stored voxels, while pack takes its colour table and numbers from the caller and leaves the
 * stored voxels alone. The decoders are not told the buffer's length, so isWellFormed is the check
 * to run before decoding bytes of unknown origin.
 */
#include "imaging/cColor6BitBrick.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <cstring>

namespace zopImaging
{

cColor6BitBrick::cColor6BitBrick(uint8_t edge)
{
    setSize(edge);
}

void cColor6BitBrick::clear()
{
    mCount = 0;
    if (mColors)
        std::memset(mColors.get(), 0, size_t(getVolume()) * 3);
}

void cColor6BitBrick::allocate()
{
    mColors = std::make_unique<uint8_t[]>(size_t(getVolume()) * 3);
}

void cColor6BitBrick::release()
{
    mColors.reset();
}

uint8_t const* cColor6BitBrick::getVoxel(uint32_t x, uint32_t y, uint32_t z) const
{
    return mColors.get() + size_t(voxelNumber(x, y, z)) * 3;
}

void cColor6BitBrick::setVoxel(uint32_t x, uint32_t y, uint32_t z, uint8_t const* rgb)
{
    std::memcpy(mColors.get() + size_t(voxelNumber(x, y, z)) * 3, rgb, 3);
    // A changed voxel may bring a new colour, so the count from unpack no longer holds.
    mCount = 0;
}

void cColor6BitBrick::setData(uint8_t const* rgb)
{
    std::memcpy(mColors.get(), rgb, size_t(getVolume()) * 3);
}

void cColor6BitBrick::unpack(uint8_t const* packed)
{
    mCount = uint8_t(packed[0] + 1u);
    for (uint32_t v = 0; v < getVolume(); ++v)
        decodeNumber(packed, v, mColors.get() + size_t(v) * 3);
}

size_t cColor6BitBrick::getPackedIndexBytes(uint32_t count, uint32_t edge)
{
    // For edge 8 this is 512 / 4 * 3 + 1 = 385. The last byte is there because colourNumber reads
    // two bytes at a time: voxel 511 starts at bit 3066 and reads bytes 383 and 384.
    return count < 2 ? 0 : size_t(edge) * edge * edge / 4 * 3 + 1;
}

size_t cColor6BitBrick::pack(uint8_t* destination, uint8_t const* colourTable, uint32_t count,
                             uint8_t const* indices, ColorSpace space, uint8_t** allocated) const
{
    if (space != kColorSpaceRGB && space != kColorSpaceBGR)
        throw zopCore::cExceptionBase("Colorspace must be either RGB or BGR.");
    size_t const indexBytes = count >= 2 ? 385 : 0;
    size_t const size = 3 * size_t(count) + indexBytes + 1;
    if (!destination)
    {
        destination = new uint8_t[size]();
        if (allocated)
            *allocated = destination;
    }
    for (uint32_t c = 0; c < count; ++c)
    {
        uint8_t const* in = colourTable + 3 * c;
        uint8_t* out = destination + 1 + 3 * c;
        bool const swap = space == kColorSpaceBGR;
        out[0] = swap ? in[2] : in[0];
        out[1] = in[1];
        out[2] = swap ? in[0] : in[2];
    }
    if (count <= 1)
    {
        destination[0] = 0;
        return size;
    }
    destination[0] = uint8_t(count - 1);
    uint8_t* stream = destination + 1 + 3 * count;
    // The numbers are merged in with OR, so old bits in a caller's buffer must go first.
    std::memset(stream, 0, indexBytes);
    for (uint32_t v = 0; v < getVolume(); ++v)
    {
        uint32_t const bit = v * 6;
        // Mirrors the shift in colourNumber. Voxel 1 starts at bit 6, so its number moves up by 4:
        // two bits end byte 0 and four begin byte 1.
        uint32_t const shifted = uint32_t(indices[v] & 63u) << (10 - (bit & 7));
        stream[bit >> 3] |= uint8_t(shifted >> 8);
        stream[(bit >> 3) + 1] |= uint8_t(shifted);
    }
    return size;
}

bool cColor6BitBrick::isWellFormed(uint8_t const* packed, size_t availableBytes) const
{
    if (availableBytes < 4)
        return false;
    if (packed[0] == 0)
        return true;
    uint32_t const n = packed[0] + 1u;
    size_t const needed = 1 + 3 * size_t(n) + getPackedIndexBytes(n, getEdge());
    // Settled before the loop below reads any index bytes.
    if (packed[0] > 63 || needed > availableBytes)
        return false;
    uint8_t const* stream = packed + 1 + 3 * n;
    for (uint32_t v = 0; v < getVolume(); ++v)
        if (colourNumber(stream, v) >= n)
            return false;
    return true;
}

} // namespace zopImaging
