/*
 * Exercises cDataset from the outside: its empty answers, the reading of a JSON configuration,
 * path rules, file access, the encryption key, the grey window and the messages of failed
 * openings. Configurations are given as JSON text together with a folder path or an in-memory
 * archive. For the window, greyVolume lays out voxels from a histogram and brickCopy stores the
 * same voxels in bricks, so that computeWindow can be held to one result for both.
 */
#include "dataset/cDataset.h"

#include "crypto/cPartialEncryptionKey.h"
#include "crypto/cZipEntryCollection.h"
#include "imaging/cUncompressedVolume.h"
#include "imaging/cVariableBitBrickVolume.h"
#include "io/cFileInputStream.h"

#include "ExceptionMessage.h"
#include "JsonText.h"
#include "TempFolder.h"
#include "VolumeStreams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using zopImaging::cDataset;
using zopImaging::cDatasetReference;
using Quaternion = zopMath::QuaternionT<float>;

namespace
{

std::string readAll(zopIO::cInputStream& stream)
{
    std::string bytes;
    char buffer[256];
    // A count of zero or less ends the loop, so the end of the stream and a negative result look
    // alike here, and the cast to size_t sees positive counts alone.
    for (int n; (n = stream.read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, size_t(n));
    return bytes;
}

std::vector<std::string> texts(std::vector<zopIO::cUNCPath> const& paths)
{
    std::vector<std::string> result;
    for (auto const& path : paths)
        result.push_back(path.text());
    return result;
}

TEST(Dataset, DefaultDatasetAnswersWithEmptyValues)
{
    cDataset dataset;
    EXPECT_EQ(dataset.getColorVolumeCount(), 0u);
    EXPECT_EQ(dataset.getColorVolume(0), nullptr);
    EXPECT_EQ(dataset.getColorVolumeScale(0), zopMath::Vector3<float>(1, 1, 1));
    EXPECT_EQ(dataset.getColorVolumeName(3), zopCore::cString());
    EXPECT_TRUE(dataset.getFile(zopImaging::kDatasetMaskVolumeFile, 0).isEmpty());
    EXPECT_TRUE(dataset.getFiles().empty());
    EXPECT_FALSE(dataset.isTall());
    EXPECT_EQ(dataset.openFile(zopIO::cUNCPath("anything.vol")), nullptr);
}

TEST(Dataset, NegligibleOrientationsKeepTheirDefaults)
{
    cDataset defaults;
    Quaternion const identity(0, 0, 0, 1);
    // An x part of 0.00005 is not exactly the identity, so the first orientation counts as not
    // given only if the constructor compares with a tolerance.
    cDataset dataset(zopCore::cString("d"), cDatasetReference(), Quaternion(0.00005f, 0, 0, 1), identity,
                     identity);
    EXPECT_EQ(dataset.getTransverseOrientation(), defaults.getTransverseOrientation());
    EXPECT_EQ(dataset.getCoronalOrientation(), defaults.getCoronalOrientation());
    EXPECT_EQ(dataset.getSagittalOrientation(), defaults.getSagittalOrientation());

    Quaternion const turned(0.5f, 0.5f, 0.5f, 0.5f);
    cDataset given(zopCore::cString("d"), cDatasetReference(), turned, turned, turned);
    EXPECT_EQ(given.getCoronalOrientation(), turned);
}

TEST(Dataset, ConfigurationRecordsFilesByKind)
{
    TempFolder folder;
    cDataset dataset(parseJson(R"({"name": "Body", "thumbnail": "thumb.png", "encryptionKeySalt": "key.salt",
        "colorVolumes": ["volumes/a.vol", {"file": "volumes/b.vol", "name": "B", "streamedLevels": 3}],
        "models": "models/models.json", "colorTable": "colours.json"})"),
                     zopIO::cPath(folder.path()));
    // The order matters: the folder, the colour volumes as configured, the mask slot, models,
    // colour table, salt. No mask is configured, yet its slot stays as an empty path, hence the
    // count of 1 below. The thumbnail is not listed.
    EXPECT_EQ(texts(dataset.getFiles()),
              (std::vector<std::string>{folder.path(), "volumes/a.vol", "volumes/b.vol", "",
                                        "models/models.json", "colours.json", "key.salt"}));
    EXPECT_EQ(dataset.getFileCount(zopImaging::kDatasetMaskVolumeFile), 1u);
    EXPECT_EQ(dataset.getColorVolumeName(1), zopCore::cString("B"));
    // A recorded volume with no scale in its configuration reports (0, 0, 0), unlike the (1, 1, 1)
    // given for an index that has no volume.
    EXPECT_EQ(dataset.getColorVolumeScale(1), zopMath::Vector3<float>(0, 0, 0));
    EXPECT_EQ(dataset.getThumbnail().getDecodedPath().text(), folder.path("thumb.png"));
    EXPECT_EQ(dataset.getEncryptionKey(), nullptr);

    cDataset prosections(parseJson(R"({"prosections": ["heart.json", 3], "colorVolume": "a.vol"})"),
                         zopIO::cPath(folder.path()));
    // The number 3 is no file name but still takes a place as an empty path. The colour volume is
    // passed over beside prosections, and filesPresent() holds although nothing was written to the
    // folder.
    EXPECT_EQ(texts(prosections.getProsections()), (std::vector<std::string>{"heart.json", ""}));
    EXPECT_EQ(prosections.getColorVolumeCount(), 0u);
    EXPECT_TRUE(prosections.filesPresent());
}

TEST(Dataset, PathsThatLeaveTheDatasetFolderAreRefused)
{
    for (char const* path : {"../labels.vol", "/etc/passwd", "volumes/../../labels.vol"})
    {
        std::string const text = std::string(R"({"maskVolume": ")") + path + R"("})";
        // The refusal comes from the constructor, before any volume is opened, so the test needs
        // none of these files to exist.
        EXPECT_NE(messageOf([&] { cDataset(parseJson(text), zopIO::cPath("/tmp/")); })
                      .find("leaves the dataset folder"),
                  std::string::npos)
            << path;
    }
}

TEST(Dataset, OpenFileReadsAbsolutePathsDirectlyAndOthersThroughTheProducer)
{
    TempFolder folder;
    folder.write("inside.txt", "inside");
    folder.write("elsewhere/outside.txt", "outside");
    cDataset dataset(parseJson("{}"), zopIO::cPath(folder.path()));

    auto inside = dataset.openFile(zopIO::cUNCPath("inside.txt"));
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(readAll(*inside), "inside");
    auto absolute = dataset.openFile(zopIO::cUNCPath(folder.path("elsewhere/outside.txt")));
    ASSERT_NE(absolute, nullptr);
    EXPECT_EQ(readAll(*absolute), "outside");
    // A missing file, an empty path and a climbing path all give null here, whereas a climbing
    // path in the configuration makes the constructor throw.
    EXPECT_EQ(dataset.openFile(zopIO::cUNCPath("missing.txt")), nullptr);
    EXPECT_EQ(dataset.openFile(zopIO::cUNCPath()), nullptr);
    EXPECT_EQ(dataset.openFile(zopIO::cUNCPath("../outside.txt")), nullptr);
    EXPECT_FALSE(dataset.hasModels());
}

TEST(Dataset, KeyPiecesMakeTheContentKeyAndReachAnEncryptableProducer)
{
    TempFolder folder;
    // The length is given because the second byte is zero: without it the string would end after
    // one byte instead of eight.
    folder.write("key.salt", std::string("\x01\x00\xff salt", 8));
    // An empty archive: the end-of-central-directory record alone.
    std::string const emptyZip("PK\x05\x06" + std::string(18, '\0'));
    auto archive =
        std::make_shared<zopIO::cZipEntryCollection>(std::make_shared<cBytesInputStream>(emptyZip));
    // The archive has no key.salt, yet the key is made: the two pieces are enough, and the salt is
    // not needed at this point.
    cDataset dataset(
        parseJson(
            R"({"partialKey": "piece", "partialKeyIdentifier": "id-1", "encryptionKeySalt": "key.salt"})"),
        archive);
    auto const* key = dynamic_cast<zopCrypto::cPartialEncryptionKey const*>(dataset.getEncryptionKey().get());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->getIdentifier(), zopCore::cString("id-1"));
    EXPECT_EQ(key->getKeyBytes(), zopCrypto::Bytes({'p', 'i', 'e', 'c', 'e'}));
    // Both sides must be the same key object, not merely equal bytes: the dataset hands its key on
    // to the collection.
    EXPECT_EQ(archive->getEncryptionKey(), dataset.getEncryptionKey());

    // The salt file is read through the dataset's own folder.
    cDataset salted(parseJson(R"({"encryptionKeySalt": "key.salt"})"), zopIO::cPath(folder.path()));
    salted.loadEncryptionKeySalt();
    auto const salt = salted.getEncryptionKeySalt();
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(salt.getData()), size_t(salt.getSize())),
              std::string("\x01\x00\xff salt", 8));

    // Only both pieces make a key.
    cDataset half(parseJson(R"({"partialKey": "piece", "partialKeyIdentifier": null})"),
                  zopIO::cPath("/tmp/"));
    EXPECT_EQ(half.getEncryptionKey(), nullptr);
}

