/*
 * Checks that volume files of several kinds survive a round trip through export and import, and
 * that damaged or unsupported ones are refused with a definite message. Most tests export a small
 * volume into a byte string, change or shorten that string where needed, and read it back through
 * an in-memory stream that may or may not be seekable. Patched positions are counted from the end
 * of the type line, so those tests depend on the exact file layout. Deferred reading, raw files
 * and gzip-compressed NRRD files have tests of their own.
 */
#include "imaging/cColor6BitBrickVolume.h"
#include "imaging/cRawVolume.h"
#include "imaging/cUncompressedVolume.h"
#include "imaging/cVariableBitBrickVolume.h"
#include "imaging/cVolumeDataIO.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"
#include "VolumeStreams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace zopImaging;

namespace
{

// A 32 x 8 x 8 mask (4 x 1 x 1 bricks) with offset (8, 0, 0) whose brick bx
// holds labels bx + 1 and 40 at two voxels.
std::unique_ptr<cVariableBitBrickVolume> makeMask()
{
    auto volume = std::make_unique<cVariableBitBrickVolume>(Vector3u{32, 8, 8}, Vector3i{8, 0, 0},
                                                            Vector3f{0.5f, 1, 2}, 8);
    for (uint32_t bx = 0; bx < 4; ++bx)
    {
        cVariableBitBrick* brick = volume->getCachedBrick(bx, true);
        brick->setVoxel(1, 2, 3, uint16_t(bx + 1));
        brick->setVoxel(7, 7, 7, 40);
    }
    // The labels were set in cached bricks, so they are committed before the bounds are built from
    // the volume. Without bounds the mask could not be exported as version 3.
    volume->commitCachedBricks(nullptr);
    volume->buildValueBounds(nullptr);
    return volume;
}

// Version 0 stands for the version the volume was read with, as the round trip test shows: a mask
// loaded from a version 3 file gives the same bytes again.
std::string exportMask(cVariableBitBrickVolume& volume, uint8_t version)
{
    cBytesOutputStream out;
    cVolumeDataIO::exportVariableBitBrickVolume(volume, out, nullptr, version);
    return out.mBytes;
}

// The file of a signed 16-bit plain volume of 4 x 5 x 6 voxels at x -10 that
// holds the lowest value at (1, 2, 3) and, when asked, the highest at (0, 0, 0).
std::string plainVolumeFile(bool withHighest = false)
{
    cUncompressedVolume plain(cUncompressedVolume::kSigned16, {4, 5, 6}, {-10, 0, 0}, {1, 1, 1});
    // The two ends of the signed range, which are the candidates for the empty value. With the
    // lowest in use the highest is taken; with both in use none is left and reading fails.
    int16_t const low = -32768, high = 32767;
    plain.setVoxelRel(1, 2, 3, &low);
    if (withHighest)
        plain.setVoxelRel(0, 0, 0, &high);
    cBytesOutputStream out;
    cVolumeDataIO::exportUncompressedVolume(plain, out, 4);
    return out.mBytes;
}

// Default bounds, both zero, read the whole volume. With seekable false the reader has to manage
// without positioning the stream.
std::unique_ptr<c3DImage> read(std::string const& bytes, Vector3u const& min = {}, Vector3u const& max = {},
                               bool seekable = true)
{
    cBytesInputStream in(bytes, seekable);
    return cVolumeDataIO::readVolume(in, nullptr, min, max);
}

uint16_t label(c3DImage const& volume, uint32_t i, uint32_t j, uint32_t k)
{
    // A start value that the masks do not contain, so a read that writes nothing cannot pass for a
    // label.
    uint16_t value = 0xBEEF;
    EXPECT_TRUE(volume.getVoxelRel(i, j, k, &value));
    return value;
}

TEST(VolumeDataIOTest, MaskVersion3RoundTripReproducesFile)
{
    auto mask = makeMask();
    std::string const bytes = exportMask(*mask, 3);
    auto const loaded = read(bytes);
    auto* volume = dynamic_cast<cVariableBitBrickVolume*>(loaded.get());
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->getDimensions(), (Vector3u{32, 8, 8}));
    EXPECT_EQ(volume->getOffset(), (Vector3i{8, 0, 0}));
    EXPECT_EQ(volume->getVoxelSize(), (Vector3f{0.5f, 1, 2}));
    EXPECT_EQ(volume->getFormatVersion(), 3);
    EXPECT_EQ(volume->getValueBounds().size(), mask->getValueBounds().size());
    EXPECT_EQ(volume->getValueBounds()[3].minimum.x, 24u);
    // Voxel 17 is voxel 1 of brick 2, since 17 = 2 * 8 + 1, and that brick holds label 2 + 1.
    EXPECT_EQ(label(*volume, 17, 2, 3), 3);
    EXPECT_EQ(exportMask(*volume, 0), bytes);
}

