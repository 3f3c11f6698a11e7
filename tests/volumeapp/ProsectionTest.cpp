/*
 * Checks how a prosection turns its JSON document and model files into mesh nodes, partitioned
 * sets and pins, and how a series gathers prosections into a directory tree. The first tests write
 * small models to a temporary folder and drive load, unload and setLoaded through enciphered
 * files, repeated loads, a worker thread, progress reports and paths that leave the dataset. The
 * ProsectionPhantom tests read files from the phantom folder and compare several results with
 * truth values stored there, so they need its environment variable.
 */
#include "ExceptionMessage.h"
#include "ProsectionFixtures.h"
#include "TempFolder.h"

#include "JsonText.h"
#include "core/cProgress.h"
#include "crypto/cNEEncryptedFile.h"
#include "crypto/cNEEncryptionKey.h"
#include "geometry/cPartitionedMeshSet.h"
#include "geometry/cTriangleMesh.h"
#include "graphics/SceneThread.h"
#include "graphics/cSeparator.h"
#include "graphics/cTriangleMeshNode.h"
#include "imaging/cImage.h"
#include "io/cFile.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cStructure.h"
#include "utilities/cUUID.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionSeries.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace prosectionFixtures;
using zopVolumeApp::cProsection;
using zopVolumeApp::cProsectionSeries;

namespace
{

// The salt and the deriveKey argument are fixed, so two keys made here differ only by their pass
// phrase.
std::shared_ptr<zopCrypto::cNEEncryptionKey> makeKey(char const* passPhrase)
{
    auto key = std::make_shared<zopCrypto::cNEEncryptionKey>(zopCore::cString(passPhrase));
    key->setSalt({1, 2, 3, 4});
    key->deriveKey(2);
    return key;
}

// The view points into plain without copying it, so plain has to live through the call. The result
// may hold zero bytes, hence the iterator pair rather than a C string.
std::string encipher(std::string const& plain, zopCrypto::cNEEncryptionKey const& key)
{
    auto bytes = zopCrypto::cNEEncryptedFile::encrypt(
        &key, zopCrypto::ByteView(reinterpret_cast<unsigned char const*>(plain.data()), plain.size()), 3);
    return std::string(bytes.begin(), bytes.end());
}

// A prosection folder below a dataset folder, with a document written inline.
struct ProsectionFolder : TempFolder
{
    // Model names resolve against p/, while paths may range over the whole temporary folder, which
    // plays the dataset. No document file is needed on disk.
    std::shared_ptr<cProsection> make(std::string const& document) const
    {
        return std::make_shared<cProsection>(parseJson(document), zopIO::cUNCPath(path("p/")),
                                             zopIO::cPath(path()));
    }
};

} // namespace

TEST(Prosection, DocumentFormsGiveTheirModelEntries)
{
    struct sCase
    {
        char const* mDocument;
        std::vector<std::string> mNames;
    };
    // A "models" array wins over "model", but a "models" that is a single object loses to it. With
    // neither, there is still one entry, with an empty name.
    std::vector<sCase> cases = {
        {R"({"model": {"name": "a.obj"}, "models": {"name": "ignored"}})", {"a.obj"}},
        {R"({"models": [{"name": "a.obj", "overlays": ["x", 3]}, {"name": "b.ply"}], "model": {"name": "c"}})",
         {"a.obj", "b.ply"}},
        {R"({"identifier": "id"})", {""}},
        // A file listed again is read once.
        {R"({"models": [{"name": "a.obj"}, {"name": "b.ply"}, {"name": "a.obj"}, {"name": "a.obj"}]})",
         {"a.obj", "b.ply"}},
    };
    ProsectionFolder folder;
    for (sCase const& c : cases)
    {
        auto prosection = folder.make(c.mDocument);
        std::vector<std::string> names;
        for (auto const& entry : prosection->getModelEntries())
            names.push_back(entry.mName.toStdString());
        EXPECT_EQ(names, c.mNames) << c.mDocument;
    }
    auto prosection = folder.make(
        R"({"identifier": "heart", "name": "Heart", "description": "Chambers", "datasetSharedState": "x-qrx://s/1",
            "models": [{"name": "a.obj", "overlays": ["coronary", 3]}]})");
    EXPECT_EQ(prosection->getIdentifier().toStdString(), "heart");
    EXPECT_EQ(prosection->getDatasetSharedState().text(), "x-qrx://s/1");
    // The overlay list holds a string and a number; the number is dropped, which leaves one.
    ASSERT_EQ(prosection->getModelEntries()[0].mOverlays.size(), 1u);
    // The node takes its name from the folder p, not from the document's "Heart", and starts out
    // disabled.
    EXPECT_EQ(prosection->getNode()->getName().toStdString(), "Prosection p");
    EXPECT_FALSE(prosection->getNode()->isEnabled());
}

