/*
 * Loads a dataset on worker threads while the test's own thread keeps rendering frames and pumping
 * the main loop, then checks how the models arrived. SetUp prepares a renderer and an initialized
 * dataset, start() begins the load, and drawUntilFinished() loops until the finish callback sets
 * mFinished. The callbacks write fixture fields, so the tests read them only after that loop has
 * ended.
 */
#include "BodyDataset.h"
#include "GpuDevice.h"
#include "PlainScenes.h"
#include "core/cApplication.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Thread.h"
#include "volumeapp/c3DScene.h"
#include "volumeapp/cDatasetLoad.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cModelLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace
{

using namespace zopVolumeApp;
using platform::foundation::MainLoop;

// The body dataset loaded on the pool while the main thread draws its scene and
// runs the main loop, as a window does; the main loop hands the load's results over.
class DatasetLoadThreadTest : public testing::Test
{
protected:
    DatasetLoadThreadTest()
    {
        zopCore::cApplication::setFactory([] { return std::make_shared<zopCore::cApplication>(); });
        mApplication = zopCore::cApplication::getApplication();
    }
    ~DatasetLoadThreadTest() override
    {
        // Null if SetUp stopped before a test could call start(). Otherwise the load's callbacks
        // hold this fixture, so the load must end before the members go.
        if (mLoad)
            mLoad->wait();
        mScene->setDataset(nullptr);
        // Tasks still queued run here, while the application and the fixture they may refer to
        // exist.
        MainLoop::main().runUntilIdle();
        zopCore::cApplication::destroyApplication();
        zopCore::cApplication::setFactory(nullptr);
    }

    void SetUp() override
    {
        std::string reason;
        mRenderer = plainscenes::makeRenderer(reason);
        if (!mRenderer)
            QRX_SKIP_WITHOUT_GPU(reason);
        auto const phantom = bodydataset::phantomFolder();
        ASSERT_FALSE(phantom.empty()) << "QRX_PHANTOM_DIR is not set";
        mDataset = bodydataset::makeBodyDataset(phantom);
        ASSERT_TRUE(mDataset->initialize(bodydataset::phantomDatabase(phantom), nullptr, false));
        // Connected before start(), so no added model is missed. One call off the main thread
        // leaves mOffMainThread true for good.
        mDataset->getModelAddedEvent().connect(this,
                                               [this](std::shared_ptr<cModel> const&)
                                               {
                                                   mOffMainThread = mOffMainThread ||
                                                                    !platform::foundation::isMainThread();
                                                   ++mAdded;
                                               });
        mSettings.width = 32;
        mSettings.height = 32;
    }

    void start()
    {
        mLoad = cDatasetLoad::start(
            mDataset, [this] { mScene->setDataset(mDataset); },
            [this](bool succeeded, zopCore::cString const& error)
            {
                mFinished = true;
                mSucceeded = succeeded;
                mError = error.toStdString();
            });
    }

    // Frames until the load reports its end.
    void drawUntilFinished()
    {
        // The frame limit turns a load that never reports its end into a failed assertion instead
        // of a hang.
        for (int frame = 0; frame < 100000 && !mFinished; ++frame)
        {
            mScene->prepareFrame(nullptr);
            mRenderer->render(mScene->getRootNode(), mSettings);
            MainLoop::main().runUntilIdle();
        }
        ASSERT_TRUE(mFinished);
    }

    std::shared_ptr<zopCore::cApplication> mApplication;
    std::unique_ptr<zopRenderTool::cHeadlessRenderer> mRenderer;
    zopRenderTool::sRenderSettings mSettings;
    std::shared_ptr<cVolumeAppDataset> mDataset;
    std::shared_ptr<plainscenes::cPlain3DScene> mScene = std::make_shared<plainscenes::cPlain3DScene>();
    std::shared_ptr<cDatasetLoad> mLoad;
    bool mOffMainThread = false;
    size_t mAdded = 0;
    // A cancelled load reports false and an empty error, which are also the initial values below,
    // so only this flag proves that the finish callback ran.
    bool mFinished = false;
    bool mSucceeded = false;
    std::string mError;
};

TEST_F(DatasetLoadThreadTest, ModelsJoinTheSceneOnTheMainThreadWhileFramesAreDrawn)
{
    start();
    drawUntilFinished();
    EXPECT_TRUE(mSucceeded) << mError;
    EXPECT_FALSE(mOffMainThread);
    // A dataset with fewer models than the threading minimum fails here.
    EXPECT_GE(mAdded, cModelLoader::kThreadedMinimum);
    EXPECT_EQ(mAdded, mDataset->getModels().size());
    EXPECT_NE(mDataset->getPartitionedMeshSet(), nullptr);
    EXPECT_EQ(mScene->getDatasetHitTester()->getDataset(), mDataset);
    // One more frame is prepared, since the last models may have arrived after the loop's final
    // prepareFrame().
    mScene->prepareFrame(nullptr);
    EXPECT_EQ(mScene->getPendingMeshNodeCount(), 0u);
    EXPECT_FLOAT_EQ(mLoad->getProgress()->getProgress(), 1.0f);
}

TEST_F(DatasetLoadThreadTest, CancelledLoadLeavesNoModelsAndReportsNoError)
{
    start();
    // Cancelled before this thread has run the main loop once. The finish callback is still
    // expected, so the test draws until it comes.
    mLoad->cancel();
    drawUntilFinished();
    EXPECT_FALSE(mSucceeded);
    EXPECT_EQ(mError, "");
    EXPECT_TRUE(mDataset->getModels().empty());
    EXPECT_EQ(mDataset->getPartitionedMeshSet(), nullptr);
}

} // namespace
