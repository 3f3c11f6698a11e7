/*
 * Drives the planes dock by its buttons and checks the planes, the property store and a test
 * coordinator behind it, then changes those directly and checks that the buttons follow. The
 * fixture publishes the plane manager both in the services record and in the property store, and
 * the coordinator in the UI services, before it makes the dock. The last test takes the
 * coordinator and the dock away while their buttons are still held.
 */
#include "../state/StateServicesScope.h"
#include "../state/UIServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/state/cPlaneManager.h"
#include "app/uimanager/cApplicationStateCoordinator.h"
#include "app/views/cPlanesDock.h"
#include "core/cNativeLocalization.h"
#include "ui/overlay/cOverlayControlDock.h"
#include "ui/overlay/cOverlayControlDockButton.h"

#include "SceneCoordinator.h"

#include <gtest/gtest.h>

using namespace Quoravex;
using viewsTest::cSceneCoordinator;
using Store = QRXPropertyStore;
using namespace zopVolumeApp;

namespace
{

struct PlanesDockFixture : ::testing::Test
{
    std::shared_ptr<cPlaneManager> planes = std::make_shared<cPlaneManager>();
    std::shared_ptr<cSceneCoordinator> owner = std::make_shared<cSceneCoordinator>();
    std::shared_ptr<zopUI::cOverlayControlDock> dock = std::make_shared<zopUI::cOverlayControlDock>();
    cStateServicesScope services;
    cUIServicesScope ui;
    std::unique_ptr<cPlanesDock> planesDock;

    PlanesDockFixture()
    {
        services->mPlaneManager = planes;
        Store::setProperty(QRXProperty::kPlaneManager, planes);
        ui->mStateCoordinator = owner;
        Store::setProperty(QRXProperty::kShowCrossSectionNumbers, false);
        // Starts with an opaque skin, because the cut-side buttons are shown only while there is
        // skin to cut.
        owner->setSkinOpacity(1.0f);
        planesDock = std::make_unique<cPlanesDock>(dock);
    }
    ~PlanesDockFixture() override
    {
        // The dock goes before the properties it follows, so their removal finds no live dock. In
        // the test that has already reset it, this does nothing.
        planesDock.reset();
        for (QRXProperty id :
             {QRXProperty::kPlaneManager, QRXProperty::kShowCrossSectionNumbers, QRXProperty::kPlanesClip})
            Store::removeProperty(id);
    }

    // The options of the plane of the axis.
    cPlanesDock::cPlanesDockOptions& options(uint32_t axis)
    {
        // The dock lists its planes as axial, sagittal, coronal, while axes count sagittal 0,
        // coronal 1, axial 2. So options(2) is entry 0 and options(0) is entry 1. The axis must be
        // below 3, since this array is read without a check.
        static constexpr size_t kIndexOfAxis[] = {1, 2, 0};
        return *planesDock->getPlaneOptions().at(kIndexOfAxis[axis]);
    }
};

} // namespace

TEST_F(PlanesDockFixture, PlaneButtonsShowHideAndSwitchTheirPlane)
{
    ASSERT_EQ(planesDock->getPlaneOptions().size(), 3u);
    auto& axial = options(2);
    ASSERT_TRUE(axial.getPlaneButton()) << "the dock's icons load";
    EXPECT_FALSE(axial.getModeButton()->isVisible()) << "a hidden plane shows only its plane button";

    // The first click on a hidden plane both draws it as a slice image and gives it a cut side,
    // which depends on the plane: back for the axial one here, front for the coronal one at the
    // end.
    axial.getPlaneButton()->onClicked();
    auto const plane = planes->getPlane(2);
    EXPECT_EQ(plane->getDrawState(), kPlaneSliceImage);
    EXPECT_EQ(plane->getClipState(), kPlaneClipBack) << "the axial plane first cuts with clip state 2";
    EXPECT_TRUE(axial.getModeButton()->isVisible());
    EXPECT_TRUE(axial.getCutSideButton()->isVisible());
    EXPECT_EQ(axial.getModeButton()->getText(), zopCore::cNativeLocalization::getLocalizedString(719));

    axial.getCutSideButton()->onClicked();
    EXPECT_EQ(plane->getClipState(), kPlaneClipFront);

    // Going translucent also clears the clip state, which is why the cut-side button disappears
    // along with it.
    axial.getModeButton()->onClicked();
    EXPECT_EQ(plane->getDrawState(), kPlaneTranslucent);
    EXPECT_EQ(plane->getClipState(), kPlaneNoClip);
    EXPECT_EQ(axial.getModeButton()->getText(), zopCore::cNativeLocalization::getLocalizedString(466));
    EXPECT_FALSE(axial.getCutSideButton()->isVisible()) << "a translucent plane cuts nothing";

    axial.getPlaneButton()->onClicked();
    EXPECT_EQ(plane->getDrawState(), kPlaneNotDrawn);
    EXPECT_FALSE(axial.getModeButton()->isVisible());

    auto& coronal = options(1);
    coronal.getPlaneButton()->onClicked();
    EXPECT_EQ(planes->getPlane(1)->getClipState(), kPlaneClipFront) << "the coronal plane first cuts with 1";
}

