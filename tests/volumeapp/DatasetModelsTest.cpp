/*
 * Tests how a cVolumeAppDataset finds, loads and indexes its structure models and pins, using a
 * small dataset written to a temporary folder. SetUp() writes the structure map and one pin, a
 * test adds model files, and open() writes the models description and initializes a dataset on it.
 * loadModelsAndPins() then reads models and pins, and buildModelIndex() builds the mesh set from
 * the loaded models. Results are checked through the model list, events, exception messages and
 * captured log lines. open() rewrites the same description file each time, so the tests finish
 * with one dataset before opening the next.
 */
#include "JsonText.h"
#include "ModelFixtures.h"
#include "TempFolder.h"
#include "core/cExceptionBase.h"
#include "geometry/cPartitionedMeshSet.h"
#include "io/cFileOutputStream.h"
#include "io/cZipEntryBufferOutput.h"
#include "io/cZipWriter.h"
#include "morphidex/cMorphidex.h"
#include "platform/foundation/SystemLog.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cVolumeAppDataset.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using zopVolumeApp::cVolumeAppDataset;

namespace
{

// A dataset folder with a structure map (structure 1000 + 10 x id for ids 1..12),
// a models folder of one-triangle OBJ models and a pins folder.
class DatasetModels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string structures = "[";
        std::string map = "{";
        // Id 1 becomes the structure 1010 in the list and the pair "1010": 1 in the map; id 12
        // becomes 1120 and 12.
        for (int id = 1; id <= 12; ++id)
        {
            std::string const structure = std::to_string(1000 + 10 * id);
            // The separator goes before all entries but the first. The explicit std::string makes
            // this a string concatenation, as the conditional alone yields a plain character
            // pointer.
            structures += (id > 1 ? ", " : "") + std::string(R"({"id": )") + structure + R"(, "name": "S"})";
            map += (id > 1 ? ", \"" : "\"") + structure + "\": " + std::to_string(id);
        }
        mDatabase = zopMorphidex::cMorphidex::create(parseJson(structures + "]"));
        mFolder.write("map.json", map + "}");
        mFolder.write("pins/a.json", R"({"version": "1.0", "pins": [{}]})");
    }

    void writeModels(std::vector<int> const& ids)
    {
        // The id is padded to four digits, so 3 is written as models/m0003.obj, the file name that
        // a load error quotes.
        for (int id : ids)
            mFolder.write(zopCore::cString::format("models/m%04d.obj", id).toStdString(),
                          triangleObj(float(id)));
    }

    std::shared_ptr<cVolumeAppDataset> open(std::string const& description, std::string const& extra = "")
    {
        mFolder.write("models/models.json", description);
        // The extra text lands directly behind the pins value, so a non-empty one has to begin
        // with a comma; the closing brace is added after it.
        auto dataset = std::make_shared<cVolumeAppDataset>(
            parseJson(R"({"models": "models/models.json", "structureIdentifiableObjectIdMap": "map.json",
                      "pins": "pins/")" +
                      extra + "}"),
            zopIO::cPath(mFolder.path()));
        dataset->initialize(mDatabase, nullptr, false);
        return dataset;
    }

    // Ids of the dataset's models, in models order.
    static std::vector<uint16_t> modelIds(cVolumeAppDataset const& dataset)
    {
        // The skin model is not in getModels(), so its id does not appear in the result.
        std::vector<uint16_t> ids;
        for (auto const& model : dataset.getModels())
            ids.push_back(model->getStructureId());
        return ids;
    }

    // Writes the name and text pairs as a zip archive, replacing a file of that name. The name is
    // relative to the dataset folder, so an archive that models.json calls models.zip has to be
    // written as models/models.zip.
    void writeZip(std::string const& name, std::vector<std::pair<std::string, std::string>> const& entries)
    {
        std::vector<std::shared_ptr<zopIO::cZipEntryOutput>> outputs;
        for (auto const& [entryName, text] : entries)
            outputs.push_back(std::make_shared<zopIO::cZipEntryBufferOutput>(
                zopCore::cString(entryName),
                std::make_shared<zopCore::cBuffer<unsigned char, int>>(
                    reinterpret_cast<unsigned char const*>(text.data()), int(text.size())),
                true));
        auto stream = std::make_shared<zopIO::cFileOutputStream>(zopIO::cFile(mFolder.path(name).c_str()),
                                                                 zopIO::cFileOutputStream::kTruncate);
        zopIO::cZipWriter(stream).write(outputs);
        // A zip's directory stands at its end, so the stream is closed before a dataset opens the
        // archive.
        stream->close();
    }

    // Runs the action and returns the message of the cExceptionBase it throws, or an empty string
    // when it returns normally. Exceptions of other types pass through and fail the test.
    static std::string messageOf(std::function<void()> const& action)
    {
        try
        {
            action();
        }
        catch (zopCore::cExceptionBase const& error)
        {
            return error.getMessage().toStdString();
        }
        return {};
    }

    TempFolder mFolder;
    std::shared_ptr<zopMorphidex::cMorphidex> mDatabase;
};

} // namespace