TEST(VolumeDataIOTest, VersionByteAndByteOrder)
{
    auto mask = makeMask();
    std::string const v3 = exportMask(*mask, 3);
    size_t const header = std::string("VariableBitBrickVolume\n").size();
    ASSERT_EQ(uint8_t(v3[header]), 0x83);

    // The same file stored byte-reversed: version byte 0x03, header words and
    // brick words reversed.
    std::string reversed = v3;
    reversed[header] = 0x03;
    // Ten four-byte words follow the version byte; each is reversed on its own.
    for (size_t w = 0; w < 10; ++w)
        std::reverse(reversed.begin() + header + 1 + 4 * w, reversed.begin() + header + 5 + 4 * w);
    // The sum comes down to kHeaderSize + 2 + 26 bytes per value bound, counted from the end of
    // the type line. The table of bounds before this position is left as it is.
    size_t const bricks =
        header + cVolumeDataIO::kHeaderSize - 2000 - 1 + 2000 + 1 + 2 + 26 * mask->getValueBounds().size();
    for (size_t b = bricks; b + 1 < reversed.size(); b += 2)
        std::swap(reversed[b], reversed[b + 1]);
    auto const loaded = read(reversed);
    EXPECT_EQ(loaded->getDimensions(), (Vector3u{32, 8, 8}));
    EXPECT_EQ(label(*loaded, 9, 2, 3), 2);

    for (uint8_t legacy : {uint8_t(0xFF), uint8_t(0x00)})
    {
        std::string file = v3;
        file[header] = char(legacy);
        EXPECT_EQ(messageOf([&] { read(file); }), "Legacy mask volume files not supported.");
    }
    cUncompressedVolume plain(cUncompressedVolume::kUnsigned16, {2, 1, 1}, {}, {1, 1, 1});
    cBytesOutputStream out;
    cVolumeDataIO::exportUncompressedVolume(plain, out, 2);
    // The version byte 0xFF, refused for masks above, is accepted for a plain volume.
    out.mBytes[std::string("UncompressedVolume\n").size()] = char(0xFF);
    EXPECT_EQ(read(out.mBytes)->getDimensions(), (Vector3u{2, 1, 1}));
}

TEST(VolumeDataIOTest, SelectiveReadOfBricks)
{
    auto mask = makeMask();
    for (bool seekable : {true, false})
    {
        // The box includes the volume's offset and both of its ends: x from 16 to 31 is 16 voxels
        // or two bricks. As the volume starts at 8, they are bricks 1 and 2 of the file, with
        // labels 2 and 3.
        auto const part = read(exportMask(*mask, 3), {16, 0, 0}, {31, 7, 7}, seekable);
        auto const* volume = dynamic_cast<cVariableBitBrickVolume const*>(part.get());
        ASSERT_NE(volume, nullptr);
        EXPECT_EQ(volume->getBrickCounts(), (Vector3u{2, 1, 1}));
        EXPECT_EQ(volume->getOffset(), (Vector3i{16, 0, 0}));
        EXPECT_EQ(label(*volume, 1, 2, 3), 2);
        EXPECT_EQ(label(*volume, 9, 2, 3), 3);
    }
    EXPECT_EQ(messageOf(
                  [&] {
                      read(exportMask(*mask, 3), {0, 0, 0}, {100, 7, 7});
                  }),
              "Requested bounds are outside the bounds of the volume ([8, 40] x [0, 8] x [0, 8]).");
}

