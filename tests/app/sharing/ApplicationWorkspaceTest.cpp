/*
 * Checks the application's implementation of the synchronized workspace against real views and
 * scenes, in both directions: a value set through the workspace must arrive in the scene, and a
 * change made in the scene or colour table must come out as a workspace event. The views hang off
 * a UI manager published through process-wide stores, so each setup publishes the manager before
 * making the workspace, and the teardown closes the workspace before withdrawing the manager.
 */
#include "../datasets/DatasetTestEnvironment.h"
#include "../state/UIServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/sharingviews/cApplicationWorkspace.h"
#include "app/uimanager/cUIManager.h"
#include "app/uimanager/cUIManagerStateViews.h"
#include "app/views/VRControlPointer.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cQRX3DScene.h"
#include "graphics/cCamera.h"
#include "morphidex/cColorTable.h"
#include "ui/cWindow.h"

#include "volumeapp/cCrossSectionScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace
{

using namespace Quoravex;
using Color = zopMath::Color4<unsigned char>;

// The rotation is the identity quaternion, so only the position differs between poses.
Pose poseAt(float x, float y, float z)
{
    return Pose({x, y, z}, {0, 0, 0, 1});
}

// The dissection view of a headless UI manager and the application's workspace.
struct sDissection
{
    // The order matters: the manager needs the view in its panes, and the workspace is made only
    // once the manager can be found in both the property store and the services record.
    sDissection()
    {
        sUIManagerPanes panes;
        panes.mAreas[kAreaDissection] = mView;
        mManager = std::make_shared<cUIManager>(mWindow, nullptr, panes);
        QRXPropertyStore::setProperty(QRXProperty::kUIManager, mManager);
        mUIServices->mUIManager = mManager;
        mWorkspace = makeApplicationWorkspace();
        mScene = mView->get3DScene();
    }
    ~sDissection()
    {
        // The workspace goes first, while the manager and the scene it follows still exist.
        mWorkspace.reset();
        QRXPropertyStore::removeProperty(QRXProperty::kUIManager);
    }
    // The destructor removes a process-wide property, so destroying a copy would take the manager
    // away from the original.
    sDissection(sDissection const&) = delete;
    sDissection& operator=(sDissection const&) = delete;

    // Declared first, so the services record is built before the views and destroyed after them.
    cUIServicesScope mUIServices;
    std::shared_ptr<zopUI::cFrame> mWindow = zopUI::cFrame::create("Main");
    std::shared_ptr<cModelSceneView> mView =
        std::make_shared<cModelSceneView>(std::initializer_list<zopVolumeApp::PinSetType>{});
    std::shared_ptr<cUIManager> mManager;
    std::shared_ptr<cSynchronizedWorkspace> mWorkspace;
    // Not owned: it comes from mView and is valid only as long as that view lives.
    cQRX3DScene* mScene = nullptr;
};

// The same with the phantom head as the current dataset.
class ApplicationWorkspaceTest : public datasetTest::cDatasetTest
{
protected:
    // The dataset is loaded before the dissection is built, so the view, scene and workspace start
    // with a current dataset.
    void SetUp() override
    {
        cDatasetTest::SetUp();
        mDataset = loadCurrentDataset("phantom-head");
        ASSERT_TRUE(mDataset);
        mDataset->loadInitialState(false);
        mDissection.emplace();
        mView = mDissection->mView;
        mScene = mDissection->mScene;
    }
    void TearDown() override
    {
        // The views and the workspace are destroyed before the base class tears down the dataset
        // environment. The copies in mView and mScene are not to be used after this.
        mDissection.reset();
        cDatasetTest::TearDown();
    }

    std::shared_ptr<cQuoravexDataset> mDataset;
    // Optional, because its constructor must run in SetUp after the dataset is loaded, not
    // together with the fixture.
    std::optional<sDissection> mDissection;
    std::shared_ptr<cModelSceneView> mView;
    cQRX3DScene* mScene = nullptr;
};

TEST_F(ApplicationWorkspaceTest, theCameraSkinOpacityAndHighlightColoursAreFollowedAndSet)
{
    // A reference to the fixture's own pointer, so the resets further down really close the
    // workspace instead of dropping a second owner.
    std::shared_ptr<cSynchronizedWorkspace>& workspace = mDissection->mWorkspace;
    int cameraChanges = 0;
    std::vector<float> opacities;
    std::vector<std::vector<uint16_t>> colourChanges;
    workspace->mCameraChanged.connect(this, [&] { ++cameraChanges; });
    workspace->mSkinOpacityChanged.connect(this, [&](float opacity) { opacities.push_back(opacity); });
    workspace->mHighlightColorsChanged.connect(this, [&](std::vector<uint16_t> const& ids)
                                               { colourChanges.push_back(ids); });

    workspace->setCamera({Pose({10, 20, 30}, {0, 0, 0, 1}), 250, 5, 5000});
    zopGraphics::cCamera const& camera = *mView->getCamera();
    EXPECT_EQ(camera.getPosition(), (zopMath::Vector3<float>{10, 20, 30}));
    EXPECT_FLOAT_EQ(camera.getFocalDistance(), 250);
    EXPECT_FLOAT_EQ(camera.getNearDistance(), 5);
    EXPECT_FLOAT_EQ(camera.getFarDistance(), 5000);
    // Only the fact that the event fired is checked, since one call sets the pose and three
    // distances and may fire it more than once.
    EXPECT_GT(cameraChanges, 0);
    auto const read = workspace->getCamera();
    ASSERT_TRUE(read);
    EXPECT_TRUE(isSamePose(read->mPose, camera.getTransform(), 0));
    EXPECT_FLOAT_EQ(read->mFocalDistance, 250);

    workspace->setSkinOpacity(0.5f);
    EXPECT_FLOAT_EQ(mScene->getSkinOpacity(), 0.5f);
    EXPECT_EQ(opacities, std::vector<float>{0.5f});

    auto const table = mDataset->getColorTable();
    ASSERT_TRUE(table);
    // The change is made in the dataset's table, behind the workspace's back; the event must name
    // just the id that changed, here {7}.
    table->setStructureColor(7, {255, 0, 0, 255});
    EXPECT_EQ(colourChanges, (std::vector<std::vector<uint16_t>>{{7}}));
    EXPECT_EQ(workspace->getHighlightColors().at(7), (Color{255, 0, 0, 255}));
    // The opposite direction: setting through the workspace also raises the event, which brings
    // the count to 2.
    workspace->setHighlightColor(7, Color::kClear);
    EXPECT_EQ(workspace->getHighlightColor(7), Color::kClear) << "back to none";
    EXPECT_EQ(colourChanges.size(), 2u);

    // The listeners belong to the first workspace. The second one is made and closed at once, to
    // show that closing leaves no connection to the scene or the table that a later change could
    // reach.
    workspace.reset();
    workspace = makeApplicationWorkspace();
    workspace.reset();
    mScene->setSkinOpacity(0.25f);
    table->setStructureColor(7, {0, 0, 255, 255});
    EXPECT_EQ(opacities.size(), 1u) << "a closed workspace follows nothing";
    EXPECT_EQ(colourChanges.size(), 2u);
}

TEST(ApplicationWorkspacePointerTest, aRemoteUsersPointerShowsInTheDissectionScene)
{
    sDissection dissection;
    cSynchronizedWorkspace& workspace = *dissection.mWorkspace;
    cQRX3DScene* const scene = dissection.mScene;
    ASSERT_NE(scene, nullptr);
    int frames = 0;
    workspace.mFrameStarted.connect(&dissection, [&] { ++frames; });
    dissection.mView->willRender.fire();
    EXPECT_EQ(frames, 1);

    // The value holds the pointer's pose, the ray length 2, a second pose, the structure id 42 and
    // the visible flag.
    workspace.setUserPointer("ann", {poseAt(1, 2, 3), 2.0f, poseAt(0, 0, 9), 42, true});
    ASSERT_TRUE(workspace.hasUserPointers());
    // Kept to tell an updated pointer from a newly made one by identity.
    auto const pointer = scene->getUserPointers().at("ann");
    EXPECT_EQ(pointer->getPointedStructure(), 42);
    EXPECT_EQ(pointer->getRootNode()->getName(), "ann");
    EXPECT_TRUE(pointer->getRootNode()->isEnabled());
    EXPECT_FLOAT_EQ(pointer->getRayTransform()->getScaleFactor().z, 2.0f) << "the ray's length";

    workspace.setUserPointer("ann", {poseAt(1, 2, 3), 2.0f, poseAt(0, 0, 9), 42, false});
    EXPECT_EQ(scene->getUserPointers().at("ann"), pointer) << "the same pointer moves";
    EXPECT_EQ(pointer->getPointedStructure(), 0) << "a hidden pointer points at nothing";

    int redraws = 0;
    scene->getPinsChangedEvent().connect(&dissection, [&](bool) { ++redraws; });
    // A redraw of the user pointers is requested through the scene's pins-changed event, once for
    // the call and not once per user.
    workspace.redrawUserPointers();
    EXPECT_EQ(redraws, 1);

    workspace.removeUserPointer("ann");
    EXPECT_FALSE(workspace.hasUserPointers());
    workspace.setUserPointer("ann", {poseAt(0, 0, 0), 1.0f, poseAt(0, 0, 0), 0, true});
    workspace.setUserPointer("bob", {poseAt(0, 0, 0), 1.0f, poseAt(0, 0, 0), 0, true});
    EXPECT_NE(scene->getUserPointers().at("ann"), pointer) << "a removed user comes back with a new pointer";
    workspace.removeAllUserPointers();
    EXPECT_FALSE(workspace.hasUserPointers());
    // The counter is declared after the dissection and so is destroyed before it; the scene must
    // not keep a lambda that refers to it.
    scene->getPinsChangedEvent().disconnect(&dissection);
}

// A cross-section view's scale is the turn of its view: a turn is shared, a
// peer's turn sets the view, and states record it.
TEST(ApplicationWorkspaceCrossSectionTest, theViewScalesOfTheCrossSectionViewsAreFollowedAndSet)
{
    sUIManagerPanes panes;
    // Maps pane order to axis number: pane kAreaAxial + 0 shows axis 2, + 1 axis 1 and + 2 axis 0.
    uint32_t const axes[] = {2, 1, 0}; // axial, coronal, sagittal
    for (int i = 0; i < 3; ++i)
        panes.mAreas[kAreaAxial + i] = std::make_shared<cCrossSectionArea>(axes[i], 0);
    auto const manager = std::make_shared<cUIManager>(zopUI::cFrame::create("Main"), nullptr, panes);
    QRXPropertyStore::setProperty(QRXProperty::kUIManager, manager);
    cUIServicesScope services;
    services->mUIManager = manager;
    // Both the manager and the state views are in place before the workspace is made.
    cStateViews::set(std::make_shared<cUIManagerStateViews>(manager));
    auto workspace = makeApplicationWorkspace();
    // Looks a scene up by axis number, which is also the index into mViewScales.
    auto const scene = [&](int axis)
    { return manager->getCrossSectionArea(axis)->getCrossSectionView()->getCrossSectionScene(); };
    int changes = 0;
    workspace->mCrossSectionChanged.connect(&changes, [&] { ++changes; });

    // Turning axis 1 by 0.25 must change only the middle entry, giving {0, 0.25, 0}. The offset
    // {3, 4} is there to be cleared further down.
    scene(1)->setViewRotationAndOffset({3, 4}, 0.25f);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(workspace->getCrossSection().mViewScales, (std::array<float, 3>{0.0f, 0.25f, 0.0f}));

    // Starts from the current value, so every field except the scales is sent back unchanged.
    sCrossSectionValue received = workspace->getCrossSection();
    received.mViewScales = {0.5f, 0.0f, -0.75f};
    workspace->setCrossSection(received);
    EXPECT_FLOAT_EQ(scene(0)->getViewRotation(), 0.5f);
    EXPECT_FLOAT_EQ(scene(1)->getViewRotation(), 0.0f);
    EXPECT_EQ(scene(1)->getViewOffset().x, 0.0f) << "a set scale centres the view";
    EXPECT_FLOAT_EQ(scene(2)->getViewRotation(), -0.75f);
    EXPECT_FLOAT_EQ(cStateViews::get()->getCrossSectionScale(2), -0.75f);

    workspace->mCrossSectionChanged.disconnect(&changes);
    workspace.reset();
    // The state views are global and would otherwise carry this test's manager into the next test.
    cStateViews::set(nullptr);
    QRXPropertyStore::removeProperty(QRXProperty::kUIManager);
}

} // namespace