TEST(DatasetModelFileNames, IdIsTheNumberAfterTheFirstCharacter)
{
    struct sCase
    {
        char const* mName;
        uint16_t mId;
    };
    // The first character is dropped whatever it is, so 42.iv gives 2. Blanks before the digits
    // are skipped and reading stops at the first other character, so "m 12x.iv" gives 12. No
    // digits, or an empty name, give 0. 40000 shows that ids above the signed 16-bit range
    // survive.
    for (sCase const& c :
         {sCase{"m0042.iv", 42}, sCase{"m0042.ENC", 42}, sCase{"42.iv", 2}, sCase{"readme.iv", 0},
          sCase{"m.iv", 0}, sCase{"m 12x.iv", 12}, sCase{"m40000.iv", 40000}, sCase{"", 0}})
        EXPECT_EQ(cVolumeAppDataset::modelIdOfFileName(zopCore::cString(c.mName)), c.mId) << c.mName;
}

TEST_F(DatasetModels, DescriptionGivesIdsFromItsListTheMapOrTheArchive)
{
    zopCore::cString file;
    uint16_t skin = 0;
    // The same variables receive the results of all three reads, so the exact lists below also
    // show that a read replaces earlier ids rather than appending to them.
    std::vector<uint16_t> ids;

    auto listed = open(R"({"modelIds": [12, 7], "skinModelId": 7, "modelIndexFilename": "index.pms"})");
    EXPECT_FALSE(listed->readModelsDescription(file, skin, ids));
    // The order of the list is kept here; sorting is left to the load.
    EXPECT_EQ(ids, (std::vector<uint16_t>{12, 7}));
    EXPECT_EQ(skin, 7);
    EXPECT_EQ(listed->getModelIndexFileName(), zopCore::cString("index.pms"));

    auto mapped = open(R"({"skinModelId": 1})");
    EXPECT_FALSE(mapped->readModelsDescription(file, skin, ids));
    // Without modelIds the twelve ids of the map are taken and the skin id is appended, so 1
    // appears twice. Loading has to cope with such repeats.
    EXPECT_EQ(ids, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}));

    // The .iv and .ENC entries count, in a subfolder or not, and notes.txt does not. An entry
    // without a number still counts, so readme.iv contributes the 0 at the end of the expected
    // ids.
    writeZip("models/models.zip", {{"m0042.iv", triangleObj()},
                                   {"models/m0043.ENC", "x"},
                                   {"42.iv", "x"},
                                   {"readme.iv", "x"},
                                   {"notes.txt", "x"}});
    auto zipped = open(R"({"file": "models.zip"})");
    // True tells the caller that the ids came from an archive; the two descriptions without a file
    // entry gave false.
    EXPECT_TRUE(zipped->readModelsDescription(file, skin, ids));
    EXPECT_EQ(ids, (std::vector<uint16_t>{42, 43, 2, 0}));
    EXPECT_EQ(file, zopCore::cString("models.zip"));
}

