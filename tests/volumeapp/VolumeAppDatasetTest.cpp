/*
 * Checks how a dataset turns its configuration into lookup data: the structure map, object states,
 * the mask colour table and the window of the grey volume. Most tests write small JSON files into
 * a temporary folder, make a dataset from them and initialise it against a database of three
 * structures. The others open the phantom's body dataset and compare it with the values recorded
 * beside it. Where work is put off until a frame is drawn or voxels are read, the test runs the
 * main loop itself, since that is how the result arrives.
 */
#include "volumeapp/cVolumeAppDataset.h"

#include "core/cApplication.h"
#include "imaging/c3DImage.h"
#include "imaging/cImage.h"
#include "imaging/cUncompressedVolume.h"
#include "morphidex/cColorTable.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexStateModel.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"
#include "volumeapp/AfterFirstFrame.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include "BodyDataset.h"
#include "ExceptionMessage.h"
#include "JsonText.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

using zopVolumeApp::cVolumeAppDataset;

namespace
{

// Reads one colour from the mask colour table, which has three bytes per texel. The low byte of an
// id is the column and the high byte the row: 258 = 1 * 256 + 2 lies at column 2, row 1. Column
// and row are not checked against the table's size.
std::array<unsigned char, 3> texel(cVolumeAppDataset const& dataset, unsigned column, unsigned row)
{
    zopImaging::cImage const& image = *dataset.getMaskColorTableTexture()->getImage();
    unsigned char const* pixel = image.getConstData() + row * image.getRowBytes() + column * 3;
    return {pixel[0], pixel[1], pixel[2]};
}

// What a texel holds while its id has no colour. It differs from plain black, so a table merely
// filled with zeros would not pass.
constexpr std::array<unsigned char, 3> kNoColor{0, 1, 0};

// A dataset folder with a structure map and a colour table, and a term database of three structures.
class VolumeAppDataset : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mDatabase = zopMorphidex::cMorphidex::create(parseJson(
            R"([{"id": 12, "name": "Liver"}, {"id": 15, "name": "Spleen"}, {"id": 20, "name": "Skin"}])"));
        // One id within the first row of 256 and one beyond it, so a mix-up of row and column
        // shows.
        mFolder.write("colours.json", R"([{"3": [10, 20, 30, 255]}, {"258": [40, 50, 60, 255]}])");
        // Log lines are collected so that a test can check the warnings. The writer that was there
        // before is kept for TearDown.
        mPreviousLog = platform::foundation::setSystemLogWriter([this](std::string const& line)
                                                                { mLog.push_back(line); });
    }
    // The installed writer holds a pointer to this fixture, so it must not stay in place after the
    // test.
    void TearDown() override { platform::foundation::setSystemLogWriter(mPreviousLog); }

    // Writes the map file, if there is one, and makes a dataset from a configuration that names
    // it. An empty map text leaves the map entry out altogether, which is not the same as an empty
    // map. With a map, extra must not be empty, because the map entry is joined on with a comma.
    std::shared_ptr<cVolumeAppDataset> make(std::string const& structureMap,
                                            std::string const& extra = R"("colorTable": "colours.json")")
    {
        std::string configuration = "{" + extra;
        if (!structureMap.empty())
        {
            mFolder.write("map.json", structureMap);
            configuration += R"(, "structureIdentifiableObjectIdMap": "map.json")";
        }
        return std::make_shared<cVolumeAppDataset>(parseJson(configuration + "}"),
                                                   zopIO::cPath(mFolder.path()));
    }

    std::shared_ptr<zopMorphidex::cMorphidex> mDatabase;
    TempFolder mFolder;
    std::vector<std::string> mLog;
    platform::foundation::SystemLogWriter mPreviousLog;
};

TEST_F(VolumeAppDataset, StructureMapSetsStatesInOneBatchAndRefusesIdsWithoutAState)
{
    // Only 12 has a usable object id. The text "x" reads as 0 and 300 has no state, so both
    // entries are dropped and named together in one log line, while the good entry is kept.
    auto dataset = make(R"({"12": 3, "15": "x", "20": 300})");
    auto states = std::make_shared<zopVolumeApp::cVolumeAppIdentifiableObjectStateModel>();
    int events = 0;
    states->mStateChangedEvent.connect(this, [&](auto const&) { ++events; });
    ASSERT_TRUE(dataset->initialize(mDatabase, states, false));

    using Map = std::map<zopMorphidex::StructureId, zopMorphidex::ObjectId>;
    EXPECT_EQ(dataset->getMorphidexStateModel()->getObjectIdMap(), (Map{{12, 3}}));
    EXPECT_EQ(states->getState(3), 1);
    EXPECT_EQ(states->getState(0), 0);
    // However many entries the map has, listeners hear of it once.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(dataset->getIdentifiableObjectStateModel(), states);
    ASSERT_EQ(mLog.size(), 1u);
    EXPECT_NE(mLog[0].find("15 -> 0, 20 -> 300"), std::string::npos) << mLog[0];
    EXPECT_EQ(dataset->getStructureName(12, 2), zopCore::cString("Liver"));
    // An unknown structure gives an empty name and no exception.
    EXPECT_EQ(dataset->getStructureName(99, 2), zopCore::cString());
}

