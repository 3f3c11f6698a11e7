/*
 * Opens generated datasets below the folder named by QRX_PHANTOM_DIR and compares the loaded
 * models with the triangle counts in a truth file. A test calls readTruth() for the expected
 * numbers, gets a dataset from open(), loads it and measures each model with triangles(). Between
 * them the tests cover a whole dataset, chosen models from a zipped and an enciphered variant, and
 * enciphered models whose salt is absent.
 */
#include "geometry/cPartitionedMeshSet.h"
#include "io/cFileInputStreamProducer.h"
#include "morphidex/cMorphidex.h"
#include "platform/foundation/Thread.h"
#include "volumeapp/cMeshModel.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;
using zopVolumeApp::cVolumeAppDataset;

namespace
{

// A file that can't be opened reads as empty text, which json11 rejects. The error text is dropped
// and the caller gets a null Json, whose array_items() is empty.
json11::Json load(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string error;
    return json11::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), error);
}

// The generated body dataset and its variants, opened as the application does.
class DatasetModelsPhantom : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char const* dir = std::getenv("QRX_PHANTOM_DIR");
        // Must precede the assignment below, as a path can't be built from a null pointer.
        ASSERT_NE(dir, nullptr) << "QRX_PHANTOM_DIR is not set";
        mPhantom = dir;
        mDatabase = zopMorphidex::cMorphidex::create(load(mPhantom / "resources" / "morphidex.json"));
    }

    // The triangle count of each object and the pin count of a dataset's truth file.
    void readTruth(char const* identifier)
    {
        json11::Json const truth = load(mPhantom / "truth" / (std::string(identifier) + ".json"));
        for (json11::Json const& object : truth["objects"].array_items())
            mTriangles[uint16_t(object["objectId"].int_value())] =
                uint32_t(object["triangleCount"].int_value());
        mPins = truth["pins"].array_items().size();
    }

    std::shared_ptr<cVolumeAppDataset> open(fs::path const& folder)
    {
        auto dataset = std::make_shared<cVolumeAppDataset>(load(folder / "quoravex-dataset.json"),
                                                           zopIO::cPath(folder.string() + "/"));
        dataset->initialize(mDatabase, nullptr, false);
        // Done here so that enciphered models can be read later. The last test builds its dataset
        // without this helper to leave the step out.
        dataset->loadEncryptionKeySalt();
        return dataset;
    }

    // The cast is unchecked, so the model passed in must really be a cMeshModel.
    static uint32_t triangles(cVolumeAppDataset::ModelPtr const& model)
    {
        return static_cast<zopVolumeApp::cMeshModel const&>(*model)
            .getMeshNode()
            ->getTriangleMesh()
            ->getTriangleCount();
    }

    fs::path mPhantom;
    std::shared_ptr<zopMorphidex::cMorphidex> mDatabase;
    // Expected triangle counts by structure id, the skin included. Lookups use at(), which throws
    // for a loaded model that the truth file doesn't list.
    std::map<uint16_t, uint32_t> mTriangles;
    size_t mPins = 0;
};

} // namespace