TEST(Prosection, PartitionFileDropsTheCipherSuffixAndTheExtension)
{
    // Suffixes match in either case. "m0002.OBJ.ENC" loses ".ENC" and then ".OBJ" before ".pms" is
    // added; a name with no extension just gains it.
    std::vector<std::pair<char const*, char const*>> cases = {{"m0002.OBJ.ENC", "m0002.pms"},
                                                              {"m0003.ply", "m0003.pms"},
                                                              {"heart.obj.enc", "heart.pms"},
                                                              {"noext", "noext.pms"}};
    for (auto const& [model, partition] : cases)
        EXPECT_EQ(cProsection::partitionFileName(zopCore::cString(model)).toStdString(), partition) << model;
}

TEST(Prosection, EncipheredModelsNeedTheContentKey)
{
    ProsectionFolder folder;
    auto key = makeKey("right");
    // Two offsets give two OBJ groups, which the successful load below turns into two mesh nodes
    // and a set of two objects.
    folder.write("p/m0002.OBJ.ENC", encipher(objTetrahedra({0, 3}), *key));
    auto prosection = folder.make(R"({"models": [{"name": "m0002.OBJ.ENC"}]})");

    EXPECT_EQ(messageOf([&] { prosection->load(nullptr, false); }),
              "Can't load encrypted prosection without encryption key.");
    EXPECT_TRUE(prosection->getNode()->getNodes().isEmpty());

    // A wrong key fails with some exception whose text is left open; what counts is that no mesh
    // nodes remain.
    prosection->setEncryptionKey(makeKey("wrong"));
    EXPECT_NE(messageOf([&] { prosection->load(nullptr, false); }), "(no exception)");
    EXPECT_TRUE(prosection->getMeshNodes().empty());

    // The same object loads once it has the right key, so the earlier failures must not leave it
    // unusable.
    prosection->setEncryptionKey(key);
    EXPECT_TRUE(prosection->load(nullptr, false));
    EXPECT_EQ(prosection->getMeshNodes().size(), 2u);
    ASSERT_TRUE(prosection->getPartitionedMeshSet());
    EXPECT_EQ(prosection->getPartitionedMeshSet()->getObjectCount(), 2u);
}

