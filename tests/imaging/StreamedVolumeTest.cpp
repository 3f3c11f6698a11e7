/*
 * Compares a colour volume that loads bricks from its file on demand with the same data held whole
 * in memory, voxel by voxel and slice by slice, from one thread and from eight. Test files are
 * built from computed colours and read from memory or from a temporary folder; the streamed volume
 * takes ownership of its stream. Loaded bricks sit in a ring of limited size, so some tests use
 * files deeper than the ring to force bricks out and in again. Worker threads count mismatches and
 * the assertions follow after the join. The final test covers choosing among volumes of different
 * resolution.
 */
#include "imaging/cColor6BitBrickVolume.h"
#include "imaging/cMultiResolutionVolume.h"
#include "imaging/cStreamedColorVolume.h"
#include "imaging/cUncompressedVolume.h"
#include "imaging/cVolumeDataIO.h"

#include "io/cFileInputStream.h"
#include "io/cFileOutputStream.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"
#include "VolumeStreams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

using namespace zopImaging;

namespace
{

// A colour file of 24 x 16 x depth voxels (3 x 2 x depth / 8 bricks).
std::string colourFile(std::vector<uint8_t>& rgb, uint32_t depth = 40)
{
    Vector3u const dims{24, 16, depth};
    rgb.resize(size_t(dims.x) * dims.y * dims.z * 3);
    for (size_t v = 0; v < rgb.size() / 3; ++v)
    {
        // Splits the running index with x fastest: v = 409 gives i = 1, j = 17 % 16 = 1 and k = 17
        // / 16 = 1.
        uint32_t const i = uint32_t(v % dims.x), j = uint32_t(v / dims.x % dims.y),
                       k = uint32_t(v / dims.x / dims.y);
        rgb[3 * v] = uint8_t(i * 8);
        rgb[3 * v + 1] = uint8_t(j * 12);
        rgb[3 * v + 2] = uint8_t(k * 4 + 1);
    }
    auto volume = cColor6BitBrickVolume::create(dims, {2, 0, 0}, {1, 1, 1}, rgb.data());
    cBytesOutputStream out;
    cVolumeDataIO::exportColor6BitBrickVolume(*volume, out, nullptr);
    return out.mBytes;
}

TEST(StreamedVolumeTest, EightThreadsReadTheSameVoxelsAsTheWholeFile)
{
    std::vector<uint8_t> rgb;
    std::string const file = colourFile(rgb);
    cBytesInputStream in(file);
    auto const whole = cVolumeDataIO::readVolume(in, nullptr);
    cStreamedColorVolume streamed(std::make_unique<cBytesInputStream>(file));
    EXPECT_EQ(streamed.getOffset(), (Vector3i{2, 0, 0}));
    // Ten layers of 3 x 2 bricks, but the volume has only five.
    EXPECT_EQ(streamed.getRingCapacity(), 3u * 2 * 5);

    // One counter per thread, so the threads need no lock; the counters are read after the join.
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&, t]
            {
                // Threads whose numbers differ by a multiple of three share layers, such as 0, 3
                // and 6, and so ask for the same bricks at the same time. The ring holds all 30
                // bricks, so this tests concurrent loading without eviction.
                for (int pass = 0; pass < 3; ++pass)
                    for (uint32_t k = uint32_t(t); k < 40; k += 3)
                        for (uint32_t j = 0; j < 16; j += 3)
                            for (uint32_t i = 0; i < 24; i += 5)
                            {
                                uint8_t a[3], b[3];
                                whole->getVoxelRel(i, j, k, a);
                                streamed.getVoxelRel(i, j, k, b);
                                mismatches[size_t(t)] += std::memcmp(a, b, 3) != 0;
                            }
            });
    for (auto& thread : threads)
        thread.join();
    for (int m : mismatches)
        EXPECT_EQ(m, 0);
}

TEST(StreamedVolumeTest, RingWrapReadsTheFirstBrickAgain)
{
    std::vector<uint8_t> rgb;
    std::string const file = colourFile(rgb, 96); // 72 bricks, ring of 60
    cStreamedColorVolume streamed(std::make_unique<cBytesInputStream>(file));
    uint8_t voxel[3];
    streamed.getVoxelRel(0, 0, 0, voxel);
    EXPECT_EQ(streamed.getLoadCount(), 1u);
    // Visits bricks 1 to 59 in file order, x fastest: n = 59 is brick (2, 1, 9). With brick 0 from
    // above the ring is then exactly full.
    for (uint32_t n = 1; n < 60; ++n)
        streamed.getBrick(n % 3, n / 3 % 2, n / 6);
    streamed.getVoxelRel(0, 0, 0, voxel); // still in the ring
    EXPECT_EQ(streamed.getLoadCount(), 60u);
    streamed.getBrick(1, 1, 10); // brick 64: the 61st load takes the first brick's ring record
    streamed.getVoxelRel(1, 0, 0, voxel);
    // 60 first loads, one for brick 64 and one more for brick 0, which had lost its place. The
    // comparison below checks that the reloaded brick also has the right content.
    EXPECT_EQ(streamed.getLoadCount(), 62u);

    cBytesInputStream in(file);
    auto const whole = cVolumeDataIO::readVolume(in, nullptr);
    uint8_t expected[3];
    whole->getVoxelRel(1, 0, 0, expected);
    EXPECT_EQ(0, std::memcmp(voxel, expected, 3));
}