TEST_F(DatasetModels, ArchivesOtherThanZipOrPakAndEscapingNamesAreRefused)
{
    zopCore::cString file;
    uint16_t skin = 0;
    std::vector<uint16_t> ids;
    EXPECT_EQ(messageOf([&] { open(R"({"file": "models.tar"})")->readModelsDescription(file, skin, ids); }),
              "If specified, models file name must be zip.");
    // The name is resolved from the models folder: the first step up reaches the dataset folder
    // and the second leaves it.
    std::string const escaping =
        messageOf([&] { open(R"({"file": "../../outside.zip"})")->readModelsDescription(file, skin, ids); });
    EXPECT_NE(escaping.find("leaves the dataset folder"), std::string::npos) << escaping;
    // The wording for an absent archive is left open. A non-empty message is enough to show that
    // the read threw.
    EXPECT_NE(messageOf([&] { open(R"({"file": "absent.zip"})")->readModelsDescription(file, skin, ids); }),
              "");
}

TEST_F(DatasetModels, LoadKeepsTheSkinApartAndSortsTheOthers)
{
    writeModels({3, 5, 7, 9, 11});
    // The list is unsorted, holds the skin id 3 twice and contains 0, for which no model file
    // exists.
    auto dataset = open(R"({"modelIds": [9, 3, 0, 5, 7, 3, 11], "skinModelId": 3})");
    std::vector<uint16_t> added;
    int skins = 0;
    // The handlers are connected before the load because the events are raised while it runs.
    dataset->getModelAddedEvent().connect(this, [&](cVolumeAppDataset::ModelPtr model)
                                          { added.push_back(model->getStructureId()); });
    dataset->getSkinModelEvent().connect(this, [&](cVolumeAppDataset::ModelPtr) { ++skins; });
    dataset->loadModelsAndPins(nullptr);

    EXPECT_EQ(modelIds(*dataset), (std::vector<uint16_t>{5, 7, 9, 11}));
    EXPECT_EQ(added.size(), 4u);
    // The skin is announced once although its id is listed twice, and it is not among the four
    // added models.
    EXPECT_EQ(skins, 1);
    auto const& skin = dataset->getSkinModel();
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->getName(), zopCore::cString("Skin"));
    // The skin starts out visible but fully transparent, while the other models start out hidden.
    EXPECT_FLOAT_EQ(skin->getOpacity(), 0.0f);
    EXPECT_TRUE(skin->isVisible());
    for (auto const& model : dataset->getModels())
        EXPECT_FALSE(model->isVisible());
    // Lookups take the model id, not the structure number of the map. In the sorted list 5, 7, 9,
    // 11 the id 9 is at position 2 and 11 at position 3.
    EXPECT_EQ(dataset->getModelIndexForStructure(9), 2u);
    EXPECT_EQ(dataset->getModelForStructure(11), dataset->getModels()[3]);
    ASSERT_TRUE(dataset->getDatasetPins());
    EXPECT_EQ(dataset->getDatasetPins()->getPins().size(), 1u);

    int loadedEvents = 0;
    // Connected after the load, so the single event counted below comes from buildModelIndex().
    dataset->getModelsLoadedEvent().connect(this, [&](cVolumeAppDataset*) { ++loadedEvents; });
    dataset->buildModelIndex();
    ASSERT_TRUE(dataset->getPartitionedMeshSet());
    // The skin is left out of the partitioned mesh set, which holds the four other models.
    EXPECT_EQ(dataset->getPartitionedMeshSet()->getObjectCount(), 4u);
    EXPECT_EQ(loadedEvents, 1);
}