TEST(Prosection, LoadUnloadCyclesKeepEveryEntrySetAndNoStaleNodes)
{
    ProsectionFolder folder;
    folder.write("p/a.obj", objTetrahedra({0, 3}));
    folder.write("p/b.ply", plyTetrahedron(10));
    auto prosection = folder.make(R"({"models": [{"name": "a.obj"}, {"name": "b.ply"}]})");

    for (int round = 0; round < 2; ++round)
    {
        // The second round loads again without unloading first.
        ASSERT_TRUE(prosection->load(nullptr, false));
        ASSERT_EQ(prosection->getMeshNodes().size(), 3u);
        auto const& sets = prosection->getPartitionedMeshSets();
        ASSERT_EQ(sets.size(), 2u);
        // mFirstMeshNode is where an entry's meshes begin in getMeshNodes: the two groups of a.obj
        // cover indices 0 and 1, so b.ply starts at 2.
        EXPECT_EQ(sets[0].mFirstMeshNode, 0u);
        EXPECT_EQ(sets[0].mSet->getObjectCount(), 2u);
        EXPECT_EQ(sets[1].mFirstMeshNode, 2u);
        // With several entries, the single getter gives the set of the last one.
        EXPECT_EQ(prosection->getPartitionedMeshSet(), sets[1].mSet);
        // The OBJ root and the PLY mesh node.
        EXPECT_EQ(prosection->getNode()->getNodes().count(), 2u);
        for (auto const& node : prosection->getMeshNodes())
        {
            EXPECT_EQ(node->getHitType(), cProsection::kHitObjectType);
            // Neither model file contains normals, so these have to be computed during load.
            EXPECT_GT(node->getTriangleMesh()->getNormalCount(), 0u);
        }
    }
    prosection->unload();
    EXPECT_TRUE(prosection->getMeshNodes().empty());
    EXPECT_TRUE(prosection->getPartitionedMeshSets().empty());
    EXPECT_TRUE(prosection->getNode()->getNodes().isEmpty());

    // setLoaded combines both steps: true loads the models and enables the node, false disables it
    // and drops them.
    prosection->setLoaded(true);
    EXPECT_TRUE(prosection->getNode()->isEnabled());
    EXPECT_EQ(prosection->getMeshNodes().size(), 3u);
    prosection->setLoaded(false);
    EXPECT_FALSE(prosection->getNode()->isEnabled());
    EXPECT_TRUE(prosection->getMeshNodes().empty());
}

// The node belongs to a scene the main thread draws: a load on a worker builds
// the models apart and the main thread takes them in when it shows the node.
TEST(Prosection, AWorkersLoadWaitsForTheMainThreadToTakeItsModelsIn)
{
    ProsectionFolder folder;
    folder.write("p/a.obj", objTetrahedra({0, 3}));
    folder.write("p/b.ply", plyTetrahedron(10));
    auto prosection = folder.make(R"({"models": [{"name": "a.obj"}, {"name": "b.ply"}]})");
    // The claim has to come before the worker starts, because it marks the node as one that other
    // threads must leave alone.
    zopGraphics::claimForMainThread(prosection->getNode().get());

    bool read = false;
    std::thread worker([&] { read = prosection->load(nullptr, false); });
    // After the join the worker's write to read is visible here, so a plain bool is enough.
    worker.join();
    EXPECT_TRUE(read);
    EXPECT_TRUE(prosection->getNode()->getNodes().isEmpty())
        << "nothing joined the scene off the main thread";
    EXPECT_TRUE(prosection->getMeshNodes().empty());

    // Runs on the main thread, so it may add the waiting models to the claimed node and fill the
    // mesh list.
    prosection->setLoaded(true);
    EXPECT_EQ(prosection->getNode()->getNodes().count(), 2u);
    EXPECT_EQ(prosection->getMeshNodes().size(), 3u);
    EXPECT_EQ(prosection->getPartitionedMeshSets().size(), 2u);
    EXPECT_TRUE(prosection->getNode()->isEnabled());
}

TEST(Prosection, ProgressOfOneModelRunsThroughItsSteps)
{
    ProsectionFolder folder;
    folder.write("p/m0003.ply", plyTetrahedron(0));
    auto prosection = folder.make(R"({"model": {"name": "m0003.ply"}})");
    auto progress = std::make_shared<zopCore::cProgress>();
    std::vector<float> values;
    // Listeners are added before load, since the announcement and the progress values arrive
    // during the call.
    progress->getProgressEvent().addListener([&](float value) { values.push_back(value); });
    std::shared_ptr<zopCore::cProgress> announced;
    prosection->mLoadingEvent.addListener([&](std::shared_ptr<zopCore::cProgress> p) { announced = p; });
    ASSERT_TRUE(prosection->load(progress, false));
    EXPECT_EQ(announced, progress);
    // One model moves the progress in two steps, to 0.5 and then 1; a repeated or additional value
    // would fail this exact comparison.
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f}));
}