TEST(StreamedVolumeTest, Version3FileIsRefused)
{
    std::vector<uint8_t> rgb;
    std::string file = colourFile(rgb);
    // The byte right after the type line carries the version in its low bits; 0x83 stands for
    // version 3.
    file[std::string("Color6BitBrickVolume\n").size()] = char(0x83);
    EXPECT_EQ(
        messageOf([&] { cStreamedColorVolume volume(std::make_unique<cBytesInputStream>(file)); }),
        "Only version 4 or later files with brick indices can be used to construct cStreamedBrickVolume.");
    std::string truncated = colourFile(rgb);
    // The loss at the end of the file must be noticed by the constructor, not by the first read of
    // a missing brick.
    truncated.resize(truncated.size() - 600);
    EXPECT_EQ(messageOf([&] { cStreamedColorVolume volume(std::make_unique<cBytesInputStream>(truncated)); }),
              "Malformed volume file.");
}

// Trilinear blocks and nearest runs of bricks (into three- and four-byte
// pixels, the slice partly outside) give what voxel-by-voxel reads give.
TEST(StreamedVolumeTest, SlicesMatchVoxelByVoxelReads)
{
    std::vector<uint8_t> rgb;
    std::string const file = colourFile(rgb);
    cBytesInputStream in(file);
    auto const whole = cVolumeDataIO::readVolume(in, nullptr);
    cStreamedColorVolume streamed(std::make_unique<cBytesInputStream>(file));
    // The same voxels in a volume without a block fast path.
    cUncompressedVolume plain(cUncompressedVolume::kRGB, whole->getDimensions(), whole->getOffset(),
                              {1, 1, 1});
    for (uint32_t k = 0; k < 40; ++k)
        for (uint32_t j = 0; j < 16; ++j)
            for (uint32_t i = 0; i < 24; ++i)
            {
                uint8_t voxel[3];
                // Copied from the loaded volume rather than from rgb, so that all three volumes
                // hold the same voxels and a difference can come only from the way a slice is cut.
                whole->getVoxelRel(i, j, k, voxel);
                plain.setVoxelRel(i, j, k, voxel);
            }
    for (int mode : {kTrilinear, kNearest})
        for (uint8_t bytes : {uint8_t(3), uint8_t(4)})
        {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << ", " << int(bytes) << " bytes");
            std::vector<std::vector<uint8_t>> images;
            for (c3DImage const* volume :
                 {static_cast<c3DImage const*>(whole.get()), static_cast<c3DImage const*>(&streamed),
                  static_cast<c3DImage const*>(&plain)})
            {
                // The marker 7 stays in pixels that are not written, so the volumes must also
                // agree on which pixels lie outside.
                images.emplace_back(size_t(60) * 50 * bytes, 7);
                // The first row starts at x = -1.3 and enters the volume at its fourth pixel, -1.3
                // + 3 * 0.47 = 0.11; the last pixel has z of about 48, beyond the 40 layers.
                volume->extractSlice(images.back().data(), bytes, {-1.3f, 0.2f, 0.7f}, {0.47f, 0.05f, 0.31f},
                                     {0.02f, 0.33f, 0.6f}, 60, 0, 50, mode, nullptr);
            }
            EXPECT_EQ(images[0], images[2]);
            EXPECT_EQ(images[1], images[2]);
        }
}

