/*
 * Takes saved states and camera settings through the interface that the state code uses, down to
 * real views held by a UI manager. The fixture loads a phantom dataset, then publishes the plane
 * manager and registers the state views, and it undoes these in TearDown. One test saves a state,
 * disturbs the views and applies the state again. The others check the reset of the prosection
 * camera and which areas an axis colour reaches.
 */
#include "../datasets/DatasetTestEnvironment.h"
#include "app/state/StateTypes.h"
#include "app/state/cPlaneManager.h"
#include "app/state/cState.h"
#include "app/uimanager/cUIManager.h"
#include "app/uimanager/cUIManagerStateViews.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cProsectionArea.h"
#include "graphics/cCamera.h"
#include "ui/cWindow.h"
#include "volumeapp/cCrossSectionScene.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quoravex;
using Vec2 = cApplicationStateCoordinator::Vec2;
using Vec3 = cApplicationStateCoordinator::Vec3;

namespace
{

void expectNear(Vec3 const& actual, Vec3 const& expected, char const* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// The phantom head current in a UI manager with the 3D view, the six
// cross-section areas and the prosection area; saved states reach the views
// through the UI manager.
class UIManagerStateViewsTest : public datasetTest::cDatasetTest
{
protected:
    // The manager is built before the dataset is loaded, and the state views come last because
    // they need both the manager and the planes.
    void SetUp() override
    {
        cDatasetTest::SetUp();
        sUIManagerPanes panes;
        panes.mAreas[kAreaDissection] = mView;
        // The area ids run axial, coronal, sagittal while the volume axes run 2, 1, 0, so the
        // table must keep this order. The second constructor argument gives main areas colour
        // volume 0 and auxiliary ones 1.
        uint32_t const axes[] = {2, 1, 0}; // axial, coronal, sagittal
        for (int i = 0; i < 3; ++i)
        {
            panes.mAreas[kAreaAxial + i] = std::make_shared<cCrossSectionArea>(axes[i], 0);
            panes.mAreas[kAreaAuxAxial + i] = std::make_shared<cCrossSectionArea>(axes[i], 1);
        }
        panes.mAreas[kAreaProsection] = cProsectionArea::create();
        mManager = std::make_shared<cUIManager>(zopUI::cFrame::create("Main"), nullptr, panes);
        // A failure here ends SetUp and skips the test body, but TearDown still runs and so must
        // cope with planes that were never made.
        ASSERT_TRUE(loadCurrentDataset("phantom-head"));
        mPlanes = std::make_shared<cPlaneManager>();
        QRXPropertyStore::setProperty(QRXProperty::kPlaneManager, mPlanes);
        cStateViews::set(std::make_shared<cUIManagerStateViews>(mManager, mPlanes));
    }
    void TearDown() override
    {
        // The registered views share the manager and the planes, so they are let go before the
        // fixture drops its own pointers.
        cStateViews::set(nullptr);
        QRXPropertyStore::removeProperty(QRXProperty::kPlaneManager);
        // SetUp does not set this one; removing it keeps a value written during a test from
        // reaching the next.
        QRXPropertyStore::removeProperty(QRXProperty::kPlanesClip);
        mManager.reset();
        mPlanes.reset();
        cDatasetTest::TearDown();
    }

    // The answer has to arrive before applyState returns, since the callback writes to a local
    // variable. If it is not called by then, the result stays NotApplied.
    StateApplyResult apply(cState const& state)
    {
        StateApplyResult result = NotApplied;
        state.applyState([&](StateApplyResult answer) { result = answer; }, ApplyAllButSwitch, false);
        return result;
    }

    std::shared_ptr<cModelSceneView> mView =
        std::make_shared<cModelSceneView>(std::initializer_list<zopVolumeApp::PinSetType>{});
    std::shared_ptr<cUIManager> mManager;
    std::shared_ptr<cPlaneManager> mPlanes;
};

} // namespace

TEST_F(UIManagerStateViewsTest, ApplyingAStateMovesThe3DCameraBackAndRestoresItsSkinOpacity)
{
    mManager->setCameraState({0, -500, 40}, {0, 0, 40}, {0, 0, 1}, {300, 200});
    mManager->setRotationCenter({0, 0, 40});
    mManager->setSkinOpacity(0.25f);
    // Axis 1 is the coronal one. The value is kept as the turn of the view, which is why it is
    // read back below through getViewRotation.
    mManager->setCrossSectionViewScale(1, 0.4f);
    auto const saved = std::make_shared<cState>();
    saved->saveState();
    ASSERT_EQ(kStateReady, saved->getStatus());
    // Built from the JSON of the saved state, so the values must survive being written out and
    // read in.
    auto const restored = std::make_shared<cState>(saved->outputJSON(OutputAll));

    // Moves each saved value away first; otherwise applying a state that did nothing would pass.
    mManager->setCameraState({400, 0, 0}, {0, 0, 0}, {0, 1, 0}, {100, 100});
    mManager->setRotationCenter({5, 5, 5});
    mManager->setSkinOpacity(1.0f);
    mManager->setCrossSectionViewScale(1, 0.0f);
    EXPECT_EQ(Applied, apply(*restored));
    EXPECT_NEAR(mManager->getCrossSectionViewScale(1), 0.4f, 1e-5f) << "the coronal view's turn";
    EXPECT_NEAR(mManager->getCrossSectionAreaById(kAreaAuxCoronal)
                    ->getCrossSectionView()
                    ->getCrossSectionScene()
                    ->getViewRotation(),
                0.4f, 1e-5f)
        << "and its partner's";

    Vec3 position;
    Vec3 focalPoint;
    Vec3 up;
    Vec2 extent;
    mManager->getCameraState(position, focalPoint, up, extent);
    expectNear(position, {0, -500, 40}, "position");
    expectNear(focalPoint, {0, 0, 40}, "focal point");
    expectNear(up, {0, 0, 1}, "up");
    expectNear(mManager->getRotationCenter(), {0, 0, 40}, "centre of rotation");
    EXPECT_NEAR(mManager->getSkinOpacity(), 0.25f, 1e-4f);
}

TEST_F(UIManagerStateViewsTest, TheProsectionCameraIsSetAndResetAboveTheProsection)
{
    auto const views = cStateViews::get();
    // Looks along -z with y up, a pose that differs from the reset one in position, direction and
    // up vector.
    views->setProsectionCamera({{0, 0, 300}, {0, 0, 0}, {0, 1, 0}, {0, 0}});
    expectNear(views->getProsectionCamera().mPosition, {0, 0, 300}, "set");

    views->resetProsectionView();
    zopGraphics::cCamera const& camera = *mManager->getProsectionCamera();
    expectNear(camera.getPosition(), {0, 1000, 0}, "position");
    expectNear(camera.getViewDirection(), {0, -1, 0}, "direction");
    // After the reset the camera looks along -y, so the earlier up vector 0, 1, 0 would be
    // parallel to the view and cannot be kept.
    expectNear(camera.getUpDirection(), {0, 0, -1}, "up");
}

TEST_F(UIManagerStateViewsTest, TheAxisColourGoesToTheMainCrossSectionAreasOnly)
{
    auto const factors = [this](int id)
    {
        return mManager->getCrossSectionAreaById(id)
            ->getCrossSectionView()
            ->getCrossSectionScene()
            ->getAxisColorFactors();
    };
    // One auxiliary area stands for the three, which relies on them starting with equal factors.
    auto const before = factors(kAreaAuxAxial);
    mManager->setCrossSectionAxisColor(0.3f, 0.6f);
    for (int id : {kAreaAxial, kAreaCoronal, kAreaSagittal})
        EXPECT_EQ(factors(id), std::make_pair(0.3f, 0.6f)) << id;
    for (int id : {kAreaAuxAxial, kAreaAuxCoronal, kAreaAuxSagittal})
        EXPECT_EQ(factors(id), before) << id;
}