TEST(VolumeDataIOTest, ExportErrors)
{
    auto mask = makeMask();
    cBytesOutputStream out;
    EXPECT_EQ(messageOf([&] { cVolumeDataIO::exportVariableBitBrickVolume(*mask, out, nullptr, 5); }),
              "Only file versions 2 - 4 are supported.");
    // An unsupported version is refused before anything is written. Missing bounds, below, are
    // noticed later, when part of the file is already in the stream.
    EXPECT_TRUE(out.mBytes.empty());

    cVariableBitBrickVolume fresh(Vector3u{8, 8, 8}, Vector3i{}, Vector3f{1, 1, 1}, 8);
    EXPECT_EQ(messageOf([&] { cVolumeDataIO::exportVariableBitBrickVolume(fresh, out, nullptr, 3); }),
              "Mask bound set must be constructed before exporting version 3 or above.");
    EXPECT_FALSE(out.mBytes.empty());
    // Changing a voxel after the bounds were built makes them out of date, which the export must
    // detect instead of writing wrong bounds.
    mask->getBrickAt(0, 0, 0, true)->setVoxel(0, 0, 0, 9);
    EXPECT_EQ(messageOf([&] { cVolumeDataIO::exportVariableBitBrickVolume(*mask, out, nullptr, 3); }),
              "Mask bound set must be updated before exporting version 3 or above.");
}

TEST(VolumeDataIOTest, UnrecognisedAndLowerCaseTypeLines)
{
    std::string const lower = "variablebitbrickvolume\n" + std::string(3000, '\0');
    // Gives "Variablebitbrickvolume", capitalised at the first letter only, which must not match a
    // type line. The 3000 zero bytes rule out that the file fails for being short.
    EXPECT_EQ(messageOf([&] { read("V" + lower.substr(1)); }), "Unrecognized file format.");
    EXPECT_EQ(messageOf([&] { read("Xyz"); }), "Unrecognized file format.");
}

TEST(VolumeDataIOTest, TruncatedFilesOfEveryKindFail)
{
    auto mask = makeMask();
    std::string const maskFile = exportMask(*mask, 3);
    std::vector<uint8_t> rgb(16 * 8 * 8 * 3, 0);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t(i * 7);
    auto colour = cColor6BitBrickVolume::create({16, 8, 8}, {}, {1, 1, 1}, rgb.data());
    cBytesOutputStream colourOut;
    cVolumeDataIO::exportColor6BitBrickVolume(*colour, colourOut, nullptr);
    cUncompressedVolume plain(cUncompressedVolume::kRGB, {4, 4, 4}, {}, {1, 1, 1});
    cBytesOutputStream plainOut;
    cVolumeDataIO::exportUncompressedVolume(plain, plainOut, 3);

    // A cut at 30 bytes falls shortly after the type line, which takes 19 to 23 bytes; the cuts
    // counted from the end remove the last 300 bytes or just one. A seekable stream must give the
    // same error, although it could be positioned past the missing part.
    for (std::string const& file : {maskFile, colourOut.mBytes, plainOut.mBytes})
        for (size_t cut : {size_t(30), size_t(100), file.size() - 300, file.size() - 1})
            for (bool seekable : {true, false})
                EXPECT_EQ(messageOf([&] { read(file.substr(0, cut), {}, {}, seekable); }),
                          "End of file reached prematurely.")
                    << cut << " of " << file.size();
}

TEST(VolumeDataIOTest, MalformedBrickInFileIsRefused)
{
    auto mask = makeMask();
    std::string file = exportMask(*mask, 2);
    // Version 2 has no table of bounds, so the bricks follow directly after the version byte and
    // ten four-byte words, 41 bytes in all.
    size_t const bricks = std::string("VariableBitBrickVolume\n").size() + 41;
    file[bricks + 1] = 0; // three values with a 1-bit width field
    EXPECT_EQ(messageOf([&] { read(file); }), "Malformed brick.");
}