TEST_F(PlanesDockFixture, TheCutSideFollowsTheSkinAndViewButtonsFollowTheirSettings)
{
    auto& sagittal = options(0);
    // Set on the plane itself, not by a click, and with no clip state: a slice image and a visible
    // skin are enough to show the cut-side button.
    planes->getPlane(0)->setDrawState(kPlaneSliceImage);
    EXPECT_TRUE(sagittal.getPlaneButton()->isToggled()) << "a plane changed elsewhere shows in the dock";
    EXPECT_TRUE(sagittal.getCutSideButton()->isVisible());
    owner->setSkinOpacity(0.0f);
    EXPECT_FALSE(sagittal.getCutSideButton()->isVisible()) << "no skin, nothing to cut";
    owner->setSkinOpacity(0.5f);
    EXPECT_TRUE(sagittal.getCutSideButton()->isVisible());

    Store::setProperty(QRXProperty::kShowCrossSectionNumbers, true);
    EXPECT_TRUE(planesDock->getCrossSectionNumbersButton()->isToggled());
    EXPECT_EQ(planesDock->getCrossSectionNumbersButton()->getText(),
              zopCore::cNativeLocalization::getLocalizedString(782));
    // The button was switched on through the store, so this click has to write false back to it.
    planesDock->getCrossSectionNumbersButton()->onClicked();
    EXPECT_FALSE(Store::getBoolProperty(QRXProperty::kShowCrossSectionNumbers));

    planesDock->getAxesButton()->onClicked();
    EXPECT_FALSE(owner->mAxes);
    EXPECT_EQ(planesDock->getAxesButton()->getText(), zopCore::cNativeLocalization::getLocalizedString(717));
    planesDock->getResetButton()->onClicked();
    EXPECT_EQ(owner->mResets, 1);
}

TEST_F(PlanesDockFixture, TheButtonsOutliveTheDockAndTheCoordinatorMayGoFirst)
{
    // Holding the plane and the buttons here keeps them usable after the dock is gone.
    auto const plane = planes->getPlane(2);
    auto const planeButton = options(2).getPlaneButton();
    auto const numbersButton = planesDock->getCrossSectionNumbersButton();
    // The services record and the fixture each hold the coordinator, so both must let go of it
    // before the dock is destroyed.
    ui->mStateCoordinator.reset();
    owner.reset(); // its skin-opacity event goes with it, before the dock
    planesDock.reset();

    // On a hidden plane this click would normally draw it, so a plane that stays hidden shows that
    // the click had no effect.
    planeButton->onClicked();
    EXPECT_EQ(plane->getDrawState(), kPlaneNotDrawn) << "a button of a gone dock changes no plane";
    // Nothing is expected of this change itself; it must simply not reach the destroyed dock.
    plane->setDrawState(kPlaneTranslucent);
    Store::setProperty(QRXProperty::kShowCrossSectionNumbers, true);
    EXPECT_FALSE(numbersButton->isToggled()) << "a gone dock follows no setting";
}
