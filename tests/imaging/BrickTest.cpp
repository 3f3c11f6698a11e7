/*
 * Tests the two packed brick formats, both a small table of values followed by one index per
 * voxel. Label bricks hold 16-bit words and widen their indices as the table grows; colour bricks
 * hold bytes with fixed 6-bit indices. Expected sizes and headers are written out as numbers, so a
 * change of layout fails here even if packing and unpacking still agree with each other. Other
 * tests cover edits to the label table, malformed input and the refusal of a value that no longer
 * fits.
 */
#include "imaging/cColor6BitBrick.h"
#include "imaging/cVariableBitBrick.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zopImaging;

namespace
{

// A label brick of edge 8 whose voxel v holds values[v % values.size()].
cVariableBitBrick labelBrick(std::vector<uint16_t> const& values)
{
    cVariableBitBrick brick(8);
    // 512 is 8 x 8 x 8. Voxel v lies at x = v & 7, y = (v >> 3) & 7, z = v >> 6, so x runs
    // fastest.
    std::vector<uint16_t> voxels(512);
    for (size_t v = 0; v < voxels.size(); ++v)
        voxels[v] = values[v % values.size()];
    brick.setVoxels(voxels.data());
    return brick;
}

TEST(BrickTest, LabelPackedSizesAndHeaders)
{
    struct sCase
    {
        uint32_t valueCount;
        uint32_t words;
        uint16_t header;
    };
    // The header holds index bits minus 1 in its top 4 bits and value count minus 1 in the lower
    // 12. For 300 values, 299 is 0x12B and 16-bit indices give 0xF, so 0xF12B. The size is 1
    // header word, the values and 512 x bits / 16 index words: 1 + 16 + 128 = 145 for 16 values. A
    // single value needs no indices, which leaves 2 words.
    for (sCase const c :
         {sCase{1, 2, 0}, sCase{2, 35, 0x0001}, sCase{16, 145, 0x300F}, sCase{300, 813, 0xF12B}})
    {
        std::vector<uint16_t> values(c.valueCount);
        for (uint32_t i = 0; i < c.valueCount; ++i)
            values[i] = uint16_t(i * 7);
        cVariableBitBrick const brick = labelBrick(values);
        EXPECT_EQ(brick.getPackedSize().first, c.words) << c.valueCount;
        // Given no target, pack() returns a new array that the caller owns.
        std::unique_ptr<uint16_t[]> packed(brick.pack(nullptr));
        EXPECT_EQ(packed[0], c.header) << c.valueCount;
        EXPECT_EQ(brick.getPackedSizeOf(packed.get()), c.words);

        cVariableBitBrick round(8);
        round.unpack(packed.get(), c.words);
        // The step of 37 reaches different positions in x, y and z; voxel 37 is (5, 4, 0).
        for (uint32_t v = 0; v < 512; v += 37)
            EXPECT_EQ(round.getVoxel(v & 7, (v >> 3) & 7, v >> 6), values[v % c.valueCount]);
    }
}

TEST(BrickTest, SingleValueUnpackReadsTwoWords)
{
    uint16_t const packed[2] = {0, 42};
    cVariableBitBrick brick(8);
    brick.unpack(packed, 2);
    EXPECT_EQ(brick.getValueCount(), 1u);
    EXPECT_EQ(brick.getVoxel(7, 7, 7), 42);
    // The packed form has no index words, yet the unpacked brick still offers an index of 0 up to
    // its last voxel.
    EXPECT_EQ(brick.getIndices()[511], 0);
}

TEST(BrickTest, MalformedLabelBricksAreRefused)
{
    cVariableBitBrick brick(8);
    std::vector<uint16_t> const wrongWidth = {0x0001, 1, 2}; // two values need 32 index words
    std::vector<uint16_t> tooMany(4200, 0);
    tooMany[0] = 0xFFFF; // 4096 values exceed 512 voxels
    std::vector<uint16_t> badIndex(35, 0);
    badIndex[0] = 0x1002; // three values, 2-bit indices
    std::vector<uint16_t> badIndex3(1 + 3 + 128, 0);
    badIndex3[0] = 0x1002;
    badIndex3[4] = 0xC000;                               // index 3 of a three-value palette
    std::vector<uint16_t> const badHeader = {0x1000, 5}; // one value with a width field
    // The list holds pointers, so the vectors aren't copied.
    for (std::vector<uint16_t> const* words : std::initializer_list<std::vector<uint16_t> const*>{
             &wrongWidth, &tooMany, &badIndex, &badIndex3, &badHeader})
        EXPECT_EQ(messageOf([&] { brick.unpack(words->data(), words->size()); }), "Malformed brick.");
}

TEST(BrickTest, SetVoxelAndPaletteOptimisation)
{
    cVariableBitBrick brick = labelBrick({9, 3});
    // 3 is already in the table, so the count stays 2. The value 9 is still used by voxels 2, 4
    // and so on, which leaves optimizePalette() nothing to drop.
    brick.setVoxel(0, 0, 0, 3);
    EXPECT_EQ(brick.getValueCount(), 2u);
    EXPECT_TRUE(brick.isModified());
    EXPECT_FALSE(brick.optimizePalette());
    EXPECT_EQ(brick.getValues()[0], 9);
    EXPECT_EQ(brick.getValues()[1], 3);

    for (uint32_t z = 0; z < 8; ++z)
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 8; ++x)
                brick.setVoxel(x, y, z, 5);
    // Overwriting the last use of a value doesn't remove it: 9 and 3 stay beside 5 until
    // optimizePalette() runs.
    EXPECT_EQ(brick.getValueCount(), 3u);
    EXPECT_TRUE(brick.optimizePalette());
    EXPECT_EQ(brick.getValueCount(), 1u);
    EXPECT_EQ(brick.getVoxel(3, 4, 5), 5);
}

