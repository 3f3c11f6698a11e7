// Opening the generated phantom datasets (QRX_PHANTOM_DIR) as the application does.

#include "core/cProgress.h"
#include "dataset/cDataset.h"
#include "imaging/cColor6BitBrickVolume.h"
#include "imaging/cMultiResolutionVolume.h"
#include "imaging/cStreamedColorVolume.h"
#include "imaging/cVariableBitBrickVolume.h"
#include "imaging/cVolumeDataIO.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"
#include "VolumeStreams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using zopImaging::c3DImage;
using zopImaging::cDataset;
using zopImaging::cVariableBitBrickVolume;

namespace
{

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged. A file that can't be opened gives an empty string and no
// error.
std::string readText(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The error text is dropped. Text that is not JSON gives a null value, whose members are null in
// turn, so a missing file shows up as a failed comparison later on.
json11::Json parse(std::string const& text)
{
    std::string error;
    return json11::Json::parse(text, error);
}

// Exporting to memory gives bytes by which two masks can be compared as a whole. The cast to a
// reference throws when the image is no mask of this type.
std::string exportMask(c3DImage& mask)
{
    cBytesOutputStream out;
    zopImaging::cVolumeDataIO::exportVariableBitBrickVolume(dynamic_cast<cVariableBitBrickVolume&>(mask), out,
                                                            nullptr, 0);
    return out.mBytes;
}

// A stream over bytes that reports a size of its own (as a large file would).
class cSizedStream : public cBytesInputStream
{
public:
    cSizedStream(std::string bytes, bool seekable, int64_t size)
        : cBytesInputStream(std::move(bytes), seekable), mSize(size)
    {
    }
    // The answer is independent of the bytes held, so a test can cross a size limit without a file
    // of that size.
    int64_t getSize() override { return mSize; }

private:
    int64_t mSize;
};

// Serves the files of a folder as streams that can be positioned or not (as an archive's entries
// cannot), reporting the given size for every file when one is given.
class cTestProducer : public zopIO::cInputStreamProducer
{
public:
    cTestProducer(fs::path folder, bool seekable, int64_t reportedSize)
        : mFolder(std::move(folder)), mSeekable(seekable), mReportedSize(reportedSize)
    {
    }

    bool canOpen(zopIO::cURI const& uri) override { return fs::is_regular_file(pathOf(uri)); }
    std::unique_ptr<zopIO::cInputStream> open(zopIO::cURI const& uri) override
    {
        if (!canOpen(uri))
            return nullptr;
        std::string bytes = readText(pathOf(uri));
        // A size given by the test wins. Otherwise a stream that can be positioned reports its
        // true length, and one that can't reports -1. A negative mReportedSize therefore means
        // that none was given.
        int64_t const size = mReportedSize >= 0 ? mReportedSize : (mSeekable ? int64_t(bytes.size()) : -1);
        return std::make_unique<cSizedStream>(std::move(bytes), mSeekable, size);
    }
    std::shared_ptr<zopIO::cInputStreamProducer> makeProducer(zopIO::cURI const&) override { return nullptr; }

private:
    // Names on disk carry no percent escapes, so the decoded path is used.
    fs::path pathOf(zopIO::cURI const& uri) const { return mFolder / uri.getDecodedPath().text(); }

    fs::path mFolder;
    bool mSeekable;
    int64_t mReportedSize;
};

// Gives each test the generated datasets, the truth file that describes them and a folder of its
// own. body and variant point at the shared originals, so a test that changes files has to work on
// the result of copy.
class DatasetPhantom : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char const* dir = std::getenv("QRX_PHANTOM_DIR");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the datasets.
        ASSERT_NE(dir, nullptr) << "QRX_PHANTOM_DIR is not set";
        mPhantom = dir;
        mTruth = parse(readText(mPhantom / "truth" / "phantom-body.json"));
    }

    fs::path body() const { return mPhantom / "datasets" / "phantom-body"; }
    fs::path variant(char const* name) const { return mPhantom / "variants" / name; }