TEST(Prosection, PathsStayInsideTheDatasetFolder)
{
    ProsectionFolder folder;
    folder.write("outside.obj", objTetrahedra({0}));
    folder.write("shared/b.obj", objTetrahedra({0}));
    // Leaving the prosection's own folder is fine while the path stays in the dataset.
    auto inside = folder.make(R"({"model": {"name": "../shared/b.obj"}})");
    EXPECT_TRUE(inside->load(nullptr, false));

    // Here the dataset folder is narrowed to p/ itself, so the "../" that passed above now leaves
    // it. outside.obj does exist, so the refusal comes from the path and not from a failed read.
    auto escaping = std::make_shared<cProsection>(
        parseJson(R"({"model": {"name": "../outside.obj"}, "thumbnail": "/etc/x.png"})"),
        zopIO::cUNCPath(folder.path("p/")), zopIO::cPath(folder.path("p/")));
    EXPECT_EQ(messageOf([&] { escaping->load(nullptr, false); }),
              "The path '../outside.obj' leaves the folder of the prosection's dataset.");
    EXPECT_EQ(messageOf([&] { escaping->getThumbnailURI(); }),
              "The path '/etc/x.png' leaves the folder of the prosection's dataset.");
    // make only constructs, so a pin path that climbs out of the dataset is refused already there:
    // p/../../pins.json ends one level above the temporary folder.
    EXPECT_NE(messageOf([&] { folder.make(R"({"pins": "../../pins.json"})"); }), "(no exception)");
}

TEST(ProsectionPhantom, HeartLoadsItsMeshesAndPins)
{
    auto phantom = phantomFolder();
    ASSERT_FALSE(phantom.empty()) << "QRX_PHANTOM_DIR is not set";
    auto truth = readJSON(phantom / "truth" / "phantom-prosections.json")["heart"];
    auto dataset = phantom / "datasets" / "phantom-prosections";
    cProsection heart(zopIO::cUNCPath((dataset / "heart" / "prosection.json").string()),
                      zopIO::cPath(dataset.string() + "/"));
    ASSERT_TRUE(heart.load(nullptr, false));

    auto const& parts = truth["parts"].array_items();
    ASSERT_EQ(heart.getMeshNodes().size(), parts.size());
    // Compared index by index, so the mesh nodes have to come in the order of the parts in the
    // truth file.
    for (size_t i = 0; i < parts.size(); ++i)
    {
        auto const& node = heart.getMeshNodes()[i];
        EXPECT_EQ(node->getName().toStdString(), parts[i]["name"].string_value());
        EXPECT_EQ(node->getTriangleMesh()->getTriangleCount(),
                  static_cast<uint32_t>(parts[i]["triangleCount"].int_value()));
    }
    ASSERT_TRUE(heart.getPinSet());
    auto const& pins = truth["pins"].array_items();
    ASSERT_EQ(heart.getPinSet()->getPins().size(), pins.size());
    for (auto const& expected : pins)
    {
        auto pin = heart.findPin(zopUtilities::cUUID(zopCore::cString(expected["pinId"].string_value())));
        ASSERT_TRUE(pin) << expected["pinId"].string_value();
        EXPECT_EQ(pin->getStructureId(), expected["structureId"].int_value());
        // A plain load gives pins their structure ids alone; the structures are attached by the
        // series' initialize, so none is available yet.
        EXPECT_FALSE(pin->isStructureAvailable());
        EXPECT_EQ(pin->getTextNormal().y, 1.0f);
        // The pin found by UUID must also be found by its structure id; the cast to uint16_t
        // selects that overload.
        EXPECT_EQ(heart.findPin(static_cast<uint16_t>(expected["structureId"].int_value())), pin);
    }
    EXPECT_FALSE(heart.findPin(uint16_t(0)));
    auto thumbnail = heart.getThumbnail();
    ASSERT_TRUE(thumbnail);
    EXPECT_GT(thumbnail->getWidth(), 0);
    // A second request returns the same image object, so the thumbnail is kept after the first
    // one.
    EXPECT_EQ(heart.getThumbnail(), thumbnail);
}