TEST_F(VolumeAppDataset, MapsThatCannotBeUsedAreRefused)
{
    // One bad key refuses the whole map, even with a good entry beside it.
    EXPECT_EQ(messageOf([&] { make(R"({"12": 3, "liver": 4})")->initialize(mDatabase, nullptr, true); }),
              "Structure map key 'liver' is not a structure id.");
    // 70000 is a number but does not fit into 16 bits. It is refused, not cut down to 70000 -
    // 65536 = 4464, which would name another structure.
    EXPECT_EQ(messageOf([&] { make(R"({"70000": 4})")->initialize(mDatabase, nullptr, true); }),
              "Structure map key '70000' is not a structure id.");
    // The last argument allows the identity map, but only in place of a map that is not
    // configured. One that is configured with the wrong form is still refused.
    EXPECT_EQ(messageOf([&] { make(R"([1, 2])")->initialize(mDatabase, nullptr, true); }),
              "No Structure to Identifiable Object map");
    EXPECT_EQ(messageOf([&] { make("")->initialize(mDatabase, nullptr, false); }),
              "No Structure to Identifiable Object map");

    // Without a configured map, identity maps every structure to itself and sets no state.
    auto identity = make("");
    ASSERT_TRUE(identity->initialize(mDatabase, nullptr, true));
    using Map = std::map<zopMorphidex::StructureId, zopMorphidex::ObjectId>;
    EXPECT_EQ(identity->getMorphidexStateModel()->getObjectIdMap(), (Map{{12, 12}, {15, 15}, {20, 20}}));
    EXPECT_EQ(identity->getIdentifiableObjectStateModel()->countObjectsWithFlags(1), 0u);
}

TEST_F(VolumeAppDataset, MaskColorTableHoldsTheColoursOfTheTable)
{
    auto dataset = make(R"({"12": 3})");
    auto const& texture = *dataset->getMaskColorTableTexture();
    EXPECT_EQ(texture.getWrapS(), zopGraphics::cTexture::kClampToBorder);
    // The texels are entries looked up by id, so blending neighbours would mix the colours of
    // unrelated objects.
    EXPECT_EQ(texture.getMagnifyFilter(), zopGraphics::cTexture::kNearest);
    // Includes the two texels that get a colour further down, which shows that the table is filled
    // by initialize and not by the constructor.
    for (auto [column, row] : {std::pair{0u, 0u}, {3u, 0u}, {2u, 1u}, {255u, 255u}})
        EXPECT_EQ(texel(*dataset, column, row), kNoColor);

    ASSERT_TRUE(dataset->initialize(mDatabase, nullptr, false));
    EXPECT_EQ(texel(*dataset, 3, 0), (std::array<unsigned char, 3>{10, 20, 30}));
    EXPECT_EQ(texel(*dataset, 2, 1), (std::array<unsigned char, 3>{40, 50, 60})) << "id 258";
    EXPECT_EQ(texel(*dataset, 4, 0), kNoColor);

    // A colour the user sets reaches its texel.
    dataset->getColorTable()->setStructureColor(258, zopMath::Color4<unsigned char>(1, 2, 3, 255));
    EXPECT_EQ(texel(*dataset, 2, 1), (std::array<unsigned char, 3>{1, 2, 3}));
}

TEST_F(VolumeAppDataset, ViewWidthModelLookUpsAndLoadedNotice)
{
    auto dataset = make("");
    std::vector<std::pair<float, float>> widths;
    dataset->getViewWidthEvent().connect(this,
                                         [&](float now, float before) { widths.emplace_back(now, before); });
    dataset->setViewWidth(300.0f);
    dataset->setViewWidth(250.0f);
    // The first width has no earlier value to report, so it fires nothing. The second reports the
    // new width and then the old one.
    EXPECT_EQ(widths, (std::vector<std::pair<float, float>>{{250.0f, 300.0f}}));

    // The largest 32-bit value stands for no model, so a caller has to test for it before using
    // the result as an index.
    EXPECT_EQ(dataset->getModelIndexForStructure(7), 4294967295u);
    EXPECT_EQ(dataset->getModelForStructure(7), nullptr);

    std::vector<bool> notices;
    dataset->onModelsLoaded([&](bool loaded) { notices.push_back(loaded); });
    dataset->getModelsLoadedEvent().fire(dataset.get());
    dataset->getModelsLoadedEvent().fire(dataset.get());
    // The event was fired twice, but a notice is given once and then dropped.
    EXPECT_EQ(notices, std::vector<bool>{true});

    EXPECT_FALSE(dataset->filesPresent()) << "no colour volume, mask or models file";
}

