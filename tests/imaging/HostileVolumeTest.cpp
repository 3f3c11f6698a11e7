// Volume and NRRD files written by the project's own writers, then corrupted
// the way a damaged or hostile download would be.

#include "imaging/cColor6BitBrickVolume.h"
#include "imaging/cStreamedColorVolume.h"
#include "imaging/cVariableBitBrickVolume.h"
#include "imaging/cVolumeDataIO.h"

#include "ExceptionMessage.h"
#include "VolumeStreams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace zopImaging;

namespace
{

constexpr size_t kMaskHeader = 23;   // "VariableBitBrickVolume\n"
constexpr size_t kColourHeader = 21; // "Color6BitBrickVolume\n"
// Field offsets inside the header block.
constexpr size_t kEdgeAt = 1, kSizeAt = 5, kVoxelSizeAt = 29, kAxesAt = 41;

// Overwrites bytes in place, in host byte order, and never grows the file, so at plus the size of
// T must stay within it. T fixes how many bytes change, which is why callers pass typed literals
// such as 524288u and 0.0f.
template <typename T>
void put(std::string& file, size_t at, T value)
{
    std::memcpy(file.data() + at, &value, sizeof value);
}

// A 16 x 8 x 8 mask of two bricks, version 3, with label 7 at one voxel.
std::string maskFile()
{
    // The offset of 4 in x matters to the label bounds test: it leaves columns before the grid
    // that a corrupted bound can name.
    cVariableBitBrickVolume volume(Vector3u{16, 8, 8}, Vector3i{4, 0, 0}, Vector3f{1, 1, 1}, 8);
    volume.getCachedBrick(1, true)->setVoxel(2, 3, 4, 7);
    volume.commitCachedBricks(nullptr);
    volume.buildValueBounds(nullptr);
    cBytesOutputStream out;
    cVolumeDataIO::exportVariableBitBrickVolume(volume, out, nullptr, 3);
    return out.mBytes;
}

// A version-4 colour file with brick tables: 16 x 8 x depth voxels in bricks of
// two colours each.
std::string colourFile(uint32_t depth = 8)
{
    Vector3u const dims{16, 8, depth};
    std::vector<uint8_t> rgb(size_t(dims.x) * dims.y * dims.z * 3);
    // Red alternates between 10 and 200 from voxel to voxel, so each brick holds both colours and
    // its data starts with a head byte of 1.
    for (size_t v = 0; v < rgb.size() / 3; ++v)
        rgb[3 * v] = v % 2 ? 200 : 10;
    auto volume = cColor6BitBrickVolume::create(dims, {}, {1, 1, 1}, rgb.data());
    cBytesOutputStream out;
    cVolumeDataIO::exportColor6BitBrickVolume(*volume, out, nullptr);
    return out.mBytes;
}

std::string readMessage(std::string const& file)
{
    return messageOf(
        [&]
        {
            cBytesInputStream in(file);
            cVolumeDataIO::readVolume(in, nullptr);
        });
}

// Only the constructor runs here, so the message comes from what is checked on opening, not from a
// brick decoded later.
std::string streamMessage(std::string const& file)
{
    return messageOf([&] { cStreamedColorVolume volume(std::make_unique<cBytesInputStream>(file)); });
}

TEST(HostileVolumeTest, StreamedBricksAreCheckedAsTheyAreRead)
{
    std::string file = colourFile();
    // Past the header come one 8-byte slab offset, as a depth of 8 gives a single slab, and two
    // 4-byte entries, one for each brick. The first brick's head byte follows.
    size_t const body = kColourHeader + cVolumeDataIO::kHeaderSize + 8 + 2 * 4;
    ASSERT_EQ(uint8_t(file[body]), 1); // two colours
    for (uint8_t head : {uint8_t(63), uint8_t(255)})
    {
        file[body] = char(head);
        // Read whole, the brick's size runs past the file.
        EXPECT_EQ(readMessage(file), "End of file reached prematurely.");
        // Opening is outside messageOf and has to succeed despite the bad head byte: the brick is
        // judged only when a voxel in it is fetched. With an edge of 8, x = 1 falls in the damaged
        // brick and x = 9 in its neighbour.
        cStreamedColorVolume volume(std::make_unique<cBytesInputStream>(file));
        uint8_t voxel[3];
        EXPECT_EQ(messageOf([&] { volume.getVoxelRel(1, 1, 1, voxel); }), "Malformed brick.");
        EXPECT_TRUE(volume.getVoxelRel(9, 1, 1, voxel)); // the other brick is sound
    }
}

TEST(HostileVolumeTest, StreamedTablesAreCheckedWhenTheVolumeOpens)
{
    std::string const file = colourFile();
    size_t const tables = kColourHeader + cVolumeDataIO::kHeaderSize;
    std::string cut = file;
    cut.resize(cut.size() - 10);
    EXPECT_EQ(streamMessage(cut), "Malformed volume file.");
    // A slab offset that wraps to point back into the tables, and one past the end.
    for (uint64_t slab : {uint64_t(0) - 12, uint64_t(1) << 40, uint64_t(file.size())})
    {
        std::string bad = file;
        // 2^64 - 12 added to a 64-bit position gives a place 12 bytes before it, so a bound tested
        // only on the sum would let it through.
        put(bad, tables, slab);
        EXPECT_EQ(streamMessage(bad), "Malformed volume file.") << slab;
    }
}

// Grids whose brick count wraps in 32 bits or that the file cannot hold.
TEST(HostileVolumeTest, BrickGridsAreBoundedByTheFile)
{
    struct sCase
    {
        uint32_t x, y, z;
    };
    // At an edge of 8, 2^16 voxels along each side make 2^13 bricks, and 2^39 in all, which is 0
    // in 32 bits. UINT32_MAX already wraps when rounded up to whole bricks. The last two cases
    // give 262144 and 131072 bricks, which fit the type but not the file.
    for (sCase const c : {sCase{UINT32_MAX, UINT32_MAX, UINT32_MAX}, sCase{1u << 16, 1u << 16, 1u << 16},
                          sCase{4096, 4096, 8}, sCase{1u << 20, 8, 8}})
    {
        std::string mask = maskFile();
        put(mask, kMaskHeader + kSizeAt, c.x);
        put(mask, kMaskHeader + kSizeAt + 4, c.y);
        put(mask, kMaskHeader + kSizeAt + 8, c.z);
        EXPECT_EQ(readMessage(mask), "Malformed volume file.") << c.x << " " << c.y << " " << c.z;
        std::string colour = colourFile();
        put(colour, kColourHeader + kSizeAt, c.x);
        put(colour, kColourHeader + kSizeAt + 4, c.y);
        put(colour, kColourHeader + kSizeAt + 8, c.z);
        EXPECT_EQ(readMessage(colour), "Malformed volume file.") << c.x;
        EXPECT_EQ(streamMessage(colour), "Malformed volume file.") << c.x;
    }
    // The streamed volume of 2^32 bricks exactly, whose 32-bit total is 0.
    std::string colour = colourFile();
    put(colour, kColourHeader + kSizeAt, 524288u);
    put(colour, kColourHeader + kSizeAt + 4, 524288u);
    EXPECT_EQ(streamMessage(colour), "Malformed volume file.");

    // A byte-reversed header (version byte without its high bit, words big-endian).
    std::string reversed = maskFile();
    reversed[kMaskHeader] = 0x03;
    // The ten words at offsets 1 to 40 run from the edge to the voxel size; the axes from 41 on
    // keep their order.
    for (size_t w = 0; w < 10; ++w)
        std::reverse(reversed.begin() + long(kMaskHeader + 1 + 4 * w),
                     reversed.begin() + long(kMaskHeader + 5 + 4 * w));
    // Stored swapped so that the reader's own swap restores them. The grid is then 2^28 x 2^28 x
    // 15 bricks: the brick count fits 64 bits, but a voxel count of 512 times that does not.
    put(reversed, kMaskHeader + kSizeAt, __builtin_bswap32(INT32_MAX));
    put(reversed, kMaskHeader + kSizeAt + 4, __builtin_bswap32(INT32_MAX));
    put(reversed, kMaskHeader + kSizeAt + 8, __builtin_bswap32(120));
    EXPECT_EQ(readMessage(reversed), "Malformed volume file.");
}

TEST(HostileVolumeTest, HeaderValuesThatWouldReadWronglyAreRefused)
{
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    std::string const voxelSize = "Volume file has a voxel size that is zero or not finite.";
    std::string const axis = "Volume file has an axis that is zero or not finite.";
    struct sCase
    {
        size_t at;
        float value;
        std::string message;
    };
    for (sCase const& c : {sCase{kVoxelSizeAt, nan, voxelSize}, sCase{kVoxelSizeAt + 4, inf, voxelSize},
                           sCase{kVoxelSizeAt + 8, 0, voxelSize}, sCase{kAxesAt + 4, nan, axis}})
    {
        std::string mask = maskFile();
        put(mask, kMaskHeader + c.at, c.value);
        EXPECT_EQ(readMessage(mask), c.message) << c.at;
    }
    // The second axis has to be zero as a whole to be refused, as single zero components are
    // normal in a unit axis.
    std::string zeroAxis = maskFile();
    for (size_t a = 0; a < 3; ++a)
        put(zeroAxis, kMaskHeader + kAxesAt + 12 + 4 * a, 0.0f);
    EXPECT_EQ(readMessage(zeroAxis), axis);

    // The high bit marks the byte order and the low seven bits hold the version, so these read as
    // 5, 126 and 0.
    for (uint8_t version : {uint8_t(0x85), uint8_t(0xFE), uint8_t(0x80)})
    {
        std::string mask = maskFile();
        mask[kMaskHeader] = char(version);
        EXPECT_EQ(readMessage(mask),
                  "Unsupported volume file version " + std::to_string(version & 0x7F) + ".");
    }
    std::string colour = colourFile();
    colour[kColourHeader] = char(0x85);
    EXPECT_EQ(streamMessage(colour), "Unsupported volume file version 5.");
}

TEST(HostileVolumeTest, LabelBoundsMustBeOrderedAndInsideTheVolume)
{
    std::string const good = maskFile();
    // The first entry: a label and its box, minimum x, y, z then maximum x, y, z.
    size_t const box = kMaskHeader + cVolumeDataIO::kHeaderSize + 2 + 2;
    auto const field = [&](int n)
    {
        uint32_t value = 0;
        std::memcpy(&value, good.data() + box + 4 * n, 4);
        return value;
    };
    ASSERT_GE(field(0), 4u); // the offset shifts the boxes
    struct sCase
    {
        int field;
        uint32_t value;
    };
    // Minimum beyond the maximum; a maximum past the grid; a minimum before the offset.
    for (sCase const c : {sCase{0, field(3) + 1}, sCase{1, field(4) + 1}, sCase{3, 20}, sCase{0, 3}})
    {
        std::string file = good;
        // With the offset, the 16 columns are 4 to 19, so 20 is the first past the grid and 3 the
        // last before it.
        put(file, box + 4 * size_t(c.field), c.value);
        EXPECT_EQ(readMessage(file), "Mask volume file has a label bound outside the volume.") << c.field;
    }
    cBytesInputStream in(good);
    EXPECT_EQ(cVolumeDataIO::readVolume(in, nullptr)->getDimensions(), (Vector3u{16, 8, 8}));
}

// The blank line at the end closes the header, and callers append the data right after it. Type
// short means two bytes a sample.
std::string nrrd(std::string const& sizes, std::string const& directions,
                 std::string const& encoding = "gzip")
{
    return "NRRD0004\ntype: short\ndimension: 3\nsizes: " + sizes + "\nspace directions: " + directions +
           "\nendian: little\nencoding: " + encoding + "\n\n";
}

TEST(HostileVolumeTest, NrrdMembersAreBoundedAndCheckedToTheirTrailer)
{
    std::string const unit = "(1,0,0) (0,1,0) (0,0,2)";
    std::string const data(2 * 4 * 4 * 4, '\x01');
    std::string const member = gzipped(data);
    std::string const good = nrrd("4 4 4", unit) + member;
    cBytesInputStream in(good);
    EXPECT_EQ(cVolumeDataIO::readVolume(in, nullptr)->getVoxelSize(), (Vector3f{1, 1, 2}));

    // Zeros inflate about a thousand times: sizes claiming that are refused
    // before anything is allocated.
    std::string const zeros(1 << 20, '\0');
    // 512 x 512 x 2 samples of two bytes are 1048576 bytes, exactly what the zeros inflate to, so
    // the refusal rests on the ratio and not on a size mismatch.
    EXPECT_EQ(readMessage(nrrd("512 512 2", unit) + gzipped(zeros)),
              "NRRD sizes are implausibly large for the compressed data.");
    std::string corrupt = good;
    // A gzip member ends with a four-byte CRC and a four-byte length, so the sixth byte from the
    // end is the CRC's third. The data itself still inflates.
    corrupt[corrupt.size() - 6] ^= 0x40; // inside the CRC
    struct sCase
    {
        std::string file;
        std::string message;
    };
    // The member inflates to 128 bytes. Sizes of 4 4 3 ask for 96 and 4 4 5 for 160, while cutting
    // three bytes leaves the data whole and only the trailer short.
    for (sCase const& c :
         {sCase{good.substr(0, good.size() - 3), "End of file reached prematurely."},
          sCase{corrupt, "Corrupt compressed volume data."},
          sCase{nrrd("4 4 3", unit) + member, "Compressed volume data is longer than the header's sizes."},
          sCase{nrrd("4 4 5", unit) + member, "Compressed volume data is shorter than the header's sizes."},
          sCase{nrrd("4 4 4", "(nan,0,0) (0,1,0) (0,0,1)") + member,
                "NRRD space directions must be finite and not zero."},
          sCase{nrrd("4 4 4", "(1,0,0) (0,0,0) (0,0,1)") + member,
                "NRRD space directions must be finite and not zero."},
          sCase{nrrd("4 4 4", "(1,0,0) (0,1,0) (0,0,inf)") + member,
                "NRRD space directions must be finite and not zero."},
          sCase{nrrd("4 4 4", unit, "raw") + data, "Only gzip-encoded NRRD data is supported."}})
        EXPECT_EQ(readMessage(c.file), c.message) << c.message;
}

} // namespace
