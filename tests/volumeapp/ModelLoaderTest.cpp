/*
 * Checks how a loader turns structure ids into file names, reads the files and delivers the models
 * through an event. The fixture writes small mesh files into a temporary folder, wraps the folder
 * in a producer that counts opened streams, and records what arrives, in which order and on which
 * thread. Short id lists are loaded by the caller in list order; longer ones go to worker threads,
 * so their results are compared after sorting.
 */
#include "ModelFixtures.h"
#include "TempFolder.h"
#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "platform/foundation/Thread.h"
#include "volumeapp/cModelLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace zopVolumeApp;

namespace
{

// Model files m%04d.obj for the ids in a temporary folder, and what a load delivered.
class ModelLoaderFixture : public ::testing::Test
{
protected:
    void writeModels(std::vector<int> const& ids)
    {
        for (int id : ids)
            mFolder.write(zopCore::cString::format("m%04d.obj", id).toStdString(), triangleObj(float(id)));
    }

    // Each call returns a new producer whose count starts at zero, so a test that checks opens
    // must keep the one it passes to load.
    std::shared_ptr<cCountingProducer> producer()
    {
        return std::make_shared<cCountingProducer>(mFolder.path());
    }

    // Records each delivered model; checks that no two deliveries overlap.
    void listen(cModelLoader& loader)
    {
        loader.getModelLoadedEvent().connect(this,
                                             [this](cModelLoader::ModelPtr const& model)
                                             {
                                                 // fetch_add returns the count before the increment,
                                                 // so anything but 0 means that another delivery is
                                                 // still inside. The yield below widens the window in
                                                 // which an overlap would show.
                                                 if (mInside.fetch_add(1) != 0)
                                                     mOverlapped = true;
                                                 std::this_thread::yield();
                                                 // The vector has no lock; it relies on the
                                                 // deliveries coming one at a time.
                                                 mIds.push_back(model->getStructureId());
                                                 if (!platform::foundation::isMainThread())
                                                     mOffMainThread = true;
                                                 mInside.fetch_sub(1);
                                             });
    }

    std::vector<uint16_t> sortedIds() const
    {
        std::vector<uint16_t> ids = mIds;
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    TempFolder mFolder;
    std::vector<uint16_t> mIds;
    std::atomic<bool> mOffMainThread{false};
    std::atomic<int> mInside{0};
    bool mOverlapped = false;
};

// Returns the message of a failed load, or an empty string when the load succeeds. Exceptions of
// other types pass through to the test.
std::string loadError(cModelLoader& loader, std::vector<uint16_t> const& ids,
                      cModelLoader::ProducerPtr const& producer)
{
    try
    {
        loader.load(ids, producer, nullptr);
    }
    catch (zopCore::cExceptionBase const& error)
    {
        return error.getMessage().toStdString();
    }
    return {};
}

} // namespace

TEST(ModelLoaderNames, CandidatesFollowTheKey)
{
    cModelLoader loader(nullptr);
    // The scene file is named before the OBJ file, and this order decides which one is read when
    // both exist. The id is padded to at least four digits, so 7 gives m0007 while 12345 keeps all
    // five.
    EXPECT_EQ(loader.candidateNames(7),
              (std::vector<zopCore::cString>{zopCore::cString("m0007.iv"), zopCore::cString("m0007.obj")}));
    EXPECT_EQ(loader.candidateNames(12345),
              (std::vector<zopCore::cString>{zopCore::cString("m12345.iv"), zopCore::cString("m12345.obj")}));
    zopCore::cBuffer<unsigned char, int> salt(4);
    std::fill_n(salt.getData(), 4, 7);
    loader.setEncryptionKey(zopCore::cString("phrase"), salt);
    // Once a key is set, the plain names disappear from the list, so an unenciphered file is not
    // even tried.
    EXPECT_EQ(loader.candidateNames(7), std::vector<zopCore::cString>{zopCore::cString("m0007.enc")});
}

TEST_F(ModelLoaderFixture, FewIdsLoadOnTheCallerSkippingZeroDuplicatesAndMissingFiles)
{
    writeModels({3, 7, 12});
    auto progress = std::make_shared<zopCore::cProgress>();
    cModelLoader loader(progress);
    listen(loader);
    auto files = producer();
    loader.load({12, 0, 7, 12, 40}, files, nullptr);
    // The list order is kept: 12 and 7 arrive, while 0, the second 12 and the absent 40 are passed
    // over without an error. Model 3 has a file but was not asked for.
    EXPECT_EQ(mIds, (std::vector<uint16_t>{12, 7}));
    EXPECT_FALSE(mOffMainThread);
    // Two opens for two models: neither the duplicate nor the missing file costs a stream.
    EXPECT_EQ(files->opens(), 2);
    // Skipped ids count as done too, otherwise the progress would stop short of 1.
    EXPECT_FLOAT_EQ(progress->getProgress(), 1.0f);
}

TEST_F(ModelLoaderFixture, LoadedModelIsNamedAfterItsFileAndReady)
{
    writeModels({7});
    cModelLoader loader(nullptr);
    auto model = loader.loadModel(7, loader.candidateNames(7), producer(), nullptr, nullptr);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->getName(), zopCore::cString("m0007.obj"));
    EXPECT_EQ(model->getStructureId(), 7);
    EXPECT_EQ(model->getMeshNode()->getNormalMode(), 1);
    EXPECT_EQ(model->getMeshNode()->getTriangleMesh()->getTriangleCount(), 1u);
    // A missing file gives a null model and no exception; errors are kept for files that exist but
    // cannot be read.
    EXPECT_FALSE(loader.loadModel(8, loader.candidateNames(8), producer(), nullptr, nullptr));
}

