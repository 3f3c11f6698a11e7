#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/phantom/core/Vec3.h"

namespace phantom
{

// Packed bricks and volume files, written from the format description of the volume files
// (type line, header block, value bounds, brick-index tables, packed label and colour bricks),
// independently of the framework's readers so that reading them back is a real cross-check.

// A packed label brick: header word, palette in order of first appearance, indices packed most
// significant bit first (1, 2, 4, 8 or 16 bits each).
std::vector<uint16_t> packLabelBrick(std::vector<uint16_t> const& voxels);
// A packed 6-bit colour brick of edge 8 (at most 64 colours): count - 1, the colours, then 385
// index bytes of four 6-bit numbers in three bytes.
std::string packColourBrick(std::vector<sRGB> const& palette, std::vector<uint8_t> const& indices);

struct sVolumeHeader
{
    uint32_t edge = 8;
    std::array<uint32_t, 3> size{};
    std::array<uint32_t, 3> offset{};
    std::array<float, 3> voxelSize{};
    int version = 3;
    bool brickIndex = false;
    std::string text;
    bool byteReversed = false; // the ten header words (and mask brick words) stored big-endian
};

// The type line and header block as the given version stores it.
std::string volumeHeader(std::string const& type, sVolumeHeader const& h);

struct sValueBound
{
    uint16_t label;
    std::array<uint32_t, 3> min, max;
};

// A label volume file: value bounds (version 3 and above) built brick by brick in palette order,
// then the packed bricks in index order. Voxels beyond the volume in partial bricks are 0.
std::string labelVolumeFile(sVolumeHeader const& h, std::vector<uint16_t> const& labels,
                            std::vector<sValueBound>* bounds = nullptr);

// The bricks of a colour volume, each reduced to at most 64 colours (colours seen at least eight
// times kept exactly, the rest by median cut; black kept as its own entry and never used for
// tissue), and the file with the slab and brick-end tables when the header asks for them.
struct sColourBricks
{
    std::vector<std::string> bricks; // in index order
    std::vector<sRGB> decoded;       // the voxels as the packed bricks give them back
};
sColourBricks packColourVolume(std::array<uint32_t, 3> size, std::vector<sRGB> const& voxels);
std::string colourVolumeFile(sVolumeHeader const& h, sColourBricks const& bricks);

// An uncompressed volume: header, voxel format (1: signed 16-bit), voxels x fastest.
std::string uncompressedVolumeFile(sVolumeHeader const& h, std::vector<int16_t> const& voxels);

// The legacy raw volume: 256-byte header (little-endian with the extension marker), voxels.
std::string rawVolumeFile(std::array<uint16_t, 3> size, std::array<float, 3> voxelSize,
                          std::vector<int16_t> const& voxels);

// A three-dimensional NRRD file of signed 16-bit samples, little-endian, gzip encoded.
std::string nrrdFile(std::array<uint32_t, 3> size, std::array<float, 3> voxelSize,
                     std::vector<int16_t> const& voxels);

} // namespace phantom
