/*
 * Drives the return of a dragged model to its original place, with a manual clock in place of real
 * time. The fixture puts two models into a dataset, connects the restore object to it and records
 * the events it raises. Tests drag a model along x, ask for a restore and step the clock, so each
 * stage of the animation is reached at a known moment.
 */
#include "geometry/cTriangleMesh.h"
#include "graphics/cTriangleMeshNode.h"
#include "platform/foundation/MainLoop.h"
#include "volumeapp/cMeshModel.h"
#include "volumeapp/cModelDragRestore.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zopVolumeApp;
using platform::foundation::MainLoop;
using namespace std::chrono_literals;
using Vec3 = zopMath::Vector3<float>;

namespace
{

// Despite the name this is one triangle; its bounding box is a cube of edge 2 with its low corner
// at offset.
std::shared_ptr<kwrGeometry::cTriangleMesh> cube(Vec3 const& offset)
{
    auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
    uint32_t a = mesh->addVertex(offset);
    uint32_t b = mesh->addVertex(offset + Vec3(2, 0, 0));
    uint32_t c = mesh->addVertex(offset + Vec3(0, 2, 2));
    mesh->addTriangle(a, b, c);
    return mesh;
}

// Two models on a main loop whose clock only the test moves.
struct ModelDragRestoreFixture : ::testing::Test
{
    ModelDragRestoreFixture()
    {
        MainLoop::main().setClock(mClock);
        std::vector<zopGraphics::cTransform*> nodes;
        for (Vec3 offset : {Vec3(0, 0, 0), Vec3(10, 0, 0)})
        {
            auto model = std::make_shared<cMeshModel>(zopCore::cString(),
                                                      static_cast<uint16_t>(nodes.size() + 1), cube(offset));
            mDataset->getModels().push_back(model);
            // These are plain pointers into the mesh nodes, so the models held by the dataset must
            // outlive their use.
            nodes.push_back(&model->getMeshNode()->getTransform());
        }
        mDataset->getTransforms().setModelNodes(nodes);
        mRestore.setDataset(mDataset);
        mRestore.mDraggedModelEvent.addListener([this](int index) { mDragged.push_back(index); });
        mRestore.mModelRestoredEvent.addListener([this] { ++mRestored; });
    }
    ~ModelDragRestoreFixture() override
    {
        // Pending handlers run while the members they refer to still exist. Only then is the clock
        // taken off the main loop, which is shared by the whole process.
        MainLoop::main().runUntilIdle();
        MainLoop::main().setClock(nullptr);
    }

    void advance(std::chrono::milliseconds step)
    {
        mClock->advance(step);
        MainLoop::main().runUntilIdle();
    }

    void drag(int index, float x)
    {
        mRestore.setDraggedModel(index);
        mDataset->setModelTransform(
            static_cast<unsigned>(index),
            zopMath::RigidBodyTransformT<float>(Vec3(x, 0, 0), zopMath::QuaternionT<float>::identity));
    }

    float offsetOf(unsigned index) { return mDataset->getModelTransform(index).getTranslation().x; }

    std::shared_ptr<platform::foundation::ManualClock> mClock =
        std::make_shared<platform::foundation::ManualClock>();
    std::shared_ptr<cVolumeAppDataset> mDataset = std::make_shared<cVolumeAppDataset>();
    cModelDragRestore mRestore;
    std::vector<int> mDragged;
    int mRestored = 0;
};

} // namespace

TEST_F(ModelDragRestoreFixture, ThresholdDecidesBetweenAnimationAndStaying)
{
    EXPECT_FALSE(mRestore.restoreMeshTransform(5, false));
    EXPECT_EQ(mRestored, 0);

    drag(0, 6);
    // A move of 6 exceeds the threshold of 5, so the model stays where it was dropped. The drag
    // still ends, and the restored event is raised even though nothing moved back.
    EXPECT_FALSE(mRestore.restoreMeshTransform(5, false));
    EXPECT_EQ(offsetOf(0), 6.0f);
    EXPECT_EQ(mDragged, (std::vector<int>{0, -1}));
    EXPECT_EQ(mRestored, 1);

    drag(0, 4);
    EXPECT_TRUE(mRestore.restoreMeshTransform(5, false));
    EXPECT_EQ(mRestore.getDraggedModel(), 0);
    // Runs the queued work with the clock standing still, so that the 500 ms below count from the
    // start of the animation. A further 600 ms makes 1100 ms in all, past its end.
    advance(0ms);
    advance(500ms);
    EXPECT_NEAR(offsetOf(0), 2.0f, 0.2f); // eased: half-way at half time
    EXPECT_EQ(mRestored, 1);
    advance(600ms);
    EXPECT_EQ(offsetOf(0), 0.0f);
    EXPECT_EQ(mRestore.getDraggedModel(), -1);
    EXPECT_EQ(mRestored, 2);
}

TEST_F(ModelDragRestoreFixture, ImmediateRestoreAndStaleIndices)
{
    drag(1, 50);
    // An immediate restore ignores the threshold: 50 is far beyond 5, yet the model returns at
    // once with no clock step.
    EXPECT_TRUE(mRestore.restoreMeshTransform(5, true));
    EXPECT_EQ(offsetOf(1), 0.0f);
    EXPECT_EQ(mDragged, (std::vector<int>{1, -1}));
    EXPECT_EQ(mRestored, 1);

    drag(1, 3);
    mDataset->unloadModels();
    // Index 1 is still marked as dragged but its model is gone, so the call returns false and
    // raises no event.
    EXPECT_FALSE(mRestore.restoreMeshTransform(5, true));
    EXPECT_EQ(mRestored, 1);
}

TEST_F(ModelDragRestoreFixture, ANewDragEndsTheAnimationWithoutTouchingModels)
{
    drag(0, 4);
    ASSERT_TRUE(mRestore.restoreMeshTransform(5, false));
    advance(0ms);
    advance(300ms);
    float const left = offsetOf(0);
    EXPECT_GT(left, 0.0f);
    drag(1, 2);
    advance(100ms);
    advance(1000ms);
    // The first model stops part way, between 0 and 4, and 1100 ms more do not move it. The new
    // drag keeps its own offset and index.
    EXPECT_EQ(offsetOf(0), left);
    EXPECT_EQ(offsetOf(1), 2.0f);
    EXPECT_EQ(mRestore.getDraggedModel(), 1);
}
