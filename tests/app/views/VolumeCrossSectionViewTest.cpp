/*
 * Drives a cross-section view with hand-made manipulation and drag records and reads the outcome
 * from the dataset, the view's events and its scene. The dataset holds the view width and the
 * section transform, so zooming shows as a changed width and stepping as a changed z translation.
 * The fixture joins a new view and dataset for each test and counts the began and ended events.
 * Dragging and cursors depend on the scene's action state, which the tests set with
 * fireActionState or updateActionState before they look at the view.
 */
#include "app/datasets/cQuoravexDataset.h"
#include "io/cPath.h"
#include "ui/cMouseCursorType.h"
#include "volumeui/cCrossSectionView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using zopVolumeApp::cCrossSectionView;

namespace
{
constexpr uint32_t kAxial = 2;
constexpr float kStartWidth = 100.0f;

// Exposes the suppression a derived view sets while it handles a touch.
class cSuppressingView : public cCrossSectionView
{
public:
    cSuppressingView() : cCrossSectionView(kAxial, 0, nullptr, {}) {}
    using cCrossSectionView::setManipulationSuppressed;
};

// The defaults describe a wheel record: no button, no finger and no modifier. The delta is
// vertical only.
zopUI::ManipulationEventArg manipulation(int32_t state, float deltaY, bool pressed = false,
                                         uint8_t fingers = 0, int32_t modifiers = 0)
{
    zopUI::ManipulationEventArg event;
    event.state = state;
    event.deltaTranslation = {0.0f, deltaY};
    event.mouseButtonType = pressed ? zopUI::kButtonLeft : zopUI::kButtonNone;
    event.fingerCount = fingers;
    event.modifierKeys = modifiers;
    return event;
}

class VolumeCrossSectionViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The width lives in the dataset, not in the view, so it is set and read there.
        mDataset->setViewWidth(kStartWidth);
        // The odd width shows how the centre is rounded: 801 / 2 gives 400, the x that the
        // rotation test expects.
        mView->setBounds({0, 0, 801, 600});
        mView->setDataset(mDataset);
        mView->mManipulationBeganEvent.connect(this, [this] { ++mBegan; });
        mView->mManipulationEndedEvent.connect(this, [this] { ++mEnded; });
    }
    // Detaches the dataset while the view and the fixture's counters still exist.
    void TearDown() override { mView->setDataset(nullptr); }

    zopMath::Vector3<float> sectionTranslation() const
    {
        return mDataset->getCrossSectionTransform().getTranslation();
    }

    // An identifier and a version are enough here: the view width and the section transform work
    // without any volume, and the folder need not exist.
    std::shared_ptr<Quoravex::cQuoravexDataset> mDataset = std::make_shared<Quoravex::cQuoravexDataset>(
        json11::Json::object{{"identifier", "qrm-test"}, {"datasetVersion", "1.0"}},
        zopIO::cPath("/nonexistent"));
    std::shared_ptr<cSuppressingView> mView = std::make_shared<cSuppressingView>();
    int mBegan = 0;
    int mEnded = 0;
};
} // namespace