TEST(VolumeDataIOTest, ColourVersion4WithAndWithoutTablesReadTheSameVoxels)
{
    std::vector<uint8_t> rgb(20 * 9 * 3 * 3);
    // Leaves 0, 64, 128 or 192 in each channel. The loaded voxels are compared with these exact
    // values, so they must be ones that the colour format gives back unchanged.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t((i * 37) & 0xC0);
    auto colour = cColor6BitBrickVolume::create({20, 9, 3}, {0, 0, 0}, {1, 1, 1}, rgb.data());
    cBytesOutputStream out;
    cVolumeDataIO::exportColor6BitBrickVolume(*colour, out, nullptr);
    std::string withoutTables = out.mBytes;
    size_t const header = std::string("Color6BitBrickVolume\n").size();
    // This header byte tells the reader whether the tables are present, so it is cleared together
    // with their removal; with one change alone the bricks would be looked for in the wrong place.
    withoutTables[header + 89] = 0;
    // 20 x 9 x 3 voxels make 3 x 2 x 1 bricks: 8 bytes for the single layer and 4 for each of six
    // bricks, 32 in all.
    withoutTables.erase(header + cVolumeDataIO::kHeaderSize, 1 * 8 + 3 * 2 * 1 * 4);
    for (std::string const& file : {out.mBytes, withoutTables})
    {
        auto const loaded = read(file);
        ASSERT_EQ(loaded->getBytesPerVoxel(), 3);
        for (uint32_t k = 0; k < 3; ++k)
            for (uint32_t j = 0; j < 9; ++j)
                for (uint32_t i = 0; i < 20; ++i)
                {
                    uint8_t voxel[3];
                    ASSERT_TRUE(loaded->getVoxelRel(i, j, k, voxel));
                    ASSERT_EQ(0, std::memcmp(voxel, rgb.data() + 3 * (i + 20 * (j + 9 * k)), 3));
                }
    }
}

TEST(VolumeDataIOTest, UncompressedRoundTripAndEmptyValue)
{
    auto const loaded = read(plainVolumeFile());
    int16_t empty = 0;
    loaded->getEmptyVoxel(&empty);
    EXPECT_EQ(empty, 32767);
    int16_t value = 0;
    // -9 wraps around as an unsigned number; relative to the offset of -10 it is index 1, where
    // the lowest value was stored.
    EXPECT_TRUE(loaded->getVoxel(uint32_t(-9), 2, 3, &value));
    EXPECT_EQ(value, -32768);
}

// A stream whose reads end once told to, as a file that went away.
class cEndingStream : public cBytesInputStream
{
public:
    cEndingStream(std::string bytes, bool const& ended) : cBytesInputStream(std::move(bytes)), mEnded(ended)
    {
    }
    int read(void* buffer, int n) override { return mEnded ? 0 : cBytesInputStream::read(buffer, n); }

private:
    // A reference, so that the test can end the stream after its ownership has passed to the
    // volume. The flag must outlive the stream.
    bool const& mEnded;
};