// Threads cutting slices through a file twice the ring's depth, its bricks
// single-coloured (four bytes) and many-coloured in turn, so that ring records
// and a thread's records take short bricks where long ones were and the other
// way round, get what the volume read whole gives.
TEST(StreamedVolumeTest, ThreadsCutSlicesOfAFileAsTheWholeVolume)
{
    Vector3u const dims{40, 24, 168}; // 5 x 3 x 21 bricks, a ring of ten layers
    std::vector<uint8_t> rgb(size_t(dims.x) * dims.y * dims.z * 3);
    for (size_t v = 0; v < rgb.size() / 3; ++v)
    {
        uint32_t const i = uint32_t(v % dims.x), j = uint32_t(v / dims.x % dims.y),
                       k = uint32_t(v / dims.x / dims.y);
        // A three-dimensional chessboard of bricks: brick (0, 0, 0) is wholly (40, 20, 10), while
        // brick (1, 0, 0) mixes red and green values of 0, 60, 120 and 180.
        bool const plain = ((i >> 3) + (j >> 3) + (k >> 3)) % 2 == 0;
        rgb[3 * v] = uint8_t(plain ? 40 + (i >> 3) * 30 : (i % 4) * 60);
        rgb[3 * v + 1] = uint8_t(plain ? 20 + (j >> 3) * 40 : (j % 4) * 60);
        rgb[3 * v + 2] = uint8_t(plain ? 10 + (k >> 3) * 10 : 200);
    }
    auto const whole = cColor6BitBrickVolume::create(dims, {}, {1, 1, 1}, rgb.data());
    // Declared before the streamed volume and hence destroyed after it, so the folder outlives the
    // reader of its file.
    TempFolder folder;
    {
        zopIO::cFileOutputStream out(zopIO::cFile(folder.path("colour.vol").c_str()),
                                     zopIO::cFileOutputStream::kTruncate, 1 << 16);
        cVolumeDataIO::exportColor6BitBrickVolume(*whole, out, nullptr);
    }
    cStreamedColorVolume streamed(
        std::make_unique<zopIO::cFileInputStream>(zopIO::cFile(folder.path("colour.vol").c_str())));

    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&, t]
            {
                // Each thread has its own generator, seeded with its number: the slices differ
                // between threads but are the same in every run.
                std::mt19937 random{uint32_t(t)};
                // Both buffers start equal and are not cleared between slices. Pixels outside the
                // volume keep what earlier slices left, which stays equal as long as the written
                // pixels are.
                std::vector<uint8_t> expected(size_t(48) * 32 * 4), image(expected.size());
                for (int s = 0; s < 24; ++s)
                {
                    int const mode = s % 3 == 2 ? kTrilinear : kNearest;
                    Vector3f const origin{-2.0f, -1.5f, float(random() % dims.z)};
                    // Axial slices, and oblique ones across several layers.
                    Vector3f const xStep = s % 2 ? Vector3f{0.9f, 0.1f, 0.35f} : Vector3f{1, 0, 0};
                    Vector3f const yStep = s % 2 ? Vector3f{-0.05f, 0.8f, 0.3f} : Vector3f{0, 1, 0};
                    whole->extractSlice(expected.data(), 4, origin, xStep, yStep, 48, 0, 32, mode, nullptr);
                    streamed.extractSlice(image.data(), 4, origin, xStep, yStep, 48, 0, 32, mode, nullptr);
                    mismatches[size_t(t)] += image != expected;
                }
            });
    for (auto& thread : threads)
        thread.join();
    for (int m : mismatches)
        EXPECT_EQ(m, 0);
    // Proves that the ring wrapped; without that the reuse of records would not have been tested.
    EXPECT_GT(streamed.getLoadCount(), streamed.getRingCapacity());
}

std::shared_ptr<c3DImage> level(float voxelSize)
{
    return std::make_shared<cUncompressedVolume>(cUncompressedVolume::kUnsigned16, Vector3u{4, 4, 4},
                                                 Vector3i{}, Vector3f{voxelSize, voxelSize, voxelSize});
}

TEST(StreamedVolumeTest, MultiResolutionLevelChoice)
{
    cMultiResolutionVolume bundle(level(1));
    // Added out of order on purpose: the levels must come out sorted by voxel size, with 2 in the
    // middle.
    bundle.addVolume(level(4));
    bundle.addVolume(level(2));
    ASSERT_EQ(bundle.getLevels().size(), 3u);
    EXPECT_EQ(bundle.getLevels()[1].mResolution, 2);
    EXPECT_EQ(messageOf([&] { bundle.addVolume(level(2)); }),
              "A volume with the same resolution already added.");

    struct sCase
    {
        float footprint;
        size_t level;
    };
    // Footprint 3, halfway between voxel sizes 2 and 4, takes the coarser level, 2.9 still takes
    // size 2, and 0.5, finer than every level, takes the finest.
    for (sCase const c : {sCase{3, 2}, sCase{2.9f, 1}, sCase{0.5f, 0}})
        EXPECT_EQ(bundle.chooseLevel({c.footprint, 0, 0}, {0, c.footprint, 0}), c.level) << c.footprint;
    // A step of zero length must lead to the finest level.
    EXPECT_EQ(bundle.chooseLevel({0, 0, 0}, {0, 1, 0}), 0u);
}

} // namespace