// A 16-bit volume whose voxels carry the given high bytes, each as often as given.
std::unique_ptr<zopImaging::cUncompressedVolume> greyVolume(std::vector<std::pair<int8_t, int>> const& counts)
{
    int total = 0;
    for (auto const& [high, count] : counts)
        total += count;
    // All voxels lie in one row, so x alone is the voxel's index; brickCopy relies on this layout.
    auto volume = std::make_unique<zopImaging::cUncompressedVolume>(
        zopImaging::cUncompressedVolume::kSigned16, zopImaging::Vector3u{uint32_t(total), 1, 1},
        zopImaging::Vector3i{}, zopImaging::Vector3f{1, 1, 1});
    uint32_t i = 0;
    for (auto const& [high, count] : counts)
        for (int n = 0; n < count; ++n, ++i)
        {
            // The low byte of 17 leaves the high byte as given, also below zero: -4 * 256 + 17 =
            // -1007, which is 0xFC11, and 0xFC is -4 as a signed byte.
            int16_t const value = int16_t(high * 256 + 17);
            volume->setVoxelRel(i, 0, 0, &value);
        }
    return volume;
}

// The same voxels in a brick volume (several 8^3 bricks, the last one partial).
std::unique_ptr<zopImaging::cVariableBitBrickVolume> brickCopy(zopImaging::cUncompressedVolume const& grey)
{
    uint32_t const n = grey.getWidth();
    // 12 is no multiple of 8, so bricks at the far edges are partly filled. The depth rounds up:
    // 3201 voxels need (3201 + 143) / 144 = 23 layers, which hold 3312 and leave 111 for the
    // filler.
    uint32_t const side = 12;
    auto volume = std::make_unique<zopImaging::cVariableBitBrickVolume>(
        zopImaging::Vector3u{side, side, (n + side * side - 1) / (side * side)}, zopImaging::Vector3i{},
        zopImaging::Vector3f{1, 1, 1}, 8);
    for (uint32_t i = 0; i < volume->getWidth() * volume->getHeight() * volume->getDepth(); ++i)
    {
        int16_t value = 0;
        if (i < n)
            grey.getVoxelRel(i, 0, 0, &value);
        else
            value = 17; // fills the rest with high byte 0
        // Runs along x, then y, then z: i = 200 gives x = 8, y = 4, z = 1. Masking with 7 gives
        // the place inside the brick, here x = 0 of the second one.
        uint32_t const x = i % side, y = (i / side) % side, z = i / (side * side);
        volume->getBrickAt(x, y, z, true)->setVoxel(x & 7, y & 7, z & 7, uint16_t(value));
    }
    volume->commitCachedBricks(nullptr);
    return volume;
}