TEST(ProsectionPhantom, KidneyKeepsTheSetOfEachModelFile)
{
    auto phantom = phantomFolder();
    ASSERT_FALSE(phantom.empty()) << "QRX_PHANTOM_DIR is not set";
    auto truth = readJSON(phantom / "truth" / "phantom-prosections.json")["kidney"];
    auto dataset = phantom / "datasets" / "phantom-prosections";
    cProsection kidney(zopIO::cUNCPath((dataset / "kidney" / "prosection.json").string()),
                       zopIO::cPath(dataset.string() + "/"));
    ASSERT_TRUE(kidney.load(nullptr, false));
    ASSERT_EQ(kidney.getMeshNodes().size(), 2u); // kidney.ply and renal-vessels.iv
    EXPECT_EQ(kidney.getMeshNodes()[0]->getTriangleMesh()->getTriangleCount(),
              static_cast<uint32_t>(truth["triangleCount"].int_value()));
    auto const& sets = kidney.getPartitionedMeshSets();
    ASSERT_EQ(sets.size(), 2u);
    // kidney.ply supplies one mesh node, so the set of the second file begins at index 1.
    EXPECT_EQ(sets[1].mFirstMeshNode, 1u);
    EXPECT_EQ(kidney.getPartitionedMeshSet(), sets[1].mSet);
    EXPECT_EQ(kidney.getPinSet()->getPins().size(), truth["pins"].array_items().size());
}

namespace
{

// Flattens the tree into one list in walk order: a folder's path comes before its contents, and
// prosections are indented by two spaces to tell them from folders.
std::vector<std::string> folderPaths(cProsectionSeries const& series)
{
    std::vector<std::string> paths;
    series.getDirectoryTree()->walk([&](std::shared_ptr<cProsection> const& p)
                                    { paths.push_back("  " + p->getIdentifier().toStdString()); },
                                    [&](zopIO::cPath const& path) { paths.push_back(path.text()); });
    return paths;
}

} // namespace

TEST(ProsectionPhantom, SeriesFileAndConfigurationGiveTheSameTree)
{
    auto phantom = phantomFolder();
    ASSERT_FALSE(phantom.empty()) << "QRX_PHANTOM_DIR is not set";
    auto dataset = phantom / "datasets" / "phantom-prosections";

    auto fromFile = cProsectionSeries::load(zopIO::cFile((dataset / "series.json").string()));
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->getName().toStdString(), "Phantom Prosections");
    EXPECT_EQ(fromFile->getDisplayName(), fromFile->getName());
    EXPECT_EQ(fromFile->getVersion().toString(2).toStdString(), "1.0");
    ASSERT_EQ(fromFile->getProsections().size(), 3u);
    EXPECT_EQ(fromFile->getProsections()[2]->getIdentifier().toStdString(), "phantom-lumbar-segment");
    EXPECT_EQ(folderPaths(*fromFile),
              (std::vector<std::string>{"Phantom Prosections/", "Phantom Prosections/Thorax/",
                                        "  phantom-heart-anterior", "Phantom Prosections/Abdomen/",
                                        "  phantom-kidney-left", "  phantom-lumbar-segment"}));
    EXPECT_TRUE(fromFile->getProsection(zopCore::cString("phantom-heart-anterior")));
    // Identifiers match by exact case.
    EXPECT_FALSE(fromFile->getProsection(zopCore::cString("PHANTOM-HEART-ANTERIOR")));
    ASSERT_TRUE(fromFile->getThumbnail());

    auto node = fromFile->getNode();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getName().toStdString(), "Prosection Series - Phantom Prosections");
    // One child for each of the three prosections; asking for the node again returns the same one.
    EXPECT_EQ(node->getNodes().count(), 3u);
    EXPECT_EQ(fromFile->getNode(), node);

    // The dataset configuration carries the tree under "directory".
    auto configuration = readJSON(dataset / "quoravex-dataset.json");
    std::vector<zopIO::cUNCPath> files;
    for (auto const& file : configuration["prosections"].array_items())
        files.emplace_back(file.string_value());
    // Builds the series from its parts rather than from series.json. The folders and their order
    // come out the same, but the lumbar segment does not appear in this list.
    cProsectionSeries fromConfiguration(
        zopCore::cString("Phantom Prosections"), zopCore::cVersion(zopCore::cString("1.0")),
        zopCore::cString("Phantom Prosections"), zopCore::cString(), zopIO::cURI(), files,
        zopIO::cUNCPath((dataset / "quoravex-dataset.json").string()), configuration);
    EXPECT_EQ(folderPaths(fromConfiguration),
              (std::vector<std::string>{"Phantom Prosections/", "Phantom Prosections/Thorax/",
                                        "  phantom-heart-anterior", "Phantom Prosections/Abdomen/",
                                        "  phantom-kidney-left"}));
}

