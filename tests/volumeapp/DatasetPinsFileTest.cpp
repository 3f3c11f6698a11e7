/*
 * Tests reading dataset pins from parsed documents and from disk. readDatasetPinsDocument() first
 * checks the version and refuses the whole document if it does not fit, then judges the pins one
 * by one and logs those it leaves out. loadDatasetPinsFiles() finds the files, keeps to the given
 * dataset folder and passes on errors that name the file. The path handed to the document reader
 * serves in these tests as a label in messages.
 */
#include "volumeapp/DatasetPinsFile.h"
#include "platform/foundation/SystemLog.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cPin.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// One document and the exact message it has to cause; an empty message means that all its pins
// have to load.
struct VersionCase
{
    char const* document;
    char const* error; // empty when accepted
};

class DatasetPinsDocumentTest : public testing::TestWithParam<VersionCase>
{
};

TEST_P(DatasetPinsDocumentTest, OnlyVersionOneIsRead)
{
    VersionCase const& c = GetParam();
    zopVolumeApp::cMorphidexPinSet set("DatasetPins", zopVolumeApp::kPinSetTypeDataset, nullptr, nullptr);
    std::string parseError;
    json11::Json const document = json11::Json::parse(c.document, parseError);
    // Makes sure a typing error in a test document is not taken for a refused version.
    ASSERT_TRUE(parseError.empty()) << parseError;

    if (*c.error == 0)
    {
        zopVolumeApp::readDatasetPinsDocument(set, document, "/data/pins.json");
        EXPECT_EQ(set.getPins().size(), document["pins"].array_items().size());
        return;
    }
    EXPECT_EQ(messageOf([&] { zopVolumeApp::readDatasetPinsDocument(set, document, "/data/pins.json"); }),
              c.error);
    // The version is checked before pins are taken, so a refused document leaves the set empty.
    EXPECT_TRUE(set.getPins().empty());
}

// Trailing zeros make no difference: 1, 1.0 and 1.0.0 are the same version. The version has to be
// a string, so the bare number 1.0 is treated like a missing one and reported as 0.1, as is a null
// document.
INSTANTIATE_TEST_SUITE_P(
    Versions, DatasetPinsDocumentTest,
    testing::Values(
        VersionCase{R"({"version": "1.0", "pins": []})", ""},
        VersionCase{R"({"version": "1", "pins": [{}]})", ""},
        VersionCase{R"({"version": "1.0.0", "pins": [{}, {}]})", ""},
        VersionCase{R"({"pins": [{}]})",
                    "Invalid pin file version: expecting 1.0 - 1.0, found 0.1. /data/pins.json"},
        VersionCase{R"({"version": 1.0, "pins": [{}]})",
                    "Invalid pin file version: expecting 1.0 - 1.0, found 0.1. /data/pins.json"},
        VersionCase{"null", "Invalid pin file version: expecting 1.0 - 1.0, found 0.1. /data/pins.json"},
        VersionCase{R"({"version": "1.1", "pins": [{}]})",
                    "Invalid pin file version: expecting 1.0 - 1.0, found 1.1. /data/pins.json"}));

TEST(DatasetPinsFiles, ReadsEveryJSONFileOfAFolderAndNamesADamagedOne)
{
    TempFolder folder;
    char const* const onePin = R"({"version": "1.0", "pins": [{"structureId": 3}]})";
    folder.write("pins/a.json", onePin);
    folder.write("pins/sub/b.json", onePin);
    folder.write("pins/notes.txt", "not pins");
    zopVolumeApp::cMorphidexPinSet set("DatasetPins", zopVolumeApp::kPinSetTypeDataset, nullptr, nullptr);
    zopVolumeApp::loadDatasetPinsFiles(set, zopIO::cUNCPath(folder.path("pins/")),
                                       zopIO::cPath(folder.path("")));
    // One pin comes from a.json and one from sub/b.json, so subfolders are searched; notes.txt is
    // passed over for its extension, as its text would not parse.
    EXPECT_EQ(set.getPins().size(), 2u);

    // A path that does not exist adds nothing and raises no error, since pins are optional.
    zopVolumeApp::loadDatasetPinsFiles(set, zopIO::cUNCPath(folder.path("missing.json")),
                                       zopIO::cPath(folder.path("")));
    EXPECT_EQ(set.getPins().size(), 2u);

    // The text breaks off after the first pin. Parsing fails as a whole, so that pin is not added
    // either and the set stays at two.
    folder.write("damaged.json", R"({"version": "1.0", "pins": [{"structureId": 3},)");
    std::string const message = messageOf(
        [&]
        {
            zopVolumeApp::loadDatasetPinsFiles(set, zopIO::cUNCPath(folder.path("damaged.json")),
                                               zopIO::cPath(folder.path("")));
        });
    EXPECT_NE(message.find(folder.path("damaged.json")), std::string::npos) << message;
    EXPECT_EQ(set.getPins().size(), 2u);
}

