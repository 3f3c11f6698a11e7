/*
 * Tests reading pins documents from the entries of a zip archive into a pin set. makeArchive()
 * writes the entries to a real zip file and reopens it as an entry collection, which
 * loadDatasetPinsEntries() then searches by folder name. Pins add up in the fixture's set from one
 * call to the next, and a failing entry does not take back those read before it.
 */
#include "volumeapp/DatasetPinsFile.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"
#include "crypto/cZipEntryCollection.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cFileOutputStream.h"
#include "io/cZipEntryBufferOutput.h"
#include "io/cZipWriter.h"
#include "volumeapp/cMorphidexPinSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Entries = std::vector<std::pair<std::string, std::string>>;

// Pins documents read from the folder entries of an archive.
class DatasetPinsArchiveTest : public testing::Test
{
protected:
    std::shared_ptr<zopIO::cZipEntryCollection> makeArchive(Entries const& entries)
    {
        std::vector<std::shared_ptr<zopIO::cZipEntryOutput>> outputs;
        for (auto const& [name, text] : entries)
            outputs.push_back(std::make_shared<zopIO::cZipEntryBufferOutput>(
                zopCore::cString(name),
                std::make_shared<zopCore::cBuffer<unsigned char, int>>(
                    reinterpret_cast<unsigned char const*>(text.data()), int(text.size())),
                true));
        // Calls within one test reuse this path, so an archive has to be read before the next one
        // is made.
        zopIO::cFile const file(mFolder.path("dataset.zip").c_str());
        auto output = std::make_shared<zopIO::cFileOutputStream>(file, zopIO::cFileOutputStream::kTruncate);
        zopIO::cZipWriter(output).write(outputs);
        // The file has to be complete before it is reopened for reading below.
        output->close();
        return std::make_shared<zopIO::cZipEntryCollection>(std::make_shared<zopIO::cFileInputStream>(file));
    }

    TempFolder mFolder;
    zopVolumeApp::cMorphidexPinSet mSet{"DatasetPins", zopVolumeApp::kPinSetTypeDataset, nullptr, nullptr};
};

constexpr char const* kTwoPins = R"({"version": "1.0", "pins": [{"structureId": 3}, {"structureId": 4}]})";

TEST_F(DatasetPinsArchiveTest, ReadsTheNonEmptyEntriesDirectlyInTheFolder)
{
    auto archive = makeArchive({{"pins/a.json", kTwoPins},
                                {"pins/empty.json", ""},
                                {"pins/sub/b.json", kTwoPins},
                                {"pins/notes.txt", R"({"version": "1.0", "pins": [{"structureId": 5}]})"},
                                {"other/c.json", kTwoPins}});
    zopVolumeApp::loadDatasetPinsEntries(mSet, *archive, "pins/");
    // Two pins come from a.json and one from notes.txt: here the extension does not matter, and
    // the entry in the subfolder is left out. Reading from a disk folder differs in both respects.
    ASSERT_EQ(mSet.getPins().size(), 3u);
    EXPECT_EQ(mSet.getPins()[2]->getStructureId(), 5);
}

TEST_F(DatasetPinsArchiveTest, ADamagedEntryStopsTheReadingNamingIt)
{
    auto archive = makeArchive({{"pins/a.json", kTwoPins}, {"pins/old.json", R"({"pins": []})"}});
    // The folder is given without its closing slash here and with it in the test above; both forms
    // work. The message ends with the entry's name without its folder.
    EXPECT_EQ(messageOf([&] { zopVolumeApp::loadDatasetPinsEntries(mSet, *archive, "pins"); }),
              "Invalid pin file version: expecting 1.0 - 1.0, found 0.1. old.json");
    // The two pins of a.json stay in the set, so a caller that catches the error still has them.
    EXPECT_EQ(mSet.getPins().size(), 2u);

    // Text that is not JSON also has to end in an exception with a message; its wording is left
    // open.
    auto broken = makeArchive({{"pins/broken.json", "{not json"}});
    EXPECT_FALSE(messageOf([&] { zopVolumeApp::loadDatasetPinsEntries(mSet, *broken, "pins"); }).empty());
}

} // namespace