TEST_F(ModelLoaderFixture, SceneFileComesBeforeObjFile)
{
    writeModels({7});
    mFolder.write("m0007.iv", squareIv());
    cModelLoader loader(nullptr);
    auto model = loader.loadModel(7, loader.candidateNames(7), producer(), nullptr, nullptr);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->getName(), zopCore::cString("m0007.iv"));
    // Four vertices prove that the square was read, since the OBJ triangle has three.
    EXPECT_EQ(model->getMeshNode()->getTriangleMesh()->getVertexCount(), 4u);
}

TEST_F(ModelLoaderFixture, WithAKeyOnlyEncipheredFilesAreRead)
{
    std::string const salt = "0123456789abcdef";
    // Plain files for the same ids lie beside the enciphered ones, so a loader that fell back to
    // them would be caught.
    writeModels({5, 6});
    mFolder.write("m0005.enc", enciphered(squareIv(), "pass phrase", salt));
    mFolder.write("m0006.enc", enciphered(squareIv(), "another phrase", salt));
    zopCore::cBuffer<unsigned char, int> saltBytes(reinterpret_cast<unsigned char const*>(salt.data()),
                                                   int(salt.size()));
    cModelLoader loader(nullptr);
    loader.setEncryptionKey(zopCore::cString("pass phrase"), saltBytes);
    listen(loader);
    loader.load({5}, producer(), nullptr);
    ASSERT_EQ(mIds, std::vector<uint16_t>{5});
    // The wrong phrase for id 6 ends in an error that names the file and the id, although
    // m0006.obj could have been read.
    EXPECT_EQ(loadError(loader, {6}, producer()), "Error loading model (m0006.enc, 6)\r\nSource exception: "
                                                  "Encrypted file is damaged or the key is wrong");
}

TEST_F(ModelLoaderFixture, FallbackProducerServesNamesTheProducerLacks)
{
    writeModels({5});
    TempFolder empty;
    cModelLoader loader(nullptr);
    auto primary = std::make_shared<cCountingProducer>(empty.path());
    auto model = loader.loadModel(5, loader.candidateNames(5), primary, producer(), nullptr);
    ASSERT_TRUE(model);
    // The empty folder is not opened at all; the name is passed on to the fallback producer
    // instead.
    EXPECT_EQ(primary->opens(), 0);
}

// The workers read the models; each delivery runs on the main thread, which
// serves them while it waits for the load.
TEST_F(ModelLoaderFixture, ThreadsLoadManyIdsAndDeliverOneAtATimeOnTheMainThread)
{
    std::vector<int> files;
    std::vector<uint16_t> ids;
    for (int id = 1; id <= 24; ++id)
    {
        files.push_back(id);
        ids.push_back(uint16_t(id));
    }
    writeModels(files);
    // An id 0 early in the list ends no worker; a repeated id loads once.
    ids.insert(ids.begin() + 1, 0);
    // The list now has 26 entries, the zero and the second 5 included, for 24 expected models.
    ids.push_back(5);
    auto progress = std::make_shared<zopCore::cProgress>();
    cModelLoader loader(progress);
    listen(loader);
    loader.load(ids, producer(), nullptr);

    std::vector<uint16_t> expected;
    for (int id = 1; id <= 24; ++id)
        expected.push_back(uint16_t(id));
    // Workers finish in varying order, so only the set of ids is fixed, not their sequence.
    EXPECT_EQ(sortedIds(), expected);
    EXPECT_FALSE(mOverlapped);
    EXPECT_FALSE(mOffMainThread);
    EXPECT_FLOAT_EQ(progress->getProgress(), 1.0f);
}

TEST_F(ModelLoaderFixture, FailureNamesTheFileAndId)
{
    writeModels({1, 2, 4, 5, 6});
    // The face refers to vertex 9 of a mesh with three vertices, which gives the index error
    // quoted below.
    mFolder.write("m0003.obj", brokenObj());
    std::string const expected =
        "Error loading model (m0003.obj, 3)\r\nSource exception: Index outside of array bounds";

    // Few ids: the error ends the load at once.
    {
        cModelLoader loader(nullptr);
        listen(loader);
        EXPECT_EQ(loadError(loader, {1, 3, 2}, producer()), expected);
        // Model 1 was delivered before the failure at 3, and 2 was not reached.
        EXPECT_EQ(mIds, std::vector<uint16_t>{1});
    }
    // Many ids: the other workers finish the list, then the error is raised.
    mIds.clear();
    {
        cModelLoader loader(nullptr);
        listen(loader);
        EXPECT_EQ(loadError(loader, {1, 2, 3, 4, 5, 6}, producer()), expected);
        // The five good models arrive even though loadError also returns the message for id 3.
        EXPECT_EQ(sortedIds(), (std::vector<uint16_t>{1, 2, 4, 5, 6}));
    }
}