TEST(Dataset, GreyWindowFromTheHighByteHistogram)
{
    // High bytes -4 to 11, all well populated: level 7 x 128, width 15 x 256.
    std::vector<std::pair<int8_t, int>> spread;
    for (int high = -4; high <= 11; ++high)
        spread.emplace_back(int8_t(high), 200);
    spread.emplace_back(int8_t(40), 1); // below the threshold of 3200 / 256 x 0.1
    auto const grey = greyVolume(spread);
    // Level comes first, then width. With lowest and highest counted bytes -4 and 11, they are (-4
    // + 11) * 128 = 896 and (11 + 4) * 256 = 3840; counting the lone voxel at 40 would widen this
    // to 11264. The full range further down gives 255 * 256 = 65280, hence the limit of 32767.
    EXPECT_EQ(cDataset::computeWindow(*grey), std::make_pair(short(896), short(3840)));

    // Walking the bricks counts the same voxels; the filler adds only to high byte 0.
    EXPECT_EQ(cDataset::computeWindow(*brickCopy(*grey)), std::make_pair(short(896), short(3840)));

    // Fewer than 256 voxels: threshold 0, every occupied high byte counts.
    EXPECT_EQ(cDataset::computeWindow(*greyVolume({{-2, 1}, {5, 1}})),
              std::make_pair(short(384), short(1792)));

    // A spread over the whole range is wider than a short: the widest window, never negative.
    EXPECT_EQ(cDataset::computeWindow(*greyVolume({{-128, 1}, {127, 1}})),
              std::make_pair(short(-128), short(32767)));

    // No voxels at all: the stated default.
    zopImaging::cUncompressedVolume empty(zopImaging::cUncompressedVolume::kSigned16, {0, 0, 0}, {},
                                          {1, 1, 1});
    EXPECT_EQ(cDataset::computeWindow(empty),
              std::make_pair(cDataset::kDefaultWindowLevel, cDataset::kDefaultWindowWidth));
}

TEST(Dataset, OpeningFailuresNameTheirFile)
{
    TempFolder folder;
    // The constructor accepts an empty configuration; the missing volume is reported when the
    // volumes are opened.
    EXPECT_EQ(messageOf([&] { cDataset(parseJson("{}"), zopIO::cPath(folder.path())).openVolumes(nullptr); }),
              "Configuration must specify the value 'colorVolume' with the location of a valid volume file.");
    // The message quotes the path as configured, without the folder it was resolved against.
    EXPECT_EQ(messageOf(
                  [&]
                  {
                      cDataset(parseJson(R"({"colorVolume": "volumes/missing.vol"})"),
                               zopIO::cPath(folder.path()))
                          .openVolumes(nullptr);
                  }),
              "Color volume file 'volumes/missing.vol' does not exist.");
}

} // namespace
