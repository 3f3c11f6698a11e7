/*
 * Checks the planes popup in both directions: its controls write to the planes and leave undo
 * entries, and changes to the planes, the skin or the undo history update its controls. The popup,
 * the undo manager and the tests work on the same plane manager, so a test can act on one side and
 * look at the other. SetUp publishes these objects and starts recording before it creates the
 * popup, and TearDown destroys the popup first.
 */
#include "app/base/QRXProperty.h"
#include "app/state/cPlaneManager.h"
#include "app/state/cUndoManager.h"
#include "app/uimanager/cApplicationStateCoordinator.h"
#include "app/views/cPlanesPopup.h"
#include "core/cNativeLocalization.h"
#include "ui/cLabel.h"
#include "ui/cSlider.h"
#include "ui/cToggleButton.h"

#include "../state/StateServicesScope.h"
#include "../state/UIServicesScope.h"
#include "UndoHistory.h"

#include "SceneCoordinator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Quoravex;
using viewsTest::cSceneCoordinator;
using namespace zopVolumeApp;
using Store = QRXPropertyStore;
using Options = cPlanesPopup::cPlanesPopupOptions;

namespace
{
// The popup over a published plane manager, a coordinator with a visible skin
// and a recording undo manager.
class PlanesPopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A visible skin is needed for the cut-side check box to be enabled at all.
        mCoordinator->setSkinOpacity(1.0f);
        mServices->mPlaneManager = mPlanes;
        Store::setProperty(QRXProperty::kPlaneManager, mPlanes);
        mUI->mStateCoordinator = mCoordinator;
        // The undo manager is built over the same planes as the popup, so changes made with the
        // controls reach its history.
        mUndo = std::make_shared<cUndoManager>(mPlanes);
        Store::setProperty(QRXProperty::kUndoManager, mUndo);
        mServices->mUndoManager = mUndo;
        mUndo->startRecording();
        mPopup = cPlanesPopup::create();
    }
    void TearDown() override
    {
        // The popup goes while the managers are still published, so removing the properties cannot
        // disturb a live popup.
        mPopup.reset();
        for (QRXProperty id :
             {QRXProperty::kUndoManager, QRXProperty::kPlaneManager, QRXProperty::kPlanesClip})
            Store::removeProperty(id);
        mUndo.reset();
    }

    // The panel of the axial plane, the first one.
    Options& axial() const { return *mPopup->getPlaneOptions().front(); }
    // The manager counts the axial plane as axis 2 although its panel comes first in the popup, so
    // axial() and axialPlane() are two sides of the same plane.
    std::shared_ptr<cPlane> axialPlane() const { return mPlanes->getPlane(2); }
    int entries() const { return historyEntries(*mUndo); }

    std::shared_ptr<cPlaneManager> mPlanes = std::make_shared<cPlaneManager>();
    std::shared_ptr<cSceneCoordinator> mCoordinator = std::make_shared<cSceneCoordinator>();
    std::shared_ptr<cUndoManager> mUndo;
    cStateServicesScope mServices;
    cUIServicesScope mUI;
    std::shared_ptr<cPlanesPopup> mPopup;
};
} // namespace

TEST_F(PlanesPopupTest, ThePanelsFollowTheAxesInPopupOrder)
{
    ASSERT_EQ(mPopup->getPlaneOptions().size(), 3u);
    EXPECT_FALSE(axial().getShowCheckBox()->toggleState());
    EXPECT_FALSE(axial().getSolidRadioButton()->isEnabled());
    EXPECT_TRUE(mPopup->getAxesCheckBox()->toggleState());
    // Changed on the plane, not in the popup: the axial panel must follow and the next panel must
    // stay as it is.
    axialPlane()->setDrawState(kPlaneSliceImage);
    EXPECT_TRUE(axial().getShowCheckBox()->toggleState());
    EXPECT_FALSE(mPopup->getPlaneOptions()[1]->getShowCheckBox()->toggleState());
}