// A delta away from the user (negative on this desktop) zooms in, towards the
// user out, by 1.2 for a notch's delta of 1 and beyond, by a part of the step
// for less.
TEST_F(VolumeCrossSectionViewTest, ScrollZoomsByStepsAndStepsWithOption)
{
    struct sCase
    {
        // mSteps tells whether the section must move along z, and mExpectedWidth is the width
        // after one changed record.
        float mDeltaY;
        int32_t mModifiers;
        float mExpectedWidth;
        bool mSteps;
    };
    // The factor is 1.2 to the power of the delta, which is limited to 1 either way. From 100, a
    // delta of 3 gives 120, -3 gives 83.33 and 0.5 gives 109.54. With the option modifier the
    // width stays at 100 and the section moves instead.
    for (sCase const& c :
         {sCase{3.0f, 0, kStartWidth * 1.2f, false}, sCase{-3.0f, 0, kStartWidth / 1.2f, false},
          sCase{0.5f, 0, kStartWidth * std::sqrt(1.2f), false}, sCase{0.0f, 0, kStartWidth, false},
          sCase{3.0f, cCrossSectionView::kOptionModifier, kStartWidth, true}})
    {
        SCOPED_TRACE(c.mDeltaY);
        // The cases share one view, so the width starts again at 100 each time. The section is not
        // put back, which is why its position is read anew before each record.
        mDataset->setViewWidth(kStartWidth);
        auto const before = sectionTranslation();
        mView->onManipulation(manipulation(zopUI::kManipulationChanged, c.mDeltaY, false, 0, c.mModifiers));
        EXPECT_NEAR(mDataset->getViewWidth(), c.mExpectedWidth, 1e-3f);
        EXPECT_EQ(sectionTranslation().z != before.z, c.mSteps);
    }
}

// A notch of the wheel arrives as a began, a changed and an ended record with
// the same delta: it is one step, and the notches back undo the notches on.
TEST_F(VolumeCrossSectionViewTest, ANotchIsOneStepAndTheNotchesBackReturn)
{
    // Sends the full triple for each notch. If more than one of the three records zoomed, a single
    // notch would change the width by more than 1.2.
    auto const notches = [this](int count, float delta)
    {
        for (int i = 0; i < count; ++i)
            for (int32_t state :
                 {zopUI::kManipulationBegan, zopUI::kManipulationChanged, zopUI::kManipulationEnded})
                mView->onManipulation(manipulation(state, delta));
    };
    notches(1, -1.0f);
    EXPECT_NEAR(mDataset->getViewWidth(), kStartWidth / 1.2f, 1e-3f);
    // Five notches in reach 100 / 1.2^5, about 40.19, and five out multiply it back to 100.
    notches(4, -1.0f);
    notches(5, 1.0f);
    EXPECT_NEAR(mDataset->getViewWidth(), kStartWidth, 1e-3f);
}

TEST_F(VolumeCrossSectionViewTest, PhasesFireBeganAndEndedEvenWhenNothingMoves)
{
    // A began record carries a delta but must not zoom with it. It only fires the event.
    mView->onManipulation(manipulation(zopUI::kManipulationBegan, 3.0f));
    EXPECT_FLOAT_EQ(mDataset->getViewWidth(), kStartWidth);
    EXPECT_EQ(mBegan, 1);

    // Suppression stops the movement and not the events. Began has then fired twice and ended
    // once, because the first gesture got no ended record.
    mView->setManipulationSuppressed(true);
    auto const before = sectionTranslation();
    mView->onManipulation(manipulation(zopUI::kManipulationBegan, 5.0f, true, 1));
    mView->onManipulation(manipulation(zopUI::kManipulationEnded, 5.0f, true, 1));
    EXPECT_EQ(sectionTranslation(), before);
    EXPECT_EQ(mBegan, 2);
    EXPECT_EQ(mEnded, 1);
}

TEST_F(VolumeCrossSectionViewTest, OneFingerStepsUnlessAnAxisLineIsDragged)
{
    auto before = sectionTranslation();
    mView->onManipulation(manipulation(zopUI::kManipulationChanged, 4.0f, false, 1));
    EXPECT_NE(sectionTranslation().z, before.z); // along the normal

    // Puts the scene into the state of a dragged axis line. The same one-finger record then leaves
    // z alone, so the position is read again after the first step.
    mView->getCrossSectionScene()->fireActionState(zopVolumeApp::kActionAxisBegins);
    before = sectionTranslation();
    mView->onManipulation(manipulation(zopUI::kManipulationChanged, 4.0f, false, 1));
    EXPECT_EQ(sectionTranslation().z, before.z); // in the plane instead
}