TEST(ProsectionPhantom, InitializeAttachesThePinStructures)
{
    auto phantom = phantomFolder();
    ASSERT_FALSE(phantom.empty()) << "QRX_PHANTOM_DIR is not set";
    auto truth = readJSON(phantom / "truth" / "phantom-prosections.json")["heart"]["pins"];
    auto series = cProsectionSeries::load(
        zopIO::cFile((phantom / "datasets" / "phantom-prosections" / "series.json").string()));
    ASSERT_TRUE(series);
    auto database = zopMorphidex::cMorphidex::create(readJSON(phantom / "resources" / "morphidex.json"));
    // Looks up the structures of the pins in the database by their ids. Without this call the pins
    // carry ids alone, as the heart test above sees.
    series->initialize(*database);
    auto heart = series->getProsection(zopCore::cString("phantom-heart-anterior"));
    ASSERT_TRUE(heart);
    for (auto const& expected : truth.array_items())
    {
        auto pin = heart->findPin(static_cast<uint16_t>(expected["structureId"].int_value()));
        ASSERT_TRUE(pin && pin->getStructure()) << expected["structureId"].int_value();
        EXPECT_EQ(pin->getStructure()->getName(2).toStdString(), expected["label"]["name"].string_value());
    }
}

TEST(ProsectionSeries, EmptyFailingAndEscapingSeries)
{
    TempFolder folder;
    folder.write("empty.json", R"({"name": "Empty"})");
    auto empty = cProsectionSeries::load(zopIO::cFile(folder.path("empty.json")));
    ASSERT_TRUE(empty);
    // A series without prosections is still valid: load gives an object, and its tree, node and
    // thumbnail are null.
    EXPECT_FALSE(empty->getDirectoryTree());
    EXPECT_FALSE(empty->getNode());
    EXPECT_FALSE(empty->getThumbnail());

    folder.write("missing.json", R"({"prosections": ["nothing/prosection.json"]})");
    // load reports a failure by a null result, not by an exception, when a listed prosection file
    // does not exist.
    EXPECT_FALSE(cProsectionSeries::load(zopIO::cFile(folder.path("missing.json"))));
    folder.write("escaping.json", R"({"prosections": ["../prosection.json"]})");
    EXPECT_FALSE(cProsectionSeries::load(zopIO::cFile(folder.path("escaping.json"))));

    // The series forwards its prosections' changes and hands them its key.
    folder.write("inline.json", R"({"prosections": [{"identifier": "a"}], "name": "S"})");
    auto series = cProsectionSeries::load(zopIO::cFile(folder.path("inline.json")));
    ASSERT_TRUE(series);
    int changes = 0;
    series->mChangedEvent.addListener([&] { ++changes; });
    // Fired on the prosection itself, so the count can reach 1 only if the series passes it on.
    series->getProsections()[0]->mChangedEvent.fire();
    EXPECT_EQ(changes, 1);
}
