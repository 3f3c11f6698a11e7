#include "app/views/ViewActions.h"
#include "app/views/cCrossSectionView.h"
#include "volumeapp/PinHit.h"
#include "volumeapp/PlaneHit.h"
#include "volumeapp/SceneObjectType.h"
#include "volumeapp/c3DScene.h"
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

void clearScale(zopUI::ManipulationEventArg& event)
{
    event.deltaScale = 1.0f;
    event.netScale = 1.0f;
}
} // namespace

cCrossSectionView::PinTapAction cCrossSectionView::pinTapAction(float distance, int32_t modifierKeys)
{
    if (modifierKeys == zopUI::kModifierControl)
        return kMoveSectionToPin;
    return distance <= kPinOnSectionDistance ? kToggleLabel : kMoveSliceToPin;
}

void cCrossSectionView::onHitTest(zopUI::HitTestEventArg const& event)
{
    mLastInputFromMouse = event.sourceType == zopUI::kSourceMouse;
    if (isToolActive() != mToolActive)
    {
        mToolActive = isToolActive();
        toolActiveChanged.fire(mToolActive);
        updateCursor();
    }
    hitTestAt(event.location);
    if (mLastInputFromMouse)
        updateHover(event.location, false, true);
}

void cCrossSectionView::onTapBehavior(zopUI::TapBehaviorRequestArg& request)
{
    request.behavior |= zopUI::kEnableLongPress;
    if (!isToolActive())
        request.behavior |= zopUI::kWaitForDoubleTap;
}

void cCrossSectionView::onDragNotification(zopUI::DragNotificationEventArg&)
{
    updateCursor();
}

void cCrossSectionView::onFingerCountChanged(zopUI::FingerCountChangedEventArg& event)
{
    int32_t const mode = mScene->getDragMode();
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
    if (mCurrentTool == kToolPins)
    {
        int const handled = mScene->handlePinPointer(original);
        if (handled == 1)
            return;
        if (handled == 2)
        {
            updateHover(original.location, !mLastInputFromMouse, true);
            return;
        }
    }
    zopUI::ManipulationEventArg event = original;
    bool hoverAfter = false;
    if (event.fingerCount >= 2)
    {
        clearRotation(event);
        if (event.fingerCount != 2)
            clearScale(event);
        mScene->setDragMode(zopVolumeApp::kDragNone);
    }
    else if ((event.mouseButtonType == zopUI::kButtonLeft && event.modifierKeys == zopUI::kModifierControl) ||
             event.isHover())
    {
        clearRotation(event);
        clearScale(event);
        mScene->setDragMode(zopVolumeApp::kDragNone);
    }
    else
    {
        bool const unchanged = event.fingerCount == 0 || mHoldActive ||
                               (mScene->getDragMode() == zopVolumeApp::kDragHandle && event.fingerCount == 1);
        if (!unchanged)
        {
            clearRotation(event);
            mScene->setDragMode(zopVolumeApp::kDragNone);
        }
        hoverAfter = mHoldActive;
    }
    if (hoverAfter)
        updateHover(event.location, true, true);
    manipulateSection(event);
}

// The section follows the record: the wheel moves the slice, a drag moves the
// section in its plane or the axis line under the pointer. A hold only hovers.
void cCrossSectionView::manipulateSection(zopUI::ManipulationEventArg const& event)
{
    if (mHoldActive)
        return;
    if (event.isHover())
    {
        mScene->moveSlice(event.deltaTranslation.y, false);
        return;
    }
    if (event.state == zopUI::kManipulationBegan && event.fingerCount <= 1)
        mScene->updateActionState(pointOf(event.location), true);
    mScene->manipulate(event.deltaTranslation, event.deltaRotateAngle, event.deltaScale, false);
    if (event.state == zopUI::kManipulationEnded)
        mScene->resetActionState();
    repaint();
}

void cCrossSectionView::onTouch(zopUI::TouchEventArg const& event)
{
    hitTestAt(event.location);
    mLastInputFromMouse = event.sourceType == zopUI::kSourceMouse;
    bool const wasHolding = mHoldActive;
    mHoldActive = false;
    bool const tap = event.action == zopUI::kTouchTapped || event.action == zopUI::kTouchNoTapped;
    if (tap)
    {
        if (getPinManager() && getPinManager()->isPlacingPin())
            return;
        if (isOverOwnPin())
            tapPin(event);
        else if (mCurrentTool == kToolPins && mCurrentHit->getType() == zopVolumeApp::kSceneObjectPlane &&
                 event.mouseButtonType == zopUI::kButtonLeft)
            placePin();
    }
    if ((event.action == zopUI::kTouchTapped || (event.action == zopUI::kTouchNoTapped && wasHolding)) &&
        isToolActive())
        applyTool(event);
    if (event.action == zopUI::kTouchHeld && event.sourceType == zopUI::kSourceGesture &&
        mScene->getDragMode() == zopVolumeApp::kDragNone)
    {
        mHoldActive = true;
        if (mCurrentTool == kToolPins && getPinManager() &&
            zopVolumeApp::c3DScene::getHitObjectId(mCurrentHit) != 0)
            getPinManager()->startPinPlacement(zopVolumeApp::kPinSetTypeUser3D, mScene);
    }
    if (event.action == zopUI::kTouchReleased)
        mScene->resetActionState();
}

void cCrossSectionView::tapPin(zopUI::TouchEventArg const& event)
{
    auto const pin = zopVolumeApp::cPinManager::getPinFromHit(mCurrentHit);
    auto const dataset = mScene->getDataset();
    if (!pin || !dataset)
        return;
    if (mCurrentTool == kToolPins && mCurrentHit->getIndex() == 3)
    {
        getPinManager()->editPin(pin, mScene, mCurrentHit);
        return;
    }
    if (event.action != zopUI::kTouchTapped)
        return;
    uint32_t const axis = uint32_t(mScene->getAxis());
    float const distance = std::fabs(mScene->getPinPlaneDistance(pin, axis, true));
    switch (pinTapAction(distance, event.modifierKeys))
    {
    case kToggleLabel:
        pin->setTextVisible(!pin->isTextVisible());
        break;
    case kMoveSectionToPin:
    {
        auto transform = dataset->getCrossSectionTransform();
        transform.setTranslation(pin->getPosition());
        dataset->setCrossSectionTransform(transform);
        break;
    }
    case kMoveSliceToPin:
        mScene->moveSlice(-mScene->getPinPlaneDistance(pin, axis, true), true);
        break;
    }
}

// A user pin where the slice was tapped, through the pin manager's placement.
void cCrossSectionView::placePin()
{
    if (!getPinManager() || zopVolumeApp::c3DScene::getHitObjectId(mCurrentHit) == 0)
        return;
    getPinManager()->startPinPlacement(zopVolumeApp::kPinSetTypeUser3D, mScene);
    getPinManager()->endPinInteraction(true, false);
}

void cCrossSectionView::applyTool(zopUI::TouchEventArg const& event)
{
    updateHover(event.location, !mLastInputFromMouse, true);
    int const id = getHoveredStructure();
    auto const dataset = mScene->getDataset();
    if (mCurrentTool == kToolHighlight)
        toggleHighlight(dataset.get(), id);
    else if (mCurrentTool == kToolDissect)
        toggleObjectState(dataset.get(), id, kObjectVisible);
    if (!mLastInputFromMouse)
        mToolActive = false;
    updateCursor();
}

} // namespace Quoravex
