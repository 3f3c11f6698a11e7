/*
 * Turns pointer, touch and gesture events into hover feedback, tool actions, pin edits and camera
 * moves. hitTestAt stores what lies under the pointer in mCurrentHit, and the tap, drag and pin
 * code reads it, so a hit test has to come first: onTouch runs one for each event, onManipulation
 * only when no hit exists yet. A manipulation record is offered to the pins, then to the overlay
 * panels, and only then to the camera. The hovered structure is kept by mBinder, and updateCursor
 * derives the cursor from tool, drag mode and pin state.
 */
#include "app/uimanager/cUIManager.h"
#include "app/uimanager/cUIServices.h"
#include "app/views/ViewActions.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cQRX3DScene.h"
#include "app/views/cViewPropertyBinder.h"
#include "graphics/cRenderer.h"
#include "ui/cMouseCursorType.h"
#include "utilities/cTimer.h"
#include "volumeapp/PinHit.h"
#include "volumeapp/SceneObjectType.h"
#include "volumeapp/cCombinedPinSets.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <algorithm>
#include <limits>

namespace Quoravex
{
namespace
{
bool actsOnObjects(ToolType tool)
{
    return tool == kToolHighlight || tool == kToolDissect || tool == kToolPins;
}

bool isModelOrPlane(std::shared_ptr<zopGraphics::NodeHit> const& hit)
{
    return hit && hit->isValid() &&
           (hit->getType() == zopVolumeApp::kSceneObjectModel ||
            hit->getType() == zopVolumeApp::kSceneObjectPlane);
}
} // namespace

void cModelSceneView::setToolManager(std::shared_ptr<cToolManager> const& tools)
{
    mBinder->setToolManager(tools);
}

void cModelSceneView::setCurrentTool(ToolType tool)
{
    mCurrentTool = tool;
    bool const acting = actsOnObjects(tool);
    // The hover is picked afresh only when the last input came from the mouse; otherwise it is
    // cleared, as a finger leaves no pointer to test at. Both branches pass false for the repaint
    // because one repaint follows for either.
    if (acting && mLastInputFromMouse)
        updateHover(getMousePosition(), false, false);
    else
        setHoveredStructure(0, false, false);
    repaint();
    updateCursor();
    toolActiveChanged.fire(acting);
}

bool cModelSceneView::isToolActive() const
{
    return isMouseOver() && actsOnObjects(mCurrentTool);
}

// Gives 0 for a null or invalid hit. A valid hit may yield 0 too, which placePin checks for.
int cModelSceneView::hitStructure(std::shared_ptr<zopGraphics::NodeHit> const& hit)
{
    return hit && hit->isValid() ? zopVolumeApp::c3DScene::getHitObjectId(hit) : 0;
}

void cModelSceneView::hitTestAt(zopMath::Point2<int> location)
{
    Bounds const bounds = getBounds();
    // Without a renderer or with an empty view nothing can be picked. An empty hit is stored
    // rather than a null pointer, because routePin and tapActions dereference mCurrentHit without
    // a null check.
    if (!getRenderer() || bounds.width <= 0 || bounds.height <= 0)
    {
        mCurrentHit = std::make_shared<zopGraphics::NodeHit>(nullptr);
        return;
    }
    Vec3 rayStart;
    Vec3 rayEnd;
    mCurrentHit =
        mScene->pick(*getRenderer(), *getCamera(), location, {bounds.width, bounds.height}, rayStart, rayEnd);
    // An overlay panel nearer than the hit hides what lies behind it.
    float distance = mCurrentHit->isValid() ? (mCurrentHit->getLocation() - rayStart).length()
                                            : std::numeric_limits<float>::max();
    Vec3 direction = rayEnd - rayStart;
    direction.normalize();
    // When nothing was hit, distance is the largest float, so a panel at any distance counts as
    // nearer.
    if (mOverlayViewManager.rayHitTest(rayStart, direction, distance))
        mCurrentHit = std::make_shared<zopGraphics::NodeHit>(nullptr);
    bool const primary = getFingerCount() == 1 || getPressedButton() == zopUI::kButtonLeft;
    // Pins are told of the hit only after the panel test, so a pin behind a panel is not treated
    // as hovered.
    mScene->updatePinHover(mCurrentHit, primary);
    if (getPinManager())
        getPinManager()->updateInteractivePin(mPinSetTypes, mScene, getCamera(), mScene->getBodySpace(),
                                              mCurrentHit);
}

void cModelSceneView::updateHover(zopMath::Point2<int> location, bool startTimer, bool repaintView)
{
    hitTestAt(location);
    setHoveredStructure(hitStructure(mCurrentHit), startTimer, repaintView);
}

void cModelSceneView::setHoveredStructure(int id, bool startTimer, bool repaintView)
{
    mBinder->setHovered(id);
    if (repaintView)
        repaint();
    // The timer is stopped in every case, so a countdown begun for an earlier structure cannot end
    // the hover of the new one. The callers of updateHover ask for a restart only for gesture
    // input.
    mHoverResetTimer->stop();
    if (startTimer)
        mHoverResetTimer->start();
}

int cModelSceneView::getHoveredStructure() const
{
    return mBinder->getHovered();
}

// The cursor of the tools that act on the structure under the pointer.
int cModelSceneView::cursorForTool() const
{
    return toolCursorOver(getHoveredStructure());
}

void cModelSceneView::updateCursor()
{
    if (!isMouseOver())
        return;
    bool const pins = mCurrentTool == kToolPins;
    // 0 stands for no matching case and leaves the cursor as it is.
    int cursor = 0;
    // The first matching case wins, so the order matters: a running rotation outranks pins, pins
    // outrank the tool's own cursor, and the navigation cursors come last. The pins tool gives way
    // to them while mNavigationTool is set, that is, during the camera drag call in
    // onManipulation.
    if (mDragMode == kDragModeRotating)
        cursor = zopUI::kCursorArrowEastWest;
    else if ((getPinManager() && getPinManager()->isPlacingPin()) || isOverOwnPin())
        cursor = zopUI::kCursorArrow;
    else if (isToolActive() && (!pins || mNavigationTool == 0))
    {
        bool const pinBusy =
            getPinManager() && pins &&
            (getPinManager()->getSelectedPin() ||
             (getPinManager()->getDraggedPin() && !getPinManager()->isInteractivePinActive()));
        cursor = pinBusy ? int(zopUI::kCursorArrow) : cursorForTool();
    }
    else if ((mCurrentTool == kToolMove && !mRightButtonDown) ||
             (mCurrentTool == kToolRotate && mRightButtonDown) || mNavigationTool == kToolMove)
        cursor = mDragMode == kDragModePanning ? zopUI::kCursorClosedHand : zopUI::kCursorOpenHand;
    else if ((mCurrentTool == kToolRotate && !mRightButtonDown) ||
             (mCurrentTool == kToolMove && mRightButtonDown))
        cursor = zopUI::kCursorArrowEastWest;
    if (cursor != 0)
        setMouseCursor(cursor);
}

void cModelSceneView::onHitTest(zopUI::HitTestEventArg const& event)
{
    if (isToolActive())
        toolActiveChanged.fire(true);
    bool const gesture = event.sourceType == zopUI::kSourceGesture;
    // The move and rotate tools highlight nothing, but still need a current hit for the cursor
    // over pins and for the centre of rotation.
    if (mCurrentTool == kToolMove || mCurrentTool == kToolRotate)
    {
        if (event.pointerPresent)
        {
            hitTestAt(event.location);
            updateCursor();
        }
        return;
    }
    // Of the tools that act on objects, only the pins tool follows a finger here; highlight and
    // dissect update their hover for gestures in tapActions.
    if (!actsOnObjects(mCurrentTool) || (gesture && mCurrentTool != kToolPins))
        return;
    if (event.pointerPresent)
        updateHover(event.location, gesture, true);
    else
        setHoveredStructure(0, gesture, true);
}

void cModelSceneView::onTapBehavior(zopUI::TapBehaviorRequestArg& request)
{
    request.behavior |= zopUI::kEnableLongPress;
    // An active tool acts on the first tap. Without one, a single tap waits, as a double tap is
    // handed to the base view in onTouch.
    if (!isToolActive())
        request.behavior |= zopUI::kWaitForDoubleTap;
}

void cModelSceneView::onDragNotification(zopUI::DragNotificationEventArg&)
{
    updateCursor();
}

void cModelSceneView::onFingerCountChanged(zopUI::FingerCountChangedEventArg& event)
{
    // Applies only to the first finger going down; lifting one of two fingers also leaves one, but
    // comes from a count of 2.
    if (event.previousFingerCount == 0 && event.fingerCount == 1)
        event.setDelate(100);
    // A second finger turns the touch into a pinch, so a pin interaction in progress is ended
    // first. The first argument is false here, but true where routePin and placePin finish
    // normally.
    if (event.fingerCount == 2)
    {
        if (mCurrentTool == kToolPins && getPinManager())
            getPinManager()->endPinInteraction(false, false);
        if (isToolActive())
            event.setRequiredFingerCount(2);
    }
    if (event.fingerCount >= 2)
        setHoveredStructure(0, false, true);
}

// The pins tool drags pins and moves the interactive pin; answers whether the
// record was used.
bool cModelSceneView::routePin(zopUI::ManipulationEventArg const& event, bool overPin)
{
    if (mCurrentTool != kToolPins || event.isHover() ||
        !(event.fingerCount == 1 || event.mouseButtonType == zopUI::kButtonLeft) || !getPinManager())
        return false;
    bool const gesture = event.sourceType == zopUI::kSourceGesture;
    bool const interacting = getPinManager()->getDraggedPin() || getPinManager()->isInteractivePinActive();
    switch (event.state)
    {
    case zopUI::kManipulationBegan:
        // A press anywhere on a pin is used up, so the camera never sees this start, but only the
        // head starts a drag.
        if (!overPin)
            return false;
        if (mCurrentHit->getIndex() == zopVolumeApp::kPinHitHead)
            if (auto const pin = zopVolumeApp::cPinManager::getPinFromHit(mCurrentHit))
                getPinManager()->startPinDrag(pin, mScene);
        return true;
    case zopUI::kManipulationChanged:
        // With no pin being moved, the record goes back to onManipulation. Otherwise updateHover
        // picks again, and the hit test passes the new hit to the pin manager, which is how the
        // interactive pin follows the pointer.
        if (!interacting)
            return false;
        updateHover(event.location, gesture, true);
        return true;
    default:
        if (!interacting)
            return false;
        getPinManager()->endPinInteraction(true, false);
        return true;
    }
}

void cModelSceneView::onManipulation(zopUI::ManipulationEventArg const& event)
{
    mLastInputFromMouse = event.sourceType == zopUI::kSourceMouse;
    // An existing hit is reused rather than picked again for each record of a drag.
    if (!mCurrentHit)
        hitTestAt(event.location);
    bool const overPin = isOverOwnPin();
    if (routePin(event, overPin) || routeToOverlay(event))
        return;
    Viewport const viewport = viewportSize();
    bool const gesture = event.sourceType == zopUI::kSourceGesture;
    // Two fingers on a pin do not pinch; unless the record is a hover, they reach the finger count
    // test below and are ignored.
    if (event.fingerCount == 2 && !overPin)
        manipulatePinch(event, viewport);
    else if (event.isHover())
        manipulateScroll(event, viewport);
    else if (event.fingerCount != 1 && event.mouseButtonType == zopUI::kButtonNone)
        return;
    else if (overPin || mHoldActive)
        updateHover(event.location, gesture, true);
    else
    {
        // The button and navigation tool are set just for the call to manipulateDrag, whose
        // updateCursor reads them. They are cleared before the updateCursor at the end, which then
        // shows the tool's own cursor again.
        mRightButtonDown = event.mouseButtonType == zopUI::kButtonRight;
        bool const primary = event.mouseButtonType == zopUI::kButtonLeft || event.fingerCount == 1;
        // The primary button does what the tool says and the other button the opposite. With the
        // move tool a left drag gives true != true, so it pans, and a right drag gives false !=
        // true, so it rotates. With any other tool left rotates and right pans.
        bool const rotate = primary != (mCurrentTool == kToolMove);
        mNavigationTool = rotate ? kToolRotate : kToolMove;
        manipulateDrag(event, rotate, viewport);
        mRightButtonDown = false;
        mNavigationTool = 0;
    }
    if (event.state == zopUI::kManipulationEnded)
        updateCursor();
}

bool cModelSceneView::routeToOverlay(zopUI::ManipulationEventArg const& event)
{
    if (!mOverlayViewManager.hasCurrentView())
        return false;
    if (event.state == zopUI::kManipulationEnded)
        mOverlayViewManager.setPressed(false);
    // The answer is ignored: once a panel is current, the record counts as used and the camera
    // stays still.
    mOverlayViewManager.dispatchPointer(event.deltaTranslation);
    return true;
}

void cModelSceneView::onTouch(zopUI::TouchEventArg const& event)
{
    hitTestAt(event.location);
    mLastInputFromMouse = event.sourceType == zopUI::kSourceMouse;
    // The hold lasts only until the next touch event. While it is set, onManipulation updates the
    // hover instead of turning the camera.
    bool const afterHold = mHoldActive;
    mHoldActive = false;
    if (mOverlayViewManager.hasCurrentView() &&
        (event.action == zopUI::kTouchContact || event.action == zopUI::kTouchReleased))
    {
        mOverlayViewManager.setPressed(event.action == zopUI::kTouchContact);
        return;
    }
    bool const gesture = event.sourceType == zopUI::kSourceGesture;
    switch (event.action)
    {
    case zopUI::kTouchHeld:
        // Holding means something only for a finger: with the pins tool it starts placing a pin on
        // a model or plane, with other tools it moves the cross sections to the pin under it.
        if (!gesture)
            return;
        mHoldActive = true;
        if (mCurrentTool == kToolPins)
        {
            if (isModelOrPlane(mCurrentHit) && getPinManager())
                getPinManager()->startPinPlacement(zopVolumeApp::kPinSetTypeUser3D, mScene);
        }
        else if (isOverOwnPin())
            moveCrossSectionsToPin(zopVolumeApp::cPinManager::getPinFromHit(mCurrentHit));
        return;
    case zopUI::kTouchDoubleTapped:
        cGraphicsView3D::onTouch(event);
        return;
    case zopUI::kTouchTapped:
    case zopUI::kTouchNoTapped:
        // A release that was not a tap still counts as one right after a hold; tapActions then
        // leaves the pin's label alone.
        if (event.action == zopUI::kTouchTapped || afterHold)
            tapActions(event);
        return;
    default:
        return;
    }
}

void cModelSceneView::tapActions(zopUI::TouchEventArg const& event)
{
    if (getPinManager() && getPinManager()->isPlacingPin())
        return;
    bool const gesture = event.sourceType == zopUI::kSourceGesture;
    int const id = hitStructure(mCurrentHit);
    if (isOverOwnPin())
    {
        auto const pin = zopVolumeApp::cPinManager::getPinFromHit(mCurrentHit);
        if (mCurrentTool == kToolPins && mCurrentHit->getIndex() == zopVolumeApp::kPinHitEditIcon)
            getPinManager()->editPin(pin, mScene, mCurrentHit);
        else if (event.action != zopUI::kTouchNoTapped && pin)
        {
            // Control alone moves all cross sections to the pin; with a further modifier the
            // comparison fails. Otherwise a slice is brought to the pin if it is near but off it,
            // and the label toggles when that does not apply or does not succeed.
            if (event.modifierKeys == zopUI::kModifierControl)
                moveCrossSectionsToPin(pin);
            else if (!(isNearSliceButOffIt(pin) && showPinInCrossSection(pin)))
                pin->setTextVisible(!pin->isTextVisible());
            // A finger leaves no pointer over the pin to show it was hit.
            auto const pinSet = gesture ? getPinManager()->findPinSet(pin) : nullptr;
            if (pinSet)
                pinSet->flashPin(pin, 0);
        }
    }
    else if (mCurrentTool == kToolPins)
    {
        // Only a left click places a pin here; for gestures, onTouch starts the placement on a
        // hold.
        if (isModelOrPlane(mCurrentHit) && event.mouseButtonType == zopUI::kButtonLeft)
            placePin(event);
    }
    else if (mCurrentTool == kToolHighlight)
    {
        toggleHighlight(mDataset.get(), id, true);
        if (gesture)
            updateHover(event.location, true, true);
    }
    else if (mCurrentTool == kToolDissect)
    {
        // The order differs by input. A finger shows the structure it hit before that structure is
        // toggled, while the mouse picks again afterwards, since what lies under the pointer may
        // have changed. The id was read before either, so the toggle acts on the structure first
        // hit.
        if (gesture)
            updateHover(event.location, true, true);
        toggleObjectState(mDataset.get(), id, kObjectVisible);
        if (mLastInputFromMouse)
            updateHover(event.location, false, true);
    }
    if (!gesture)
        updateCursor();
}

// A user pin at the model or plane under the pointer, through the pin
// manager's placement at its last hit.
void cModelSceneView::placePin(zopUI::TouchEventArg const&)
{
    if (!getPinManager())
        return;
    // A model hit that belongs to no structure gets no pin; a plane hit needs no structure.
    if (mCurrentHit->getType() == zopVolumeApp::kSceneObjectModel && hitStructure(mCurrentHit) == 0)
        return;
    getPinManager()->startPinPlacement(zopVolumeApp::kPinSetTypeUser3D, mScene);
    getPinManager()->endPinInteraction(true, false);
}

bool cModelSceneView::moveCrossSectionsToPin(zopVolumeApp::PinPtr const& pin)
{
    if (!pin || !mDataset)
        return false;
    auto transform = mDataset->getCrossSectionTransform();
    // Only the translation is replaced, so the cross sections keep their orientation.
    transform.setTranslation(pin->getPosition());
    mDataset->setCrossSectionTransform(transform);
    return true;
}

// Whether the pin lies near a plane drawn as a slice but not on it: the plane
// rule then draws it whatever its model shows (pin display mode 1) while its
// stem waits for the pin's own visibility (stem display mode 2). A click on
// such a pin brings the slice onto it; once the slice is there the stem shows
// always (mode 1) and the next click toggles the label.
bool cModelSceneView::isNearSliceButOffIt(zopVolumeApp::PinPtr const& pin) const
{
    if (!getPinManager())
        return false;
    auto const sets =
        getPinManager()->getPinSets({zopVolumeApp::kPinSetTypeUser3D, zopVolumeApp::kPinSetTypeDataset});
    auto const graphicalPin = sets ? sets->getGraphicalPin(pin, mScene) : nullptr;
    return graphicalPin && graphicalPin->getPinDisplayMode() == zopVolumeApp::cGraphicalPin::kDisplayAlways &&
           graphicalPin->getStemDisplayMode() == zopVolumeApp::cGraphicalPin::kDisplayWhenVisible;
}

// The cross-section view of the shown plane nearest to the pin moves its slice
// onto the pin.
bool cModelSceneView::showPinInCrossSection(zopVolumeApp::PinPtr const& pin)
{
    if (!pin || !mScene)
        return false;
    // Only planes now drawn as slice images are candidates. Each false answer below makes
    // tapActions toggle the pin's label instead.
    uint32_t const axis = mScene->getNearestPlaneAxis(pin, mScene->getSliceImagePlaneAxes());
    auto const manager = cUIServices::get().mUIManager.lock();
    if (axis == zopVolumeApp::cPinScene::kNoAxis || !manager)
        return false;
    float const offset = mScene->getPinPlaneDistance(pin, axis, true);
    auto const area = manager->getCrossSectionArea(static_cast<int>(axis));
    if (!area)
        return false;
    // The slice moves by the negated distance: at a distance of 3 it moves by -3, at -3 by 3.
    area->getCrossSectionView()->getCrossSectionScene()->moveSlice(-offset, true);
    return true;
}

// Rotation centres on the hit point only when it lies on a model structure; planes, pins and empty
// space give no centre.
std::optional<cModelSceneView::Vec3>
cModelSceneView::calculateInteractiveCenterOfRotation(zopUI::TouchEventArg const&)
{
    if (!mCurrentHit || !mCurrentHit->isValid() ||
        mCurrentHit->getType() != zopVolumeApp::kSceneObjectModel || mCurrentHit->getObject() == 0)
        return std::nullopt;
    return mCurrentHit->getLocation();
}

} // namespace Quoravex