TEST(VolumeAppDatasetPhantom, BodyDatasetInitialisesAndOpens)
{
    std::filesystem::path const phantom = bodydataset::phantomFolder();
    ASSERT_FALSE(phantom.empty()) << "QRX_PHANTOM_DIR is not set";
    json11::Json const truth = bodydataset::readJsonFile(phantom / "truth" / "phantom-body.json");
    auto database = bodydataset::phantomDatabase(phantom);
    // Type colours are inherited along the relationships.
    for (char const* relationships :
         {"part-of.json", "branch.json", "regional.json", "systemic.json", "tissue.json", "group.json"})
        database->loadRelationships(bodydataset::readJsonFile(phantom / "resources" / relationships));
    // Opened after the relationships are loaded, so that colours inherited along them can be
    // resolved for the table.
    auto dataset = bodydataset::openBodyDataset(phantom, database);
    ASSERT_NE(dataset, nullptr);
    EXPECT_TRUE(dataset->filesPresent());

    auto const& objects = truth["objects"].array_items();
    EXPECT_EQ(dataset->getMorphidexStateModel()->getObjectIdMap().size(), objects.size());
    for (json11::Json const& object : objects)
    {
        // The id also gives the texel to compare: 700 would be column 188, row 2, as 2 * 256 + 188
        // = 700.
        auto const id = zopMorphidex::ObjectId(object["objectId"].int_value());
        auto const& colour = object["resolvedColour"].array_items();
        EXPECT_EQ(
            texel(*dataset, id % 256, id / 256),
            (std::array<unsigned char, 3>{uint8_t(colour[0].int_value()), uint8_t(colour[1].int_value()),
                                          uint8_t(colour[2].int_value())}))
            << id;
        EXPECT_EQ(dataset->getMorphidexStateModel()->getObjectIdForStructureId(
                      zopMorphidex::StructureId(object["structureId"].int_value())),
                  id);
    }

    ASSERT_TRUE(dataset->openVolumes(nullptr));
    auto const& levels = truth["volumes"]["colour"]["levels"].array_items();
    // The step for moving through the volume is the voxel size of the first level of the colour
    // volume.
    EXPECT_FLOAT_EQ(dataset->getTranslationStep(), float(levels[0]["voxelSize"].number_value()));
}

// The grey volume's voxels wait until they are first asked for, and its
// window for them and for the first frame: then the window of the truth's
// histogram reaches the dataset through the main loop.
TEST(VolumeAppDatasetPhantom, TheGreyWindowIsSetOnceTheGreyVoxelsAreReadAfterTheFirstFrame)
{
    std::filesystem::path const phantom = bodydataset::phantomFolder();
    ASSERT_FALSE(phantom.empty()) << "QRX_PHANTOM_DIR is not set";
    json11::Json const window =
        bodydataset::readJsonFile(phantom / "truth" / "phantom-body.json")["volumes"]["grey"];
    // The application and its factory are global to the test program, so both are taken back at
    // the end of the test.
    zopCore::cApplication::setFactory([] { return std::make_shared<zopCore::cApplication>(); });
    auto const application = zopCore::cApplication::getApplication();
    auto dataset = bodydataset::makeBodyDataset(phantom);
    ASSERT_TRUE(dataset->openVolumes(nullptr));
    auto const grey = std::dynamic_pointer_cast<zopImaging::cUncompressedVolume>(dataset->getColorVolume(1));
    ASSERT_NE(grey, nullptr);
    ASSERT_EQ(grey->getBytesPerVoxel(), 2);
    auto const current = [&] {
        return std::pair(int(dataset->getWindowLevel().getValue()),
                         int(dataset->getWindowWidth().getValue()));
    };
    auto const before = current();
    // If the window already had the expected values, the checks at the end would prove nothing.
    ASSERT_NE(before, std::pair(window["windowLevel"].int_value(), window["windowWidth"].int_value()))
        << "the window has not been set yet";

    // Meets only one of the two conditions: a frame is drawn, but the grey voxels have not been
    // asked for.
    zopVolumeApp::afterFirstFrame::firstFrameDrawn();
    // Gives work in the background at least 20 * 5 = 100 ms to show itself, as a single look could
    // come too early to notice it.
    for (int i = 0; i < 20; ++i)
    {
        platform::foundation::MainLoop::main().runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(grey->hasData());
    EXPECT_EQ(current(), before);

    // Two bytes, matching the bytes per voxel asserted above, since the call writes one whole
    // voxel here.
    uint8_t voxel[2];
    // The value is not used. Asking for a voxel is what makes the volume read its data.
    grey->getVoxelRel(0, 0, 0, voxel);
    auto const set = [&] { return current() != before; };
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The new window arrives through the main loop, so the loop has to be run while waiting. After
    // 60 seconds the wait ends and the checks below report the failure.
    while (!set() && std::chrono::steady_clock::now() < deadline)
    {
        platform::foundation::MainLoop::main().runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(dataset->getWindowLevel().getValue(), window["windowLevel"].int_value());
    EXPECT_EQ(dataset->getWindowWidth().getValue(), window["windowWidth"].int_value());
    // The dataset goes first, then the main loop works off what is still queued, and only then is
    // the application destroyed.
    dataset.reset();
    platform::foundation::MainLoop::main().runUntilIdle();
    zopCore::cApplication::destroyApplication();
    zopCore::cApplication::setFactory(nullptr);
}

} // namespace