// Each case puts the plane in a start state, moves one control, and checks the plane, which
// controls are enabled, and the history. Unchecked, the cut side is the front; checked, it is the
// back. A plane that is shown or made solid again here cuts at the front, whereas the dock's first
// click on the axial plane cuts at the back.
TEST_F(PlanesPopupTest, ControlsSetTheDrawStateBeforeTheClipState)
{
    struct sCase
    {
        char const* mName;
        PlaneDrawState mStartDraw;
        PlaneClipState mStartClip;
        std::function<void(Options&)> mAction;
        PlaneDrawState mDraw;
        PlaneClipState mClip;
        // The radio buttons need a drawn plane; the cut side needs a slice image as well, so the
        // translucent case enables the first and not the second.
        bool mRadiosEnabled;
        bool mCutSideEnabled;
    };
    sCase const cases[] = {
        {"translucent", kPlaneSliceImage, kPlaneClipFront,
         [](Options& o) { o.getTranslucentRadioButton()->setToggleState(true); }, kPlaneTranslucent,
         kPlaneNoClip, true, false},
        {"solid again", kPlaneTranslucent, kPlaneNoClip,
         [](Options& o) { o.getSolidRadioButton()->setToggleState(true); }, kPlaneSliceImage, kPlaneClipFront,
         true, true},
        {"other side", kPlaneSliceImage, kPlaneClipFront,
         [](Options& o) { o.getCutSideCheckBox()->setToggleState(true); }, kPlaneSliceImage, kPlaneClipBack,
         true, true},
        {"hidden", kPlaneSliceImage, kPlaneClipBack,
         [](Options& o) { o.getShowCheckBox()->setToggleState(false); }, kPlaneNotDrawn, kPlaneNoClip, false,
         false},
        {"shown", kPlaneNotDrawn, kPlaneNoClip, [](Options& o) { o.getShowCheckBox()->setToggleState(true); },
         kPlaneSliceImage, kPlaneClipFront, true, true},
    };
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // The start state is written to the plane and the panel follows it, so a case does not
        // depend on how the one before it ended.
        axialPlane()->setDrawState(c.mStartDraw);
        axialPlane()->setClipState(c.mStartClip);
        // Recording starts anew after the start state is set, so the history holds only what the
        // control does.
        mUndo->startRecording();
        c.mAction(axial());
        EXPECT_EQ(axialPlane()->getDrawState(), c.mDraw);
        EXPECT_EQ(axialPlane()->getClipState(), c.mClip);
        EXPECT_EQ(axial().getSolidRadioButton()->isEnabled(), c.mRadiosEnabled);
        EXPECT_EQ(axial().getTranslucentRadioButton()->isEnabled(), c.mRadiosEnabled);
        EXPECT_EQ(axial().getCutSideCheckBox()->isEnabled(), c.mCutSideEnabled);
        // A control may change both the draw and the clip state, as when a solid plane cut at the
        // front becomes translucent and uncut, yet the user gets one undo step.
        EXPECT_EQ(entries(), 1);
        EXPECT_EQ(mUndo->getUndoTitle(), zopCore::cNativeLocalization::getString(759));
    }
}

TEST_F(PlanesPopupTest, UndoUpdatesThePanelWithoutWritingBack)
{
    axialPlane()->setDrawState(kPlaneSliceImage);
    axialPlane()->setClipState(kPlaneClipFront);
    // Keeps the two changes above out of the history, so the radio button's change is the only one
    // to undo.
    mUndo->startRecording();
    axial().getTranslucentRadioButton()->setToggleState(true);
    // One undo must bring back the draw state and the clip state together, since the radio button
    // changed both.
    mUndo->undo();
    EXPECT_EQ(axialPlane()->getDrawState(), kPlaneSliceImage);
    EXPECT_EQ(axialPlane()->getClipState(), kPlaneClipFront);
    EXPECT_TRUE(axial().getSolidRadioButton()->toggleState());
    EXPECT_FALSE(axial().getTranslucentRadioButton()->toggleState());
    // The radio buttons move as the panel follows the undo. If that were written back to the plane
    // as a user's change, there would be something to undo again.
    EXPECT_FALSE(mUndo->isUndoAvailable());
    EXPECT_TRUE(mUndo->isRedoAvailable());
}

// The cut side cuts the skin: it waits for the skin, and its tooltip says
// what it does or why it waits.
TEST_F(PlanesPopupTest, TheCutSideNeedsTheSkinAndReturnsWithIt)
{
    // Reads the tooltip anew at each call, because it changes with the skin and the draw state.
    auto const tip = [&] { return axial().getCutSideCheckBox()->getToolTip(); };
    axialPlane()->setDrawState(kPlaneSliceImage);
    axialPlane()->setClipState(kPlaneClipFront);
    EXPECT_TRUE(axial().getCutSideCheckBox()->isEnabled());
    EXPECT_EQ(tip(), zopCore::cNativeLocalization::getString(721));
    mCoordinator->setSkinOpacity(0.0f);
    EXPECT_FALSE(axial().getCutSideCheckBox()->isEnabled());
    EXPECT_EQ(tip(), zopCore::cNativeLocalization::getString(713));
    mCoordinator->setSkinOpacity(0.4f);
    EXPECT_TRUE(axial().getCutSideCheckBox()->isEnabled());
    // The skin is visible again here, so the check box is now disabled for another reason, the
    // translucent plane, and the tooltip differs from the one for a missing skin.
    axial().getTranslucentRadioButton()->setToggleState(true);
    EXPECT_FALSE(axial().getCutSideCheckBox()->isEnabled());
    EXPECT_EQ(tip(), zopCore::cNativeLocalization::getString(722));
}

TEST_F(PlanesPopupTest, TheSliderFollowsTheSkinUnlessTheUserDragsIt)
{
    auto const& slider = *mPopup->getSkinOpacitySlider();
    mCoordinator->setSkinOpacity(0.355f);
    EXPECT_FLOAT_EQ(slider.getValue(), 0.355f);
    zopCore::cString expected = zopCore::cNativeLocalization::getString(288);
    // The label shows whole percents with the fraction dropped: 0.355 is about 35.5 percent and
    // reads 35%.
    expected += ": 35%";
    EXPECT_EQ(mPopup->getSkinOpacityLabel()->text(), expected);
    // Tracking stands for the user holding the slider. The skin then changes to 0.8 on the scene,
    // but the slider keeps 0.355 so that it does not jump away from under the pointer.
    mPopup->getSkinOpacitySlider()->setTracking(true);
    mCoordinator->mScene->setSkinOpacity(0.8f);
    EXPECT_FLOAT_EQ(slider.getValue(), 0.355f);
    mPopup->getSkinOpacitySlider()->setTracking(false);
}
