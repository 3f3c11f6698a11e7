#pragma once

#include "imaging/ColorSpace.h"
#include "imaging/cBrickBase.h"
#include "math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace zopImaging
{

// A colour brick: up to 64 RGB colours and a 6-bit colour number per voxel.
// Its packed form (bytes): byte 0 colour count - 1; then the colours, red,
// green, blue each; then, for two colours or more, edge^3 / 4 * 3 + 1 index
// bytes holding the 6-bit numbers as a bit stream, most significant bit first.
class cColor6BitBrick : public cBrickBase
{
public:
    // Bytes of a packed brick that are ever read (the largest brick is one more).
    static constexpr size_t kMaxReadBytes = 577;
    static constexpr size_t kMaxPackedBytes = 578;

    explicit cColor6BitBrick(uint8_t edge);
    cColor6BitBrick(cColor6BitBrick const&) = delete;
    cColor6BitBrick& operator=(cColor6BitBrick const&) = delete;
    ~cColor6BitBrick() override { release(); }

    void clear() override;
    uint32_t getValueCount() const override { return mCount; }
    void allocate() override;
    void release() override;
    bool isAllocated() const override { return mColors != nullptr; }

    uint8_t const* getVoxel(uint32_t x, uint32_t y, uint32_t z) const;
    void setVoxel(uint32_t x, uint32_t y, uint32_t z, uint8_t const* rgb);
    void setData(uint8_t const* rgb);
    uint8_t const* getData() const { return mColors.get(); }

    // Expands a packed brick to one RGB per voxel.
    void unpack(uint8_t const* packed);
    // The colour of one voxel read in place from a packed brick, using this
    // brick's logarithms. A colour number beyond the brick's colour count reads
    // as the first colour, so no read leaves the colour table.
    void decodeVoxel(uint8_t const* packed, uint32_t x, uint32_t y, uint32_t z, uint8_t* rgb) const
    {
        decodeNumber(packed, voxelNumber(x, y, z), rgb);
    }
    // The colours of the 2 x 2 x 2 block from relative voxel (i, j, k) of a
    // volume of the dimensions built of bricks of edge 2^log2Edge, corners x
    // fastest, then y, then z; brickAt(bx, by, bz) gives a packed brick, or null
    // for an empty (black) one. False, nothing read, when the block is not wholly
    // inside.
    template <typename BrickAt>
    bool decodeBlock(zopMath::Vector3<uint32_t> const& dimensions, int32_t log2Edge, uint32_t edgeMask,
                     uint32_t i, uint32_t j, uint32_t k, uint8_t (*corners)[3], BrickAt const& brickAt) const
    {
        zopMath::Vector3<uint32_t> const& d = dimensions;
        if (i >= d.x - 1 || j >= d.y - 1 || k >= d.z - 1 || d.x < 2 || d.y < 2 || d.z < 2)
            return false;
        int32_t const s = log2Edge;
        uint32_t const m = edgeMask;
        if ((i & m) != m && (j & m) != m && (k & m) != m)
        {
            // The block lies in one brick: one lookup, one colour table.
            decodeBlockInBrick(brickAt(i >> s, j >> s, k >> s), i & m, j & m, k & m, corners);
            return true;
        }
        for (int c = 0; c < 8; ++c)
        {
            uint32_t const x = i + (c & 1), y = j + ((c >> 1) & 1), z = k + (c >> 2);
            uint8_t const* p = brickAt(x >> s, y >> s, z >> s);
            if (!p)
                corners[c][0] = corners[c][1] = corners[c][2] = 0;
            else
                decodeVoxel(p, x & m, y & m, z & m, corners[c]);
        }
        return true;
    }
    // The 2 x 2 x 2 block from voxel (x, y, z) of one packed brick (null: an
    // empty one), the block inside the brick.
    void decodeBlockInBrick(uint8_t const* packed, uint32_t x, uint32_t y, uint32_t z,
                            uint8_t (*corners)[3]) const
    {
        if (!packed || packed[0] == 0)
        {
            uint8_t const rgb[3] = {packed ? packed[1] : uint8_t(0), packed ? packed[2] : uint8_t(0),
                                    packed ? packed[3] : uint8_t(0)};
            for (int c = 0; c < 8; ++c)
                std::memcpy(corners[c], rgb, 3);
            return;
        }
        uint32_t const n = packed[0] + 1u;
        uint8_t const* indexBytes = packed + 1 + 3 * n;
        uint32_t const v = voxelNumber(x, y, z);
        uint32_t const row = 1u << getLog2Edge(), layer = 1u << getLog2Area();
        uint32_t const offsets[8] = {0, 1, row, row + 1, layer, layer + 1, layer + row, layer + row + 1};
        for (int c = 0; c < 8; ++c)
        {
            uint32_t const number = colourNumber(indexBytes, v + offsets[c]);
            std::memcpy(corners[c], packed + 1 + 3 * (number < n ? number : 0), 3);
        }
    }
    static void decodeNumber(uint8_t const* packed, uint32_t v, uint8_t* rgb)
    {
        if (packed[0] == 0)
        {
            rgb[0] = packed[1];
            rgb[1] = packed[2];
            rgb[2] = packed[3];
            return;
        }
        uint32_t const n = packed[0] + 1u;
        uint32_t const k = colourNumber(packed + 1 + 3 * n, v);
        uint8_t const* c = packed + 1 + 3 * (k < n ? k : 0);
        rgb[0] = c[0];
        rgb[1] = c[1];
        rgb[2] = c[2];
    }
    static uint32_t colourNumber(uint8_t const* indexBytes, uint32_t v)
    {
        uint32_t const bit = v * 6;
        uint32_t const pair = (uint32_t(indexBytes[bit >> 3]) << 8) | indexBytes[(bit >> 3) + 1];
        return (pair >> (10 - (bit & 7))) & 63u;
    }

    // Packs the colour table (count colours) and one colour number per voxel;
    // destination is allocated zeroed with new[] when null (the caller owns
    // it, returned through allocated). Throws "Colorspace must be either RGB or
    // BGR." for other spaces. Returns the packed byte size.
    size_t pack(uint8_t* destination, uint8_t const* colourTable, uint32_t count, uint8_t const* indices,
                ColorSpace space, uint8_t** allocated = nullptr) const;

    static size_t getPackedSize(uint8_t const* packed) { return packed[0] == 0 ? 4 : 3u * packed[0] + 389; }
    static size_t getAlignedPackedSize(uint8_t const* packed)
    {
        return (getPackedSize(packed) + 3) & ~size_t(3);
    }
    static size_t getPackedIndexBytes(uint32_t count, uint32_t edge);
    static uint32_t getColorCount(uint8_t const* packed) { return packed[0] + 1u; }
    // Whether a packed brick of this brick's edge fits availableBytes, has at
    // most 64 colours and only colour numbers below its count.
    bool isWellFormed(uint8_t const* packed, size_t availableBytes) const;

private:
    uint8_t mCount = 0;
    std::unique_ptr<uint8_t[]> mColors;
};

} // namespace zopImaging