TEST_F(DatasetModels, FailuresLeaveNoModelLoaded)
{
    writeModels({1, 2, 4, 5, 6});
    mFolder.write("models/m0003.obj", brokenObj());
    // Valid models surround the broken one, so the checks below show that a single failure
    // discards the others and the skin too.
    auto broken = open(R"({"modelIds": [1, 2, 3, 4, 5, 6], "skinModelId": 1})");
    // The message names the file and the model id and carries the text of the underlying error
    // after a line break.
    EXPECT_EQ(messageOf([&] { broken->loadModelsAndPins(nullptr); }),
              "Error loading model (m0003.obj, 3)\r\nSource exception: Index outside of array bounds");
    EXPECT_TRUE(broken->getModels().empty());
    EXPECT_FALSE(broken->getSkinModel());

    // Ids taken from the structure map need no file each: structures without a surface have none.
    auto mapped = open(R"({"skinModelId": 1})");
    // Replaced after open() and before the load, which is when the model files are read.
    mFolder.write("models/m0003.obj", triangleObj());
    mapped->loadModelsAndPins(nullptr);
    EXPECT_EQ(modelIds(*mapped), (std::vector<uint16_t>{2, 3, 4, 5, 6}));
}

// Pins are optional and a listed model may be missing: each is left out with a
// log line, and the rest of the dataset loads.
TEST_F(DatasetModels, UnreadablePinsAndMissingModelsAreLeftOutWithALogLine)
{
    writeModels({1, 2, 4});
    // A document without a version is treated as version 0.1 and refused, while the pin of
    // pins/a.json stays loaded.
    mFolder.write("pins/b.json", "{}");
    std::vector<std::string> lines;
    auto const previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { lines.push_back(line); });
    // 8 and 9 have no files, and 70000 and 65540 do not fit in 16 bits. Cut to 16 bits, 65540
    // would become 4, an id that is also listed and has a file, so the range has to be checked
    // before narrowing.
    auto dataset = open(R"({"modelIds": [1, 2, 8, 9, 70000, 65540, 4], "skinModelId": 1})");
    dataset->loadModelsAndPins(nullptr);
    // The writer refers to the local vector, so the previous one is put back before an ASSERT can
    // leave the test.
    platform::foundation::setSystemLogWriter(previous);

    EXPECT_EQ(modelIds(*dataset), (std::vector<uint16_t>{2, 4}));
    EXPECT_EQ(dataset->getDatasetPins()->getPins().size(), 1u);
    ASSERT_EQ(lines.size(), 4u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the line is not compared.
    EXPECT_EQ(lines[0].rfind(
                  "Dataset pins left out: Invalid pin file version: expecting 1.0 - 1.0, found 0.1. ", 0),
              0u)
        << lines[0];
    EXPECT_EQ(lines[1], "Model id 70000 of the models file is not an id from 1 to 65535; left out.");
    EXPECT_EQ(lines[2], "Model id 65540 of the models file is not an id from 1 to 65535; left out.");
    // Missing files are gathered into one line, whereas each id out of range gets its own.
    EXPECT_EQ(lines[3], "The model files of these listed ids are missing: 8, 9");
}