// The head: the body's loading paths with a third of its model bytes. The
// workers read the models; each joins the dataset on the main thread.
TEST_F(DatasetModelsPhantom, HeadLoadsEveryModelAndAddsItOnTheMainThread)
{
    readTruth("phantom-head");
    auto dataset = open(mPhantom / "datasets" / "phantom-head");
    bool offMainThread = false;
    // Both handlers are connected before loading, so no event is missed.
    dataset->getModelAddedEvent().connect(
        this, [&](cVolumeAppDataset::ModelPtr)
        { offMainThread = offMainThread || !platform::foundation::isMainThread(); });
    int loadedEvents = 0;
    dataset->getModelsLoadedEvent().connect(this, [&](cVolumeAppDataset*) { ++loadedEvents; });
    dataset->loadModelsAndPins(nullptr);
    // Called once the models are in, because the mesh set is checked below for one object per
    // model.
    dataset->buildModelIndex();

    auto const& skin = dataset->getSkinModel();
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->getName(), zopCore::cString("Skin"));
    EXPECT_FLOAT_EQ(skin->getOpacity(), 0.0f);
    EXPECT_EQ(triangles(skin), mTriangles.at(skin->getStructureId()));

    auto const& models = dataset->getModels();
    // The skin is held apart from getModels() but counted in the truth file, hence the one extra:
    // a truth file of 10 objects means 9 models here.
    ASSERT_EQ(models.size() + 1, mTriangles.size());
    for (size_t i = 0; i < models.size(); ++i)
    {
        if (i > 0)
        {
            // Strictly rising ids show that the list is sorted and free of duplicates, in whatever
            // order the workers finish.
            EXPECT_LT(models[i - 1]->getStructureId(), models[i]->getStructureId());
        }
        EXPECT_FALSE(models[i]->isVisible());
        EXPECT_EQ(triangles(models[i]), mTriangles.at(models[i]->getStructureId())) << i;
    }
    EXPECT_FALSE(offMainThread);
    ASSERT_TRUE(dataset->getPartitionedMeshSet());
    EXPECT_EQ(dataset->getPartitionedMeshSet()->getObjectCount(), models.size());
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(dataset->getDatasetPins()->getPins().size(), mPins);
}

TEST_F(DatasetModelsPhantom, ZipAndEncipheredVariantsGiveTheSameModels)
{
    // Both variants are measured against the plain body's truth file, since packing or enciphering
    // must not change a mesh.
    readTruth("phantom-body");
    // Small models: the skin (1) is the largest file of all.
    std::vector<uint16_t> const ids{80, 120, 160};
    for (char const* variant : {"phantom-body-zip", "phantom-body-enc"})
    {
        SCOPED_TRACE(variant);
        fs::path const folder = mPhantom / "variants" / variant;
        auto dataset = open(folder);
        zopCore::cString file;
        uint16_t skin = 0;
        std::vector<uint16_t> listed;
        cVolumeAppDataset::ProducerPtr producer = dataset->readModelsDescription(file, skin, listed);
        // Without a producer from the description, the models are read from the variant's own
        // folder.
        if (!producer)
            producer =
                zopIO::cFileInputStreamProducer::create(zopIO::cPath((folder / "models").string() + "/"));
        EXPECT_EQ(listed.size(), mTriangles.size());
        // The second argument picks the skin, here 160 instead of the body's real skin, 1. Of the
        // three ids, 160 becomes the skin model, and 80 and 120 stay in getModels(), which gives
        // the 2 expected below.
        dataset->loadModels(ids, 160, producer, nullptr);
        ASSERT_TRUE(dataset->getSkinModel());
        ASSERT_EQ(dataset->getModels().size(), 2u);
        for (auto const& model : dataset->getModels())
            EXPECT_EQ(triangles(model), mTriangles.at(model->getStructureId()));
    }
}

TEST_F(DatasetModelsPhantom, EncipheredModelsWithoutTheSaltAreNotLookedFor)
{
    fs::path const folder = mPhantom / "variants" / "phantom-body-enc";
    json11::Json::object configuration = load(folder / "quoravex-dataset.json").object_items();
    // The configuration is edited in memory, so the variant on disk keeps its salt for the other
    // test.
    configuration.erase("encryptionKeySalt");
    auto dataset =
        std::make_shared<cVolumeAppDataset>(json11::Json(configuration), zopIO::cPath(folder.string() + "/"));
    dataset->initialize(mDatabase, nullptr, false);
    // Here 1 is the skin and 80 and 160 are ordinary models. With no salt, the load must return
    // normally and leave both the skin and the list empty.
    dataset->loadModels(
        {1, 80, 160}, 1,
        zopIO::cFileInputStreamProducer::create(zopIO::cPath((folder / "models").string() + "/")), nullptr);
    EXPECT_FALSE(dataset->getSkinModel());
    EXPECT_TRUE(dataset->getModels().empty());
}