    // A copy of a dataset folder in the test's folder, its configuration changed by `changes`.
    fs::path copy(fs::path const& source, json11::Json::object const& changes = {})
    {
        // The counter goes into the name, so copies of one source don't collide: the first could
        // be 'phantom-body1' and the next 'phantom-body2'.
        fs::path const target =
            fs::path(mFolder.path()) / (source.filename().string() + std::to_string(++mCopies));
        fs::copy(source, target, fs::copy_options::recursive);
        auto config = parse(readText(target / "quoravex-dataset.json")).object_items();
        // A change replaces a whole top-level value or adds a new one; the other keys stay as they
        // were.
        for (auto const& [key, value] : changes)
            config[key] = value;
        // The unnamed stream is closed at the end of this statement, so the configuration is
        // complete on disk before anything opens the copy.
        std::ofstream(target / "quoravex-dataset.json") << json11::Json(config).dump();
        return target;
    }

    static std::unique_ptr<cDataset> open(fs::path const& folder)
    {
        auto dataset = std::make_unique<cDataset>(parse(readText(folder / "quoravex-dataset.json")),
                                                  zopIO::cPath(folder.string() + "/"));
        // Loaded before a caller can reach openVolumes, because deciphering depends on it: the
        // enciphered dataset without its salt file fails to open in the test of broken volumes.
        dataset->loadEncryptionKeySalt();
        return dataset;
    }

    static void expectNothingOpened(cDataset const& dataset)
    {
        for (size_t i = 0; i < dataset.getColorVolumeCount(); ++i)
            EXPECT_EQ(dataset.getColorVolume(i), nullptr);
        EXPECT_EQ(dataset.getMaskVolume(), nullptr);
    }

    // Needs a 'size' array of three numbers, in the order x, y, z; the elements are taken without
    // looking at its length.
    zopImaging::Vector3u truthSize(json11::Json const& volume) const
    {
        auto const& size = volume["size"].array_items();
        return {uint32_t(size[0].int_value()), uint32_t(size[1].int_value()), uint32_t(size[2].int_value())};
    }

    fs::path mPhantom;
    json11::Json mTruth;
    TempFolder mFolder;
    int mCopies = 0;
};

TEST_F(DatasetPhantom, BodyOpensWithStreamedAndWholeColourLevels)
{
    auto dataset = open(body());
    auto progress = std::make_shared<zopCore::cProgress>();
    ASSERT_TRUE(dataset->openVolumes(progress));
    // Progress has to end at exactly full, however the work was shared out among the volumes.
    EXPECT_FLOAT_EQ(progress->getProgress(), 1.0f);

    auto const* colour =
        dynamic_cast<zopImaging::cMultiResolutionVolume const*>(dataset->getColorVolume(0).get());
    ASSERT_NE(colour, nullptr);
    auto const& levels = mTruth["volumes"]["colour"]["levels"].array_items();
    ASSERT_EQ(colour->getLevels().size(), levels.size());
    // Level 0 is the finest. It is streamed even though the phantom's file is small; the loop
    // below expects the coarser ones to be read whole.
    EXPECT_NE(dynamic_cast<zopImaging::cStreamedColorVolume const*>(colour->getLevels()[0].mVolume.get()),
              nullptr);
    for (size_t level = 0; level < levels.size(); ++level)
        EXPECT_EQ(colour->getLevels()[level].mVolume->getDimensions(), truthSize(levels[level]));
    for (size_t level = 1; level < levels.size(); ++level)
        EXPECT_EQ(
            dynamic_cast<zopImaging::cStreamedColorVolume const*>(colour->getLevels()[level].mVolume.get()),
            nullptr)
            << "small levels are read whole";

    // The second colour volume holds grey values of two bytes, and the dataset's window level and
    // width must match the truth recorded for that volume.
    std::shared_ptr<c3DImage> const grey = dataset->getColorVolume(1);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->getBytesPerVoxel(), 2);
    json11::Json const& window = mTruth["volumes"]["grey"];
    EXPECT_EQ(dataset->getWindowLevel().getValue(), window["windowLevel"].int_value());
    EXPECT_EQ(dataset->getWindowWidth().getValue(), window["windowWidth"].int_value());

    ASSERT_NE(dynamic_cast<cVariableBitBrickVolume*>(dataset->getMaskVolume().get()), nullptr);
    EXPECT_EQ(dataset->getMaskVolume()->getDimensions(), truthSize(mTruth["volumes"]["labels"]));
    EXPECT_TRUE(dataset->filesPresent());
    // The height is the number of voxels along z times the voxel size, and the comparison is
    // strict: 1500 voxels of size 1 are not tall, 1501 are.
    double const height = levels[0]["size"][2].number_value() * levels[0]["voxelSize"].number_value();
    EXPECT_EQ(dataset->isTall(), height > 1500);

    // Released volumes open again.
    dataset->releaseVolumes();
    expectNothingOpened(*dataset);
    // Progress is optional, so opening also has to work with null.
    ASSERT_TRUE(dataset->openVolumes(nullptr));
    EXPECT_NE(dataset->getMaskVolume(), nullptr);
    EXPECT_NE(dataset->getColorVolume(0), nullptr);
}