TEST(BrickTest, FullPaletteRefusesNewValue)
{
    // Edge 2 gives 8 voxels, and the loop gives each its own value from 100 to 107. Adding 7 is
    // refused even though the write would end the only use of 100.
    cVariableBitBrick brick(2);
    for (uint16_t v = 0; v < 8; ++v)
        brick.setVoxel(v & 1, (v >> 1) & 1, v >> 2, uint16_t(100 + v));
    EXPECT_EQ(messageOf([&] { brick.setVoxel(0, 0, 0, 7); }),
              "Number of voxel ids must be less than brick size");
}

TEST(BrickTest, RemoveUnusedZeroAndMergeValues)
{
    cVariableBitBrick brick = labelBrick({0, 4, 6});
    // Voxels 0, 3, 6 and so on were the ones holding 0. After this loop 0 is in the table without
    // a voxel, the state removeUnusedZero() is meant for.
    for (uint32_t v = 0; v < 512; v += 3)
        brick.setVoxel(v & 7, (v >> 3) & 7, v >> 6, 4);
    brick.removeUnusedZero();
    EXPECT_EQ(brick.getValueCount(), 2u);
    EXPECT_EQ(brick.getVoxel(0, 0, 0), 4);
    EXPECT_EQ(brick.getVoxel(2, 0, 0), 6);

    // Each pair is the value to keep, then the value to replace: 6 becomes 2, while the pair with
    // 1 finds no voxel to change.
    EXPECT_TRUE(brick.mergeValues({{4, 1}, {2, 6}}));
    EXPECT_EQ(brick.getVoxel(2, 0, 0), 2);
    EXPECT_EQ(brick.getVoxel(0, 0, 0), 4);
}

