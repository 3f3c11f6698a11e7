#include "volumeapp/DatasetPinsFile.h"
#include "volumeapp/cMorphidexPinSet.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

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
    ASSERT_TRUE(parseError.empty()) << parseError;

    if (*c.error == 0)
    {
        zopVolumeApp::readDatasetPinsDocument(set, document, "/data/pins.json");
        EXPECT_EQ(set.getPins().size(), document["pins"].array_items().size());
        return;
    }
    EXPECT_EQ(messageOf([&] { zopVolumeApp::readDatasetPinsDocument(set, document, "/data/pins.json"); }),
              c.error);
    EXPECT_TRUE(set.getPins().empty());
}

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
    zopVolumeApp::loadDatasetPinsFiles(set, zopIO::cUNCPath(folder.path("pins/")));
    EXPECT_EQ(set.getPins().size(), 2u);

    zopVolumeApp::loadDatasetPinsFiles(set, zopIO::cUNCPath(folder.path("missing.json")));
    EXPECT_EQ(set.getPins().size(), 2u);

    folder.write("damaged.json", R"({"version": "1.0", "pins": [{"structureId": 3},)");
    std::string const message = messageOf(
        [&] { zopVolumeApp::loadDatasetPinsFiles(set, zopIO::cUNCPath(folder.path("damaged.json"))); });
    EXPECT_NE(message.find(folder.path("damaged.json")), std::string::npos) << message;
    EXPECT_EQ(set.getPins().size(), 2u);
}

} // namespace