// Read later, a plain volume has its geometry at once and its voxels only
// when first asked for: the same voxels and empty value as a whole read. Its
// header, size and empty value are checked at once; a stream that cannot be
// positioned and the other kinds are read whole; voxels that cannot be read
// later are 0.
TEST(VolumeDataIOTest, PlainVoxelsReadLaterWhenFirstAskedFor)
{
    std::string const file = plainVolumeFile();

    bool ended = false;
    auto const later = cVolumeDataIO::readVolumeLater(std::make_unique<cEndingStream>(file, ended), nullptr);
    auto* const lazy = dynamic_cast<cUncompressedVolume*>(later.get());
    ASSERT_NE(lazy, nullptr);
    EXPECT_FALSE(lazy->hasData());
    EXPECT_EQ(later->getDimensions(), (Vector3u{4, 5, 6}));
    EXPECT_EQ(later->getOffset(), (Vector3i{-10, 0, 0}));
    int told = 0;
    lazy->whenDataRead([&] { ++told; });
    EXPECT_EQ(told, 0);
    int16_t value = 0;
    // This first access reads the voxels and runs the waiting callback, which takes the count from
    // 0 to 1.
    EXPECT_TRUE(later->getVoxel(uint32_t(-9), 2, 3, &value));
    EXPECT_EQ(value, -32768);
    EXPECT_TRUE(lazy->hasData());
    EXPECT_EQ(told, 1);
    int16_t empty = 0;
    later->getEmptyVoxel(&empty);
    EXPECT_EQ(empty, 32767);
    // With the voxels already there, the callback runs at once, within this call.
    lazy->whenDataRead([&] { ++told; });
    EXPECT_EQ(told, 2);

    // One missing byte at the end must be reported now, although the voxels themselves would be
    // read later.
    std::string const cut = file.substr(0, file.size() - 1);
    EXPECT_EQ(
        messageOf([&] { cVolumeDataIO::readVolumeLater(std::make_unique<cBytesInputStream>(cut), nullptr); }),
        "End of file reached prematurely.");
    std::string const both = plainVolumeFile(true);
    EXPECT_EQ(
        messageOf([&]
                  { cVolumeDataIO::readVolumeLater(std::make_unique<cBytesInputStream>(both), nullptr); }),
        "Unable to assign zero value.");
    auto const pipe =
        cVolumeDataIO::readVolumeLater(std::make_unique<cBytesInputStream>(file, false), nullptr);
    EXPECT_TRUE(dynamic_cast<cUncompressedVolume&>(*pipe).hasData());
    auto const mask = makeMask();
    auto const maskLater =
        cVolumeDataIO::readVolumeLater(std::make_unique<cBytesInputStream>(exportMask(*mask, 3)), nullptr);
    EXPECT_EQ(label(*maskLater, 1, 2, 3), 1);

    auto const gone = cVolumeDataIO::readVolumeLater(std::make_unique<cEndingStream>(file, ended), nullptr);
    // Set after the volume was made, so its header was still readable and the deferred read of the
    // voxels is what fails. The value starts at 1 to show that the 0 was really written.
    ended = true;
    value = 1;
    EXPECT_TRUE(gone->getVoxel(uint32_t(-9), 2, 3, &value));
    EXPECT_EQ(value, 0);
}

TEST(VolumeDataIOTest, AssignEmptyValueTable)
{
    struct sCase
    {
        uint32_t type;
        std::vector<uint16_t> values;
        int expected; // -1: throws
    };
    // Type 1 prefers 0x8000 as its empty value and falls back to 0x7FFF when a voxel holds that;
    // type 0 prefers 0 and falls back to 0xFFFF. With 0 and 0xFFFF both in use there is no choice
    // left and the call throws.
    for (sCase const& c :
         {sCase{1, {0, 1000}, 0x8000}, sCase{1, {0x8000, 5}, 0x7FFF}, sCase{1, {0x8000}, 0x7FFF},
          sCase{0, {1, 2}, 0}, sCase{0, {0, 2}, 0xFFFF}, sCase{0, {0, 0xFFFF}, -1}})
    {
        cUncompressedVolume volume(c.type, {uint32_t(c.values.size()), 1, 1}, {}, {1, 1, 1});
        std::memcpy(volume.getData(), c.values.data(), 2 * c.values.size());
        if (c.expected < 0)
        {
            EXPECT_EQ(messageOf([&] { volume.assignEmptyValue(); }), "Unable to assign zero value.");
            continue;
        }
        volume.assignEmptyValue();
        uint16_t empty = 1;
        volume.getEmptyVoxel(&empty);
        EXPECT_EQ(empty, c.expected);
    }
}