TEST_F(DatasetPhantom, LevelsStreamFromLargeFilesAndAreReadWholeOtherwise)
{
    // The size from which coarser levels are streamed, 268435456 bytes. The first two cases lie on
    // either side of it: this size streams and one byte less does not.
    constexpr int64_t kLimit = int64_t(1) << 28;
    struct sCase
    {
        char const* mName;
        bool mSeekable;
        int64_t mReportedSize;
        bool mFinestStreams;
        bool mCoarserStream;
    };
    // The size limit matters only for the coarser levels; the finest one streams below it too. A
    // stream that can't be positioned is read whole at every level, however large it claims to be.
    sCase const cases[] = {
        {"2^28 bytes", true, kLimit, true, true},
        {"one byte less", true, kLimit - 1, true, false},
        {"cannot be positioned", false, kLimit, false, false},
    };
    auto const& levels = mTruth["volumes"]["colour"]["levels"].array_items();
    // The streamed colour volume alone.
    auto configuration = parse(readText(body() / "quoravex-dataset.json")).object_items();
    // The producer reports its made-up size for every file it serves, so the list is cut down to
    // the one colour volume whose levels are looked at.
    configuration["colorVolumes"] = json11::Json::array{configuration["colorVolumes"][0]};
    for (sCase const& c : cases)
    {
        // With a producer in place of a folder path, the dataset learns about positions and sizes
        // only from what the test streams report.
        cDataset dataset(configuration,
                         std::make_shared<cTestProducer>(body(), c.mSeekable, c.mReportedSize));
        ASSERT_TRUE(dataset.openVolumes(nullptr)) << c.mName;
        auto const* colour =
            dynamic_cast<zopImaging::cMultiResolutionVolume const*>(dataset.getColorVolume(0).get());
        ASSERT_NE(colour, nullptr);
        ASSERT_EQ(colour->getLevels().size(), levels.size()) << c.mName;
        for (size_t level = 0; level < levels.size(); ++level)
        {
            c3DImage const* volume = colour->getLevels()[level].mVolume.get();
            EXPECT_EQ(volume->getDimensions(), truthSize(levels[level])) << c.mName;
            bool const streams = dynamic_cast<zopImaging::cStreamedColorVolume const*>(volume) != nullptr;
            EXPECT_EQ(streams, level == 0 ? c.mFinestStreams : c.mCoarserStream)
                << c.mName << " level " << level;
        }
    }
}

TEST_F(DatasetPhantom, MissingCoarserLevelIsLeftOut)
{
    fs::path const folder = copy(body());
    // The suffix _4 belongs to level 2. Without that file opening still succeeds, and color.vol
    // and color_2.vol remain as the two levels expected below.
    fs::remove(folder / "volumes" / "color_4.vol");
    auto dataset = open(folder);
    ASSERT_TRUE(dataset->openVolumes(nullptr));
    auto const* colour =
        dynamic_cast<zopImaging::cMultiResolutionVolume const*>(dataset->getColorVolume(0).get());
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getLevels().size(), 2u);
}

TEST_F(DatasetPhantom, MaskFromFileZipEntryArchiveAndEncipheredFileReadsTheSameLabels)
{
    auto plain = open(body());
    ASSERT_TRUE(plain->openVolumes(nullptr));
    // The mask from the plain file is the reference. Equal exported bytes mean that the way
    // through an archive or a cipher changed nothing in the labels.
    std::string const expected = exportMask(*plain->getMaskVolume());

    struct sCase
    {
        char const* mName;
        fs::path mFolder;
    };
    sCase const cases[] = {
        {"zip entry", variant("phantom-body-zip")},
        {"zip archive, first entry",
         copy(variant("phantom-body-zip"), {{"maskVolume", "volumes/masks.zip"}})},
        {"enciphered", variant("phantom-body-enc")},
    };
    for (sCase const& c : cases)
    {
        auto dataset = open(c.mFolder);
        ASSERT_TRUE(dataset->openVolumes(nullptr)) << c.mName;
        EXPECT_EQ(exportMask(*dataset->getMaskVolume()), expected) << c.mName;
    }
}

