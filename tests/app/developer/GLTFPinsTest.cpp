/*
 * Checks how glTF nodes become pins at three depths: reading an id out of a node's name, filtering
 * a node list into pin objects, and converting the glTF files in a folder and the folders below
 * it. Structure names come from the anatomy database in the property store, so the middle test
 * publishes a small one first. The folder test works on real files in the system's temporary
 * directory and answers message boxes through a callback that records their headlines.
 */
#include "app/developer/GLTFPins.h"
#include "../../morphidex/MorphidexTestSupport.h"
#include "app/base/QRXProperty.h"
#include "io/JSON.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;

TEST(GLTFPins, NodeNamesGiveStructureIds)
{
    struct sRow
    {
        char const* name;
        uint16_t id;
    };
    // The digits right after a leading M or m count up to the first other character, so
    // "m0042_left" gives 42. A name without such digits gives 0, and so does 70000: it is past the
    // 65535 that a uint16_t holds and must not wrap to 4464.
    for (sRow const& row : {sRow{"M1234", 1234}, sRow{"m0042_left", 42}, sRow{"M6", 6}, sRow{"M70000", 0},
                            sRow{"M65535", 65535}, sRow{"M0", 0}, sRow{"M", 0}, sRow{"Marker", 0},
                            sRow{"X12", 0}, sRow{"", 0}, sRow{"M 12", 0}, sRow{"M-3", 0}})
        EXPECT_EQ(Quoravex::structureIdFromNodeName(row.name), row.id) << row.name;
}

TEST(GLTFPins, ParsesUnsignedShorts)
{
    EXPECT_EQ(Quoravex::parseUnsignedShort("", false), 0);
    EXPECT_EQ(Quoravex::parseUnsignedShort("  42x", false), 42);
    // Too large a number is clamped here, while structureIdFromNodeName gives 0 for one.
    EXPECT_EQ(Quoravex::parseUnsignedShort("99999", false), 65535);
    EXPECT_EQ(Quoravex::parseUnsignedShort("abc", false), 0);
    // The flag selects base sixteen.
    EXPECT_EQ(Quoravex::parseUnsignedShort("ff", true), 255);
}

TEST(GLTFPins, KeepsOnlyMarkerNodes)
{
    QRXPropertyStore::setProperty(QRXProperty::kMorphidex,
                                  morphidexFixtures::loadDatabase(morphidexFixtures::smallAnatomy()));
    // Three of the eight entries become pins. A node needs both a rotation and a scale and may
    // have neither a mesh nor a camera. A null mesh counts as none, so the nameless node stays,
    // and the bare 7 is passed over without an error.
    json11::Json const gltf = zopIO::parseJSONString(R"({"nodes": [
        {"name": "M0006", "rotation": [0, 0, 0, 1], "scale": [1, 1, 1], "translation": [1, 2.5, 3]},
        {"name": "M9999", "rotation": [0, 0, 0, 1], "scale": [1, 1, 1]},
        {"name": "Mesh", "mesh": 0, "rotation": [0, 0, 0, 1], "scale": [1, 1, 1]},
        {"name": "Camera", "camera": 0, "rotation": [0, 0, 0, 1], "scale": [1, 1, 1]},
        {"name": "No scale", "rotation": [0, 0, 0, 1]},
        {"name": "No rotation", "scale": [1, 1, 1]},
        {"rotation": [0, 0, 0, 1], "scale": [1, 1, 1], "mesh": null},
        7]})");
    json11::Json::array const pins = Quoravex::pinsFromGLTF(gltf);
    // Removed before the first ASSERT, which would leave the test at once and keep the database
    // set for later tests.
    QRXPropertyStore::removeProperty(QRXProperty::kMorphidex);
    ASSERT_EQ(pins.size(), 3u);
    EXPECT_EQ(pins[0]["label"]["name"].string_value(), "Heart");
    EXPECT_EQ(pins[0]["structureId"].int_value(), 6);
    EXPECT_EQ(pins[0]["position"].dump(), "[1, 2.5, 3]");
    EXPECT_EQ(pins[0]["direction"].dump(), "[0, 0, 0, 1]");
    EXPECT_EQ(pins[0]["color"].dump(), "[255, 0, 0]");
    // The length of a UUID's text: 32 hexadecimal digits and four hyphens.
    EXPECT_EQ(pins[0]["identifier"].string_value().size(), 36u);
    // An unknown id keeps the node's name.
    EXPECT_EQ(pins[1]["label"]["name"].string_value(), "M9999");
    EXPECT_EQ(pins[1]["structureId"].int_value(), 9999);
    // A node without a translation gets a null position, not the origin.
    EXPECT_TRUE(pins[1]["position"].is_null());
    EXPECT_EQ(pins[2]["label"]["name"].string_value(), "");
    // The empty name yields id 0, which the pin carries as null.
    EXPECT_TRUE(pins[2]["structureId"].is_null());
    EXPECT_NE(pins[0]["identifier"], pins[1]["identifier"]);
}

TEST(GLTFPins, FolderRunConvertsEveryGLTFFileBesideIt)
{
    std::filesystem::path const root =
        std::filesystem::temp_directory_path() /
        ("qrx-gltf-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(root / "inner");
    // The stream is a temporary, so the file is closed at the end of the statement, before the
    // conversion reads it.
    std::ofstream(root / "heart.gltf")
        << R"({"nodes": [{"name": "Tip", "rotation": [0, 0, 0, 1], "scale": [1, 1, 1]}]})";
    // Covers the descent into subfolders and an extension in capitals.
    std::ofstream(root / "inner" / "Lung.GLTF") << R"({"nodes": []})";
    std::ofstream(root / "notes.json") << "{}";
    // A conversion killed while it wrote left its temporary file.
    std::ofstream(root / ".heart-pins.json.saving-Ab12Cd") << "{\"pins\": [";
    std::vector<std::string> questions;
    Quoravex::convertGLTFFolder(root,
                                [&](zopCore::cString const& headline, zopCore::cString const&, int)
                                {
                                    questions.push_back(headline.toStdString());
                                    return 1;
                                });
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(zopIO::parseJSONFile((root / "heart-pins.json").string().c_str())["pins"].array_items().size(),
              1u);
    EXPECT_EQ(zopIO::parseJSONFile((root / "inner" / "Lung-pins.json").string().c_str())["pins"]
                  .array_items()
                  .size(),
              0u);
    EXPECT_FALSE(std::filesystem::exists(root / "notes-pins.json"));
    EXPECT_FALSE(std::filesystem::exists(root / ".heart-pins.json.saving-Ab12Cd"));

    // An unreadable glTF file is reported and ends the run.
    std::ofstream(root / "inner" / "Lung.GLTF") << "{";
    std::filesystem::remove(root / "heart.gltf");
    Quoravex::convertGLTFFolder(root,
                                [&](zopCore::cString const& headline, zopCore::cString const&, int)
                                {
                                    questions.push_back(headline.toStdString());
                                    return 1;
                                });
    // The first run asked nothing, so the list holds this run's headline alone.
    EXPECT_EQ(questions, (std::vector<std::string>{"Pin File Error"}));
    std::filesystem::remove_all(root);
}

} // namespace