// Files of the dataset that are links leading out of its folder are not read,
// each with a log line naming it, while the rest of the dataset opens; the
// dataset's folder may itself be a link (sample datasets are installed so).
TEST_F(DatasetModels, FilesLinkedOutOfTheDatasetAreLeftOutWithALogLine)
{
    writeModels({1, 2, 5});
    TempFolder outside;
    // Both linked files are valid, so their location is what keeps them out.
    outside.write("m0004.obj", triangleObj(4.0f));
    outside.write("extra.json", R"({"version": "1.0", "pins": [{}, {}]})");
    std::filesystem::create_symlink(outside.path("m0004.obj"), mFolder.path("models/m0004.obj"));
    std::filesystem::create_symlink(outside.path("extra.json"), mFolder.path("pins/extra.json"));
    mFolder.write("pins/z.json", R"({"version": "1.0", "pins": [{}]})");
    TempFolder installed;
    std::filesystem::create_symlink(mFolder.path(), installed.path("dataset"));
    // Id 5 follows the linked model 4, so its presence shows that loading goes on past the refused
    // file.
    mFolder.write("models/models.json", R"({"modelIds": [1, 2, 4, 5], "skinModelId": 1})");
    std::vector<std::string> lines;
    auto const previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { lines.push_back(line); });
    // Built by hand because open() uses the real folder, and here the dataset has to be reached
    // through the link.
    auto dataset = std::make_shared<cVolumeAppDataset>(
        parseJson(R"({"models": "models/models.json", "structureIdentifiableObjectIdMap": "map.json",
                  "pins": "pins/"})"),
        zopIO::cPath(installed.path("dataset")));
    ASSERT_TRUE(dataset->initialize(mDatabase, nullptr, false));
    dataset->loadModelsAndPins(nullptr);
    platform::foundation::setSystemLogWriter(previous);

    EXPECT_EQ(modelIds(*dataset), (std::vector<uint16_t>{2, 5}));
    // Following the link would add the two pins of extra.json and make four.
    EXPECT_EQ(dataset->getDatasetPins()->getPins().size(), 2u) << "the pins of pins/a.json and pins/z.json";
    // The lines are joined because neither their number nor their order matters here.
    std::string log;
    for (std::string const& line : lines)
        log += line + "\n";
    EXPECT_NE(log.find("models/m0004.obj' leads out of the folder"), std::string::npos) << log;
    EXPECT_NE(log.find("pins/extra.json' is absolute or leaves the dataset folder"), std::string::npos)
        << log;
}

TEST_F(DatasetModels, WithoutADescriptionNothingLoadsAndTheDatasetIsFreed)
{
    // There is no models entry. The pins folder is named and holds a.json, yet no pin set is
    // created, since the pins are not loaded without a models description.
    auto dataset = std::make_shared<cVolumeAppDataset>(
        parseJson(R"({"structureIdentifiableObjectIdMap": "map.json", "pins": "pins/"})"),
        zopIO::cPath(mFolder.path()));
    dataset->initialize(mDatabase, nullptr, false);
    dataset->loadModelsAndPins(nullptr);
    EXPECT_FALSE(dataset->getDatasetPins());

    // The dataset's pin set refers back to the dataset without keeping it alive.
    writeModels({1});
    auto loaded = open(R"({"modelIds": [1]})");
    loaded->loadModelsAndPins(nullptr);
    ASSERT_TRUE(loaded->getDatasetPins());
    EXPECT_EQ(loaded->getDatasetPins()->getDataset(), loaded);
    std::weak_ptr<cVolumeAppDataset> const watch = loaded;
    // This drops the test's only lasting reference. An owning pointer from the pin set back to the
    // dataset would form a cycle and the dataset would not expire.
    loaded.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(DatasetModels, ShowingDatasetPinsSetsTheObjectsPinBit)
{
    writeModels({1});
    auto dataset = open(R"({"modelIds": [1]})");
    dataset->loadModelsAndPins(nullptr);
    auto const& pins = dataset->getDatasetPins();
    ASSERT_TRUE(pins);
    auto const states = dataset->getIdentifiableObjectStateModel();
    pins->setPinsState(zopVolumeApp::kPinStateShowPins);
    // The bit is set for all twelve objects of the structure map, not just for the one loaded
    // model or the one pin. Object 13 is the first id outside the map and stays untouched.
    EXPECT_EQ(states->countObjectsWithFlags(8), 12u);
    EXPECT_EQ(states->getState(13) & 8, 0);
    // Remembered before hiding, because the state change has to act on the object flags and not on
    // the pin's own visibility.
    bool const pinVisible = pins->getPins()[0]->isVisible();
    pins->setPinsState(zopVolumeApp::kPinStateHidePins);
    EXPECT_EQ(states->countObjectsWithFlags(8), 0u);
    // The pins themselves are left as they were.
    ASSERT_EQ(pins->getPins().size(), 1u);
    EXPECT_EQ(pins->getPins()[0]->isVisible(), pinVisible);
}