TEST(VolumeDataIOTest, LegacyRawVolume)
{
    std::string file(256, '\0');
    file[0] = 0;
    file[1] = 5; // marker 5, big-endian
    file[2] = 2; // signed 16-bit
    // Sizes are stored with the low byte first, unlike the marker. The voxels follow after the 256
    // header bytes.
    file[4] = 2; // size 2 x 1 x 1
    file[6] = 1;
    file[8] = 1;
    file += std::string("\x01\x02\x03\x04", 4);
    auto const loaded = read(file);
    auto const* raw = dynamic_cast<cRawVolume const*>(loaded.get());
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->getDimensions(), (Vector3u{2, 1, 1}));
    EXPECT_EQ(raw->getRawHeader().mMarker, 5);
    // 258 bytes keep the header and one of the two voxels.
    EXPECT_EQ(messageOf([&] { read(file.substr(0, 258)); }), "RawVolume: Could not read all data");
}

// The type is a parameter so that tests can pass other or malformed ones. The lengths of the space
// directions, 2, 3 and 0.5, become the voxel size, and the empty line ends the header.
std::string nrrdHeader(std::string const& type = "short")
{
    return "NRRD0004\n# made in a test\ntype: " + type +
           "\ndimension: 3\nspace: left-posterior-superior\nsizes: 3 2 2\n"
           "space directions: (2,0,0) (0,3,0) (0,0,0.5)\nkinds: domain domain domain\nendian: little\n"
           "encoding: gzip\nspace origin: (1,2,3)\n\n";
}

// Each of the 3 * 2 * 2 samples holds its own index, so voxel (2, 1, 1) must read 2 + 3 * (1 + 2 *
// 1) = 11.
std::string samples()
{
    std::string data;
    for (int16_t v = 0; v < 12; ++v)
        data.append(reinterpret_cast<char const*>(&v), 2);
    return data;
}

TEST(VolumeDataIOTest, NrrdImportWithZlib)
{
    auto const loaded = read(nrrdHeader() + gzipped(samples()));
    EXPECT_EQ(loaded->getDimensions(), (Vector3u{3, 2, 2}));
    EXPECT_EQ(loaded->getVoxelSize(), (Vector3f{2, 3, 0.5f}));
    int16_t value = 0;
    EXPECT_TRUE(loaded->getVoxelRel(2, 1, 1, &value));
    EXPECT_EQ(value, 11);

    std::string const full = nrrdHeader() + gzipped(samples());
    // A gzip member ends with an 8-byte trailer, so removing 12 bytes also cuts into the
    // compressed data.
    EXPECT_EQ(messageOf([&] { read(full.substr(0, full.size() - 12)); }), "End of file reached prematurely.");
    EXPECT_EQ(messageOf([&] { read(nrrdHeader()); }), "End of file reached prematurely.");
    // The carriage return counts as part of the type name, so the type is not recognised.
    EXPECT_EQ(messageOf([&] { read(nrrdHeader("short\r") + gzipped(samples())); }), "Unsupported data type.");
    std::string big = nrrdHeader();
    big.replace(big.find("little"), 6, "big");
    EXPECT_EQ(messageOf([&] { read(big + gzipped(samples())); }), "Data expected in little endian.");
}

TEST(VolumeDataIOTest, NrrdImportOfGzipToolOutputWithFileName)
{
    if (std::system("command -v gzip > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "the gzip tool is not installed";
    TempFolder folder;
    folder.write("samples.raw", samples());
    std::string const command =
        "gzip -c '" + folder.path("samples.raw") + "' > '" + folder.path("samples.gz") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string const member = folder.read("samples.gz");
    // The fourth byte of a gzip member holds its flags. Bit 0x08 says that a file name precedes
    // the compressed data; the reader has to skip it, and this check makes sure that the case
    // really occurs.
    ASSERT_TRUE(uint8_t(member[3]) & 0x08); // FNAME
    auto const loaded = read(nrrdHeader("unsigned short") + member);
    uint16_t value = 0;
    EXPECT_TRUE(loaded->getVoxelRel(1, 0, 0, &value));
    EXPECT_EQ(value, 1);
}

} // namespace