TEST(DatasetPinsFiles, ALinkOutOfTheDatasetFolderIsRefused)
{
    TempFolder dataset;
    TempFolder outside;
    char const* const onePin = R"({"version": "1.0", "pins": [{"structureId": 3}]})";
    // A valid pins document, so the refusal can come only from where the link leads.
    outside.write("secret.json", onePin);
    dataset.write("pins/a.json", onePin);
    std::filesystem::create_symlink(outside.path("secret.json"), dataset.path("pins/link.json"));
    zopVolumeApp::cMorphidexPinSet set("DatasetPins", zopVolumeApp::kPinSetTypeDataset, nullptr, nullptr);
    std::string const message = messageOf(
        [&]
        {
            // The link itself is named here instead of its folder, and the loader throws. The last
            // argument is the folder that the resolved file has to stay in.
            zopVolumeApp::loadDatasetPinsFiles(set, zopIO::cUNCPath(dataset.path("pins/link.json")),
                                               zopIO::cPath(dataset.path("")));
        });
    EXPECT_NE(message.find("leaves the dataset folder"), std::string::npos) << message;
    EXPECT_TRUE(set.getPins().empty());
}

} // namespace

namespace
{

// Each unusable pin is left out with a log line naming it and its file; the
// usable ones load.
TEST(DatasetPinsDocument, UnusablePinsAreLeftOutAndTheOthersLoad)
{
    // The same id is used in the good pin and, through its repetition among the cases, in the
    // expected message about a duplicate.
    std::string const id = "f99f6cf4-c10d-4daa-96bc-9b30447e6b15";
    std::string const good = R"({"pinId": ")" + id + R"(", "structureId": 7, "position": [1, 2, 3],
        "direction": [0, 0.1, 0.7, 0.7]})";
    struct sCase
    {
        std::string pin;
        std::string fault;
    };
    // 1e300 is finite as a double but too large for a float, so it counts as not finite. The keys
    // identifier and id meet the same checks as pinId and structureId. A pin without an id is
    // accepted elsewhere, but one that is present has to be well formed. 65536 is one above the
    // largest 16-bit id.
    sCase const cases[] = {
        {R"({"position": [1e300, 0, 0]})", "its position is not finite"},
        {R"({"direction": [0, 0, 0]})", "its direction is zero or not finite"},
        {R"({"direction": [1e300, 0, 0, 1e300]})", "its direction is zero or not finite"},
        {R"({"pinId": ""})", "its pinId is empty or malformed"},
        {R"({"pinId": "not-a-uuid"})", "its pinId is empty or malformed"},
        {R"({"identifier": 5})", "its pinId is empty or malformed"},
        {R"({"structureId": 65536})", "its structure id is not a whole number from 0 to 65535"},
        {R"({"id": -1})", "its structure id is not a whole number from 0 to 65535"},
        {good, "its pinId " + id + " is given twice"},
        {"5", "it is not an object"},
    };
    // The good pin comes first, so its repetition among the cases is the one refused and the first
    // one stays.
    std::string document = R"({"version": "1.0", "pins": [)" + good;
    for (sCase const& c : cases)
        document += ", " + c.pin;
    document += "]}";
    std::string parseError;
    json11::Json const json = json11::Json::parse(document, parseError);
    ASSERT_TRUE(parseError.empty()) << parseError;

    std::vector<std::string> lines;
    auto const previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { lines.push_back(line); });
    zopVolumeApp::cMorphidexPinSet set("DatasetPins", zopVolumeApp::kPinSetTypeDataset, nullptr, nullptr);
    zopVolumeApp::readDatasetPinsDocument(set, json, "/data/pins.json");
    // Put back before the assertions, because a failing ASSERT leaves the test while the writer
    // still refers to the local vector.
    platform::foundation::setSystemLogWriter(previous);

    ASSERT_EQ(set.getPins().size(), 1u);
    EXPECT_EQ(set.getPins()[0]->getStructureId(), 7);
    // Has to hold before the loop, which uses the line number as an index into the cases.
    ASSERT_EQ(lines.size(), std::size(cases));
    // Pins are counted from 1 and the good pin is number 1, so cases[0] is reported as pin 2 and
    // the last of the ten cases as pin 11.
    for (size_t n = 0; n < lines.size(); ++n)
        EXPECT_EQ(lines[n], "Pin " + std::to_string(n + 2) +
                                " of pins file /data/pins.json is left out: " + cases[n].fault + ".");
}

} // namespace