TEST_F(VolumeCrossSectionViewTest, APanOrRotateDragTurnsAboutTheCentre)
{
    zopUI::DragNotificationEventArg drag;
    drag.location = {20, 20};
    // The rotation is expected only where no axis line is hit, so the point near the corner must
    // first prove to be free or over the edge.
    int32_t const state = mView->getCrossSectionScene()->updateActionState({20.0f, 20.0f}, false);
    ASSERT_TRUE(state == zopVolumeApp::kActionFree || state == zopVolumeApp::kActionOverEdge) << state;
    // The handler answers in the record itself, by filling in the target action and the origin of
    // the rotation.
    mView->onDragNotification(drag);
    EXPECT_EQ(drag.targetAction, zopUI::kDragRotate);
    EXPECT_EQ(drag.rotateOrigin, (zopMath::Point2<int>{400, 300}));
}

// Over a line the cursor tells what a drag there does: turn at a handle, move
// across the line along its body.
TEST_F(VolumeCrossSectionViewTest, CursorFollowsTheActionState)
{
    // A result of 0 means that the named cursor is not available, and the view then shows the
    // arrow.
    int const rotate = zopUI::cMouseCursorType::fromName(cCrossSectionView::kRotateCursorName);
    int const rotateShown = rotate != 0 ? rotate : int(zopUI::kCursorArrow);
    using zopVolumeApp::kDragHandle;
    using zopVolumeApp::kDragLine;
    using zopVolumeApp::kDragNone;
    struct sCase
    {
        zopVolumeApp::CrossSectionActionState mState;
        int32_t mPart;
        // Matters only on a line's body: an upright line gets the east-west arrows and a flat one
        // the north-south arrows. A handle gives the rotation cursor either way.
        bool mUpright;
        int mCursor;
    };
    for (sCase const& c :
         {sCase{zopVolumeApp::kActionFree, kDragNone, true, zopUI::kCursorOpenHand},
          sCase{zopVolumeApp::kActionEdgeRotationBegins, kDragNone, true, rotateShown},
          sCase{zopVolumeApp::kActionOverEdge, kDragNone, true, rotateShown},
          sCase{zopVolumeApp::kActionFreeBegins, kDragNone, true, zopUI::kCursorClosedHand},
          sCase{zopVolumeApp::kActionOverAxis, kDragHandle, true, rotateShown},
          sCase{zopVolumeApp::kActionAxisBegins, kDragHandle, false, rotateShown},
          sCase{zopVolumeApp::kActionOverAxis, kDragLine, true, zopUI::kCursorArrowEastWest},
          sCase{zopVolumeApp::kActionAxisBegins, kDragLine, false, zopUI::kCursorArrowNorthSouth},
          sCase{zopVolumeApp::kActionOverAxis, kDragNone, true, zopUI::kCursorArrow}})
    {
        EXPECT_EQ(cCrossSectionView::cursorOf(c.mState, c.mPart, c.mUpright), c.mCursor)
            << c.mState << " " << c.mPart;
        // fireActionState passes a state and no part, so only the cases without a part can also be
        // checked through the view's own cursor.
        if (c.mPart == kDragNone)
        {
            mView->getCrossSectionScene()->fireActionState(c.mState);
            EXPECT_EQ(mView->getMouseCursor(), c.mCursor) << c.mState;
        }
    }
}

TEST_F(VolumeCrossSectionViewTest, AHiddenViewTakesItsSizeWithoutCuttingSlices)
{
    // Switched off before the resize, so that the last check shows that taking a new size does not
    // switch the generators on again.
    mView->getCrossSectionScene()->setGeneratorsEnabled(false);
    mView->setBounds({0, 0, 320, 240});
    mView->updateViewSize();
    EXPECT_EQ(mView->getCrossSectionScene()->getViewportSize(), (std::pair<uint32_t, uint32_t>{320, 240}));
    EXPECT_FALSE(mView->getCrossSectionScene()->areGeneratorsEnabled());
}