// Replaces the coarsest colour level with one of more voxels than the finest.
void writeLargerLevel(fs::path const& volumes)
{
    std::ifstream in(volumes / "color.vol", std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being read as the
    // declaration of a function.
    std::string const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cBytesInputStream stream(bytes);
    auto size = zopImaging::cVolumeDataIO::readVolume(stream, nullptr)->getDimensions();
    // Eight more voxels along x, with y and z unchanged, make this level larger than the finest
    // one, so it can't pass as a coarser version of it.
    size.x += 8;
    // Three bytes for each voxel. The conversion comes first so that the whole product is computed
    // in size_t and not in 32 bits.
    std::vector<uint8_t> rgb(size_t(size.x) * size.y * size.z * 3, 90);
    auto level = zopImaging::cColor6BitBrickVolume::create(size, {}, {16, 16, 16}, rgb.data());
    cBytesOutputStream out;
    zopImaging::cVolumeDataIO::exportColor6BitBrickVolume(*level, out, nullptr);
    std::ofstream(volumes / "color_4.vol", std::ios::binary) << out.mBytes;
}

TEST_F(DatasetPhantom, BrokenMaskOrColourVolumeLeavesNothingOpened)
{
    fs::path const corrupt = copy(body());
    // Cut to 4000 bytes, the file ends before its volume is complete.
    fs::resize_file(corrupt / "volumes" / "ct.vol", 4000);
    fs::path const wrongKey = copy(variant("phantom-body-enc"), {{"partialKey", "not-the-key"}});
    fs::path const noSalt = copy(variant("phantom-body-enc"), {{"identifier", "no-salt"}});
    // The missing salt is not reported when it is loaded; it shows only as a wrong key once
    // enciphered data is read.
    fs::remove(noSalt / "key.salt");
    // The archive itself exists; only the entry named inside it does not.
    fs::path const noEntry =
        copy(variant("phantom-body-zip"), {{"maskVolume", "volumes/masks.zip/none.vol"}});
    // This file is a sound volume but of the wrong kind, which has to be told apart from a file
    // that is missing.
    fs::path const colourMask = copy(body(), {{"maskVolume", "volumes/color_4.vol"}});
    fs::path const maskLevel = copy(body());
    // The name color_2.vol belongs to level 1, so a mask now stands where a coarser colour volume
    // is expected.
    fs::copy_file(maskLevel / "volumes" / "labels.vol", maskLevel / "volumes" / "color_2.vol",
                  fs::copy_options::overwrite_existing);
    fs::path const largerLevel = copy(body());
    writeLargerLevel(largerLevel / "volumes");
    // A link that leads out of the dataset folder.
    fs::path const linkedMask = copy(body());
    // Creating a link fails when the name is already taken, so the copied file has to go first.
    fs::remove(linkedMask / "volumes" / "labels.vol");
    // The configured path has no '..' and looks harmless; only following the link shows that it
    // ends in another folder. The message is the one used for paths that leave the dataset.
    fs::create_symlink(body() / "volumes" / "labels.vol", linkedMask / "volumes" / "labels.vol");

    struct sCase
    {
        fs::path mFolder;
        std::string mMessage;
    };
    sCase const cases[] = {
        {corrupt, "End of file reached prematurely."},
        {wrongKey, "Encrypted file is damaged or the key is wrong"},
        {noSalt, "Encrypted file is damaged or the key is wrong"},
        {noEntry, "Mask volume file 'volumes/masks.zip/none.vol' does not exist or is invalid."},
        {colourMask, "Mask volume file 'volumes/color_4.vol' is not a mask volume."},
        {maskLevel, "Streamed level 1 of color volume 'volumes/color.vol' is not a coarser color volume of "
                    "the same volume."},
        {linkedMask, "Dataset path 'volumes/labels.vol' is absolute or leaves the dataset folder."},
        {largerLevel, "Streamed level 2 of color volume 'volumes/color.vol' is not a coarser color volume of "
                      "the same volume."},
    };
    for (sCase const& c : cases)
    {
        // Opening the folder happens outside messageOf, so an exception while loading the
        // configuration or the salt would fail the test and not count as the expected message.
        auto dataset = open(c.mFolder);
        EXPECT_EQ(messageOf([&] { dataset->openVolumes(nullptr); }), c.mMessage) << c.mFolder;
        // Volumes that were opened before the failing one must be let go again, so that a caller
        // never meets a dataset that is open in part.
        expectNothingOpened(*dataset);
    }
}

TEST_F(DatasetPhantom, ValueBoundsSetIsWrittenBackAndAFailedWriteKeepsTheOldMask)
{
    fs::path const folder = copy(body());
    fs::path const maskFile = folder / "volumes" / "labels.vol";
    auto dataset = open(folder);
    ASSERT_TRUE(dataset->openVolumes(nullptr));
    auto& mask = dynamic_cast<cVariableBitBrickVolume&>(*dataset->getMaskVolume());
    // Value bounds are tied to format version 3 and above, so an older mask would make the checks
    // below pointless.
    ASSERT_GE(mask.getFormatVersion(), 3);
    uint16_t const label = 250;
    // This changes the mask in memory only; the file gets the label when buildValueBoundsSet
    // writes the mask back.
    mask.getBrickAt(3, 4, 5, true)->setVoxel(3, 4, 5, label);

    zopCore::cString message;
    EXPECT_TRUE(dataset->buildValueBoundsSet(nullptr, message)) << message.toStdString();
    // A second dataset reads the file afresh, which shows that the label and its bounds were
    // written and are not just still in memory.
    auto reopened = open(folder);
    ASSERT_TRUE(reopened->openVolumes(nullptr));
    auto const& written = dynamic_cast<cVariableBitBrickVolume&>(*reopened->getMaskVolume());
    uint16_t value = 0;
    ASSERT_TRUE(written.getVoxelRel(3, 4, 5, &value));
    EXPECT_EQ(value, label);
    EXPECT_TRUE(written.getValueBounds().contains(label));

    // A mask of version 3 without value bounds cannot be exported: the old file stays as it was.
    std::string const before = readText(maskFile);
    auto unbounded = std::make_shared<cVariableBitBrickVolume>(
        zopImaging::Vector3u{8, 8, 8}, zopImaging::Vector3i{}, zopImaging::Vector3f{1, 1, 1}, 8);
    unbounded->setFormatVersion(3);
    // The dataset now holds a mask that did not come from a file, while its configuration still
    // names labels.vol, so a write that went through would replace that file.
    dataset->setMaskVolume(unbounded);
    // This failure is reported by the result and the message, not by an exception.
    EXPECT_FALSE(dataset->buildValueBoundsSet(nullptr, message));
    EXPECT_EQ(message.toStdString(),
              "Mask bound set must be constructed before exporting version 3 or above.");
    EXPECT_EQ(readText(maskFile), before);
    // The five files are color.vol, color_2.vol, color_4.vol, ct.vol and labels.vol. A sixth would
    // be a leftover of the write that failed.
    size_t files = 0;
    for ([[maybe_unused]] auto const& entry : fs::directory_iterator(folder / "volumes"))
        ++files;
    EXPECT_EQ(files, 5u) << "no temporary file is left behind";
}

TEST_F(DatasetPhantom, MaskInsideAnArchiveIsNotWrittenBack)
{
    // A copy is used so that a write which did happen would not change the variant that other
    // tests read.
    fs::path const folder = copy(variant("phantom-body-zip"));
    std::string const before = readText(folder / "volumes" / "masks.zip");
    auto dataset = open(folder);
    ASSERT_TRUE(dataset->openVolumes(nullptr));
    zopCore::cString message;
    EXPECT_FALSE(dataset->buildValueBoundsSet(nullptr, message));
    EXPECT_FALSE(message.isEmpty());
    // The whole archive is compared, so a rewrite that kept the labels but changed the container
    // would be noticed too.
    EXPECT_EQ(readText(folder / "volumes" / "masks.zip"), before);
}

} // namespace
