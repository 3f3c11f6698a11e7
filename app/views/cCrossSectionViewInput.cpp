/*
 * Turns pointer input on a section view into tool actions, pin actions and section movement. Hit
 * tests and touches refresh mCurrentHit before the pin and tool code reads it, while a
 * manipulation looks again only if the hit is not valid. onTouch sets mHoldActive, and
 * onManipulation then keeps the section still and updates the hovered structure instead.
 * Manipulations that no pin takes are filtered on a copy before the axis view receives them.
 */
#include "app/views/ViewActions.h"
#include "app/views/cCrossSectionView.h"
#include "volumeapp/PinHit.h"
#include "volumeapp/PlaneHit.h"
#include "volumeapp/SceneObjectType.h"
#include "volumeapp/c3DScene.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <cmath>

namespace Quoravex
{
namespace
{
constexpr float kPinOnSectionDistance = 1.0f;

void clearRotation(zopUI::ManipulationEventArg& event)
{
    event.deltaRotateAngle = 0;
    event.netRotateAngle = 0;
}

// Scale is a factor, so its neutral value is 1, where a rotation angle's is 0.
void clearScale(zopUI::ManipulationEventArg& event)
{
    event.deltaScale = 1.0f;
    event.netScale = 1.0f;
}
} // namespace

// Control must be the only modifier, since the test is for equality and not for a bit. The
// distance has to be unsigned, because a negative one would count as on the section. Without
// Control, 0.4 and 1.0 toggle the label and 1.5 moves the slice.
cCrossSectionView::PinTapAction cCrossSectionView::pinTapAction(float distance, int32_t modifierKeys)
{
    if (modifierKeys == zopUI::kModifierControl)
        return kMoveSectionToPin;
    return distance <= kPinOnSectionDistance ? kToggleLabel : kMoveSliceToPin;
}

void cCrossSectionView::onHitTest(zopUI::HitTestEventArg const& event)
{
    mLastInputFromMouse = event.sourceType == zopUI::kSourceMouse;
    // mToolActive holds the state last announced, so listeners hear of changes and not of each hit
    // test.
    if (isToolActive() != mToolActive)
    {
        mToolActive = isToolActive();
        toolActiveChanged.fire(mToolActive);
        updateCursor();
    }
    hitTestAt(event.location);
    if (mLastInputFromMouse)
        updateHover(event.location, false, true);
    Base::onHitTest(event);
}

void cCrossSectionView::onTapBehavior(zopUI::TapBehaviorRequestArg& request)
{
    request.behavior |= zopUI::kEnableLongPress;
    // onTouch ignores double taps while a tool is active, so a tool's tap need not wait for a
    // possible second one.
    if (!isToolActive())
        request.behavior |= zopUI::kWaitForDoubleTap;
}

void cCrossSectionView::onDragNotification(zopUI::DragNotificationEventArg& event)
{
    Base::onDragNotification(event);
    updateCursor();
}

void cCrossSectionView::onFingerCountChanged(zopUI::FingerCountChangedEventArg& event)
{
    int32_t const mode = scene().getDragMode();
    // A handle or line drag stays a one-finger gesture even when more fingers land. Otherwise the
    // minimum follows the count upwards: 1 to 2 sets two, 2 to 3 sets three, but 3 back to 2 sets
    // nothing.
    if (mode == zopVolumeApp::kDragHandle || mode == zopVolumeApp::kDragLine)
        event.setRequiredFingerCount(1);
    else if (event.fingerCount >= 3)
        event.setMinimumFingerCount(3);
    else if (event.fingerCount == 2 && event.previousFingerCount <= 1)
        event.setMinimumFingerCount(2);
    if (event.fingerCount >= 2)
        setHovered(0);
}

void cCrossSectionView::onManipulation(zopUI::ManipulationEventArg const& original)
{
    mLastInputFromMouse = original.sourceType == zopUI::kSourceMouse;
    if (!mCurrentHit->isValid())
        hitTestAt(original.location);
    // 0 means that no pin took the pointer; 2 means that one did and the hover must be refreshed
    // as well.
    int const pinHandled = mCurrentTool == kToolPins ? scene().handlePinPointer(original) : 0;
    // Comes before both calls of the axis view below, so that each runs with the suppression state
    // of this very event.
    suppressSectionMoves(original, pinHandled != 0);
    if (pinHandled != 0)
    {
        if (pinHandled == 2)
            updateHover(original.location, !mLastInputFromMouse, true);
        Base::onManipulation(original);
        return;
    }
    zopUI::ManipulationEventArg event = original;
    if (event.fingerCount >= 2)
    {
        clearRotation(event);
        // Exactly two fingers may zoom: a deltaScale of 1.1 survives with two fingers and becomes
        // 1 with three.
        if (event.fingerCount != 2)
            clearScale(event);
        scene().setDragMode(zopVolumeApp::kDragNone);
    }
    else if ((event.mouseButtonType == zopUI::kButtonLeft && event.modifierKeys == zopUI::kModifierControl) ||
             event.isHover())
    {
        clearRotation(event);
        clearScale(event);
        scene().setDragMode(zopVolumeApp::kDragNone);
    }
    else
    {
        // Rotation survives for a one-finger handle drag, during a hold, and when no finger is
        // counted. In the remaining cases it is cleared and the drag mode reset.
        bool const unchanged = event.fingerCount == 0 || mHoldActive ||
                               (scene().getDragMode() == zopVolumeApp::kDragHandle && event.fingerCount == 1);
        if (!unchanged)
        {
            clearRotation(event);
            scene().setDragMode(zopVolumeApp::kDragNone);
        }
        if (mHoldActive)
            updateHover(event.location, true, true);
    }
    Base::onManipulation(event);
    repaint();
}

// A manipulation that a pin took (from its start or later) and one after a
// long press move nothing until the next one begins.
void cCrossSectionView::suppressSectionMoves(zopUI::ManipulationEventArg const& event, bool pinTakesIt)
{
    if (event.state == zopUI::kManipulationBegan)
        mPinManipulation = false;
    // Latches until the next kManipulationBegan: if a pin takes the second event and not the
    // third, the third is still suppressed. Otherwise the section would jump into motion halfway
    // through a pin drag.
    mPinManipulation = mPinManipulation || pinTakesIt;
    setManipulationSuppressed(mHoldActive || mPinManipulation);
}

void cCrossSectionView::onTouch(zopUI::TouchEventArg const& event)
{
    hitTestAt(event.location);
    mLastInputFromMouse = event.sourceType == zopUI::kSourceMouse;
    // Remembered before the flag is cleared, because the tool test below must know whether this
    // touch ends a hold. Every touch event ends the hold unless it is itself a new one.
    bool const wasHolding = mHoldActive;
    mHoldActive = false;
    bool const tap = event.action == zopUI::kTouchTapped || event.action == zopUI::kTouchNoTapped;
    if (tap)
    {
        // While a pin is being placed, taps belong to the placement and reach neither pins nor
        // tools.
        if (getPinManager() && getPinManager()->isPlacingPin())
            return;
        if (isOverOwnPin())
            tapPin(event);
        else if (mCurrentTool == kToolPins && mCurrentHit->getType() == zopVolumeApp::kSceneObjectPlane &&
                 event.mouseButtonType == zopUI::kButtonLeft)
            placePin();
    }
    // kTouchNoTapped applies the tool only after a hold, so other touches that end without a tap
    // change nothing.
    if ((event.action == zopUI::kTouchTapped || (event.action == zopUI::kTouchNoTapped && wasHolding)) &&
        isToolActive())
        applyTool(event);
    if (event.action == zopUI::kTouchDoubleTapped && !isToolActive())
        mDoubleTappedEvent.fire();
    if (event.action == zopUI::kTouchHeld && event.sourceType == zopUI::kSourceGesture &&
        scene().getDragMode() == zopVolumeApp::kDragNone)
    {
        mHoldActive = true;
        // The placement stays open after this call, unlike in placePin, which starts and ends it
        // at once.
        if (mCurrentTool == kToolPins && getPinManager() &&
            zopVolumeApp::c3DScene::getHitObjectId(mCurrentHit) != 0)
            getPinManager()->startPinPlacement(zopVolumeApp::kPinSetTypeUser3D, getCrossSectionScene());
    }
    if (event.action == zopUI::kTouchReleased)
        scene().resetActionState();
}

void cCrossSectionView::tapPin(zopUI::TouchEventArg const& event)
{
    auto const pin = zopVolumeApp::cPinManager::getPinFromHit(mCurrentHit);
    auto const dataset = scene().getDataset();
    if (!pin || !dataset)
        return;
    // Tested before the action check below, so the edit icon also answers to kTouchNoTapped.
    if (mCurrentTool == kToolPins && mCurrentHit->getIndex() == zopVolumeApp::kPinHitEditIcon)
    {
        getPinManager()->editPin(pin, getCrossSectionScene(), mCurrentHit);
        return;
    }
    if (event.action != zopUI::kTouchTapped)
        return;
    uint32_t const axis = uint32_t(scene().getAxis());
    // The size of the distance chooses the action; the signed value is needed again for the move.
    // At -0.5 the label toggles, at -4 the slice moves by +4 onto the pin.
    float const distance = std::fabs(scene().getPinPlaneDistance(pin, axis, true));
    switch (pinTapAction(distance, event.modifierKeys))
    {
    case kToggleLabel:
        pin->setTextVisible(!pin->isTextVisible());
        // A finger leaves no pointer over the pin to take its highlight away.
        if (event.sourceType == zopUI::kSourceGesture)
            if (auto const pinSet = getPinManager()->findPinSet(pin))
                pinSet->setPinHighlight(pin, 0);
        break;
    case kMoveSectionToPin:
    {
        auto transform = dataset->getCrossSectionTransform();
        // Replaces only the translation in the dataset's transform, so the section passes through
        // the pin.
        transform.setTranslation(pin->getPosition());
        dataset->setCrossSectionTransform(transform);
        break;
    }
    case kMoveSliceToPin:
        scene().moveSlice(-scene().getPinPlaneDistance(pin, axis, true), true);
        break;
    }
}

// A user pin where the slice was tapped, through the pin manager's placement.
void cCrossSectionView::placePin()
{
    if (!getPinManager() || zopVolumeApp::c3DScene::getHitObjectId(mCurrentHit) == 0)
        return;
    getPinManager()->startPinPlacement(zopVolumeApp::kPinSetTypeUser3D, getCrossSectionScene());
    getPinManager()->endPinInteraction(true, false);
}

void cCrossSectionView::applyTool(zopUI::TouchEventArg const& event)
{
    // Must precede getHoveredStructure, which would otherwise still give the structure of an
    // earlier position.
    updateHover(event.location, !mLastInputFromMouse, true);
    int const id = getHoveredStructure();
    auto const dataset = scene().getDataset();
    if (mCurrentTool == kToolHighlight)
        toggleHighlight(dataset.get(), id, false);
    else if (mCurrentTool == kToolDissect)
        toggleObjectState(dataset.get(), id, kObjectVisible);
    // Without a mouse the announced state falls back to inactive, so the next hit test with an
    // active tool fires toolActiveChanged again.
    if (!mLastInputFromMouse)
        mToolActive = false;
    updateCursor();
}

} // namespace Quoravex
