#include <gtest/gtest.h>

#include "tools/phantom/formats/VolumeFile.h"

using namespace phantom;

namespace
{

constexpr size_t kVoxels = 512;

} // namespace

TEST(PhantomPackedBricks, LabelBricksPackToTheDocumentedWords)
{
    // One value: the header 0 and the value.
    EXPECT_EQ(packLabelBrick(std::vector<uint16_t>(kVoxels, 42)), (std::vector<uint16_t>{0, 42}));

    // Values {0, 7}: header 0x0001, two palette words, 32 index words of one bit each, most
    // significant bit first.
    std::vector<uint16_t> two(kVoxels, 0);
    two[1] = 7;
    two[511] = 7;
    auto packed = packLabelBrick(two);
    ASSERT_EQ(packed.size(), 35u);
    EXPECT_EQ(packed[0], 0x0001);
    EXPECT_EQ(packed[1], 0);
    EXPECT_EQ(packed[2], 7);
    EXPECT_EQ(packed[3], 0x4000);
    EXPECT_EQ(packed[34], 0x0001);

    // 300 values: 16-bit indices, bits field 15 and count field 299.
    std::vector<uint16_t> many(kVoxels);
    for (size_t v = 0; v < kVoxels; ++v)
        many[v] = uint16_t(1000 + v % 300);
    packed = packLabelBrick(many);
    ASSERT_EQ(packed.size(), 1u + 300 + 512);
    EXPECT_EQ(packed[0] >> 12, 15);
    EXPECT_EQ(packed[0] & 0x0FFF, 299);
    EXPECT_EQ(packed[301], 0);
    EXPECT_EQ(packed[301 + 300], 0); // voxel 300 repeats value 1000, palette position 0
}

TEST(PhantomPackedBricks, ColourBricksPackToTheDocumentedBytes)
{
    std::vector<sRGB> one{{10, 20, 30}};
    EXPECT_EQ(packColourBrick(one, std::vector<uint8_t>(kVoxels, 0)), std::string("\x00\x0a\x14\x1e", 4));

    // Two colours: 1 + 6 + 385 bytes; voxel 0 colour 0 and voxel 1 colour 1 give index bytes
    // 0x00, 0x10 (the low two bits of byte 0 and the top four of byte 1).
    std::vector<uint8_t> indices(kVoxels, 0);
    indices[1] = 1;
    auto packed = packColourBrick({{1, 2, 3}, {4, 5, 6}}, indices);
    ASSERT_EQ(packed.size(), 392u);
    EXPECT_EQ(uint8_t(packed[0]), 1);
    EXPECT_EQ(uint8_t(packed[7]), 0x00);
    EXPECT_EQ(uint8_t(packed[8]), 0x10);

    // Voxel 3 of four takes the low six bits of the third byte.
    indices.assign(kVoxels, 0);
    indices[3] = 63;
    std::vector<sRGB> palette(64, sRGB{9, 9, 9});
    packed = packColourBrick(palette, indices);
    ASSERT_EQ(packed.size(), 3u * 64 + 386);
    EXPECT_EQ(uint8_t(packed[1 + 192 + 2]), 0x3F);
}

TEST(PhantomPackedBricks, LabelFileStoresValueBoundsInBrickAndPaletteOrder)
{
    // A 9 x 8 x 8 volume: two bricks along x, the second partial (its missing voxels are 0).
    sVolumeHeader h;
    h.size = {9, 8, 8};
    h.voxelSize = {2, 2, 2};
    std::vector<uint16_t> labels(9 * 8 * 8, 5);
    labels[8] = 3; // voxel (8, 0, 0), in the second brick
    std::vector<sValueBound> bounds;
    std::string file = labelVolumeFile(h, labels, &bounds);
    ASSERT_EQ(bounds.size(), 3u);
    EXPECT_EQ(bounds[0].label, 5);
    EXPECT_EQ(bounds[0].max, (std::array<uint32_t, 3>{15, 7, 7}));
    EXPECT_EQ(bounds[1].label, 3);
    EXPECT_EQ(bounds[1].min, (std::array<uint32_t, 3>{8, 0, 0}));
    EXPECT_EQ(bounds[2].label, 0);
    EXPECT_EQ(file.rfind("VariableBitBrickVolume\n\x83", 0), 0u);
    // Type line, 2,089 header bytes, the count and three 26-byte entries, then the bricks.
    size_t body = 23 + 2089 + 2 + 3 * 26;
    EXPECT_EQ(file.size(),
              body + 2 * 2 /* brick of one value */ + 2 * (1 + 3 + 64) /* three values, 2 bits */);
}

TEST(PhantomPackedBricks, ByteReversedAndVersionTwoHeaders)
{
    sVolumeHeader h;
    h.size = {8, 8, 8};
    h.voxelSize = {1, 1, 1};
    h.byteReversed = true;
    std::string reversed = volumeHeader("VariableBitBrickVolume", h);
    EXPECT_EQ(uint8_t(reversed[23]), 0x03);
    EXPECT_EQ(reversed.substr(24, 4), std::string("\0\0\0\x08", 4));
    h.byteReversed = false;
    h.version = 2;
    EXPECT_EQ(volumeHeader("VariableBitBrickVolume", h).size(), 23u + 41);
}