TEST(BrickTest, ColourPackedSizesAndDecoding)
{
    cColor6BitBrick brick(8);
    std::vector<uint8_t> table(64 * 3);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = uint8_t(i + 1);
    std::vector<uint8_t> indices(512);
    for (uint32_t count : {1u, 2u, 64u})
    {
        for (size_t v = 0; v < indices.size(); ++v)
            indices[v] = uint8_t(v % count);
        uint8_t* packed = nullptr;
        size_t const size = brick.pack(nullptr, table.data(), count, indices.data(), kColorSpaceRGB, &packed);
        std::unique_ptr<uint8_t[]> owner(packed);
        // One count byte, 3 bytes per colour and, from two colours on, 512 x 6 / 8 = 384 index
        // bytes, rounded up to an even size. Two colours give 1 + 6 + 384 = 391, so 392; 64 give
        // 577, so 578.
        EXPECT_EQ(size, count == 1 ? 4u : count == 2 ? 392u : 578u);
        EXPECT_EQ(cColor6BitBrick::getPackedSize(packed), size);
        EXPECT_TRUE(brick.isWellFormed(packed, size));
        // Four 6-bit indices fill 3 bytes, so voxels 0 to 3 cover each way an index can lie across
        // bytes, and voxel 4 starts the next group.
        for (uint32_t v : {0u, 1u, 2u, 3u, 4u, 255u, 511u})
        {
            uint8_t rgb[3];
            brick.decodeVoxel(packed, v & 7, (v >> 3) & 7, v >> 6, rgb);
            EXPECT_EQ(rgb[0], table[3 * (v % count)]) << count << " " << v;
        }
    }
}

TEST(BrickTest, ColourTwoVoxelBitLayoutAndBgr)
{
    std::vector<uint8_t> packed(392, 0);
    packed[0] = 1;
    uint8_t const colours[6] = {10, 20, 30, 40, 50, 60};
    std::copy(colours, colours + 6, packed.begin() + 1);
    // Indices start right after the two colours, highest bit first. Voxel 0 takes the top 6 bits
    // of byte 7, which are 0. Voxel 1 takes the low 2 bits of byte 7 and the top 4 of byte 8,
    // binary 000001, so colour 1.
    packed[7] = 0x00;
    packed[8] = 0x10;
    cColor6BitBrick brick(8);
    uint8_t rgb[3];
    brick.decodeVoxel(packed.data(), 0, 0, 0, rgb);
    EXPECT_EQ(rgb[0], 10);
    brick.decodeVoxel(packed.data(), 1, 0, 0, rgb);
    EXPECT_EQ(rgb[0], 40);

    uint8_t const bgr[3] = {1, 2, 3};
    uint8_t const index[512] = {};
    uint8_t out[4];
    EXPECT_EQ(brick.pack(out, bgr, 1, index, kColorSpaceBGR), 4u);
    // The table is stored as RGB, so the BGR input 1, 2, 3 is packed as 3, 2, 1 after the count
    // byte.
    EXPECT_EQ(out[1], 3);
    EXPECT_EQ(out[3], 1);
    EXPECT_EQ(messageOf([&] { brick.pack(out, bgr, 1, index, kColorSpaceRGBA); }),
              "Colorspace must be either RGB or BGR.");
}

TEST(BrickTest, MalformedColourBrickIsDetectedAndDecodesInsideTable)
{
    cColor6BitBrick brick(8);
    std::vector<uint8_t> packed(392, 0xFF); // two colours, every number 63
    packed[0] = 1;
    EXPECT_FALSE(brick.isWellFormed(packed.data(), packed.size()));
    EXPECT_FALSE(brick.isWellFormed(packed.data(), 100));
    uint8_t rgb[3];
    brick.decodeVoxel(packed.data(), 5, 5, 5, rgb); // stays inside the table
    EXPECT_EQ(rgb[0], 0xFF);
    // The byte holds the count minus 1, so 64 claims 65 colours, one more than a 6-bit index can
    // reach.
    packed[0] = 64;
    EXPECT_FALSE(brick.isWellFormed(packed.data(), packed.size()));
}

} // namespace
