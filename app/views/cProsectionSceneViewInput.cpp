/*
 * Turns pointer and touch input over the prosection view into pin edits, label toggles, cursor
 * changes and navigation. hitTestAt() stores the current pick in mLastHit and mLocalHit, and the
 * other methods decide from that stored pick, so it has to be refreshed before they run. Touches
 * pass through tapActions(), which toggles, edits or creates pins. Manipulations are offered to
 * routePin() first and can reach the base class only when the pins tool has not used them.
 */
#include "app/state/cUndoGroup.h"
#include "app/views/cProsectionSceneView.h"
#include "graphics/cMeshNodeBase.h"
#include "graphics/cRenderer.h"
#include "graphics/cSeparator.h"
#include "ui/cMouseCursorType.h"
#include "volumeapp/PinHit.h"
#include "volumeapp/SceneObjectType.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cProsectionScene.h"

#include <algorithm>

namespace Quoravex
{
namespace
{
bool isUserPinTool(ToolType tool)
{
    return tool == kToolPins;
}

// A tap on a pin shows or hides its label; a finger's tap also takes back the
// pin's hover look, which no pointer leaving the pin would undo.
void toggleLabel(zopVolumeApp::cPinManager const& pins, zopVolumeApp::PinPtr const& pin, bool gesture)
{
    pin->setTextVisible(!pin->isTextVisible());
    if (gesture)
        if (auto const pinSet = pins.findPinSet(pin))
            pinSet->setPinHighlight(pin, 0);
}

// Stands for "nothing picked" without being null: onManipulation() picks again only when mLastHit
// is null, so an empty hit does not trigger a new pick there.
std::shared_ptr<zopGraphics::NodeHit> emptyHit()
{
    return std::make_shared<zopGraphics::NodeHit>(nullptr);
}
} // namespace

// The pick in the view's pixels; the local hit holds the same hit in the
// prosection's own coordinates. The pins' hover and the interactive pin follow it.
void cProsectionSceneView::hitTestAt(zopMath::Point2<int> location)
{
    Bounds const bounds = getBounds();
    // With no renderer or no area there is nothing to pick in. Both hits are replaced, so that an
    // earlier pin or surface does not stay current.
    if (!getRenderer() || bounds.width <= 0 || bounds.height <= 0)
    {
        mLastHit = emptyHit();
        mLocalHit = emptyHit();
        return;
    }
    mLastHit = mScene->hitTest(*getRenderer(), *getCamera(), location, {bounds.width, bounds.height});
    // transform() changes a hit in place, so the local hit must be a clone: mLastHit has to keep
    // the scene's coordinates for the centre of rotation. The released pointer is owned by the new
    // shared_ptr.
    mLocalHit = std::shared_ptr<zopGraphics::NodeHit>(
        static_cast<zopGraphics::NodeHit*>(mLastHit->clone().release()));
    if (mLocalHit->isValid())
        mLocalHit->transform(mScene->getInverseSpaceTransform());
    bool const primary = getFingerCount() == 1 || getPressedButton() == zopUI::kButtonLeft;
    mScene->updatePinHover(mLastHit, primary);
    if (getPinManager())
        getPinManager()->updateInteractivePin(mPinSetTypes, mScene, getCamera(), mScene->getRootNode(),
                                              mLastHit);
}

// mLastHit is null until the first pick, hence the test before isValid().
bool cProsectionSceneView::isSurfaceHit() const
{
    return mLastHit && mLastHit->isValid() && mLastHit->getType() == zopVolumeApp::kSceneObjectUprightModel;
}

// Over one of the view's pins, or while a pin is being placed, the arrow is set whatever the tool.
// Elsewhere only the pins tool sets a cursor; other tools leave it as it is.
void cProsectionSceneView::updateCursor()
{
    if (!isMouseOver())
        return;
    auto const& pins = getPinManager();
    if ((pins && pins->isPlacingPin()) || isOverOwnPin())
    {
        setMouseCursor(zopUI::kCursorArrow);
        return;
    }
    if (!isUserPinTool(mCurrentTool))
        return;
    // Dragging an existing pin keeps the arrow. With the interactive pin active, the cursor goes
    // on showing whether the surface is under the pointer.
    if (pins && pins->getDraggedPin() && !pins->isInteractivePinActive())
        setMouseCursor(zopUI::kCursorArrow);
    else
    {
        int const cursor =
            zopUI::cMouseCursorType::fromName(isSurfaceHit() ? kPlaceCursorName : kInvalidCursorName);
        // A 0 from the lookup counts as no such cursor, and the arrow takes its place.
        setMouseCursor(cursor != 0 ? cursor : int(zopUI::kCursorArrow));
    }
}

void cProsectionSceneView::onHitTest(zopUI::HitTestEventArg const& event)
{
    // Depends on the order of the ToolType values: a tool outside kToolHighlight to kToolRotate,
    // both ends included, leaves the last hit and the cursor untouched.
    if (mCurrentTool < kToolHighlight || mCurrentTool > kToolRotate)
        return;
    hitTestAt(event.location);
    updateCursor();
}

void cProsectionSceneView::onTouch(zopUI::TouchEventArg const& event)
{
    // Comes before the switch because each action below judges what lies under this touch, not
    // under an earlier one.
    hitTestAt(event.location);
    bool const gesture = event.sourceType == zopUI::kSourceGesture;
    switch (event.action)
    {
    case zopUI::kTouchHeld:
        // Only a held finger starts a placement here; a held mouse button does not.
        if (gesture && isUserPinTool(mCurrentTool) && isSurfaceHit() && getPinManager())
            getPinManager()->startPinPlacement(zopVolumeApp::kPinSetTypeUserProsection, mScene);
        return;
    case zopUI::kTouchTapped:
    case zopUI::kTouchNoTapped:
        tapActions(event);
        if (!gesture)
            updateCursor();
        return;
    case zopUI::kTouchDoubleTapped:
        cGraphicsView3D::onTouch(event);
        return;
    default:
        return;
    }
}

void cProsectionSceneView::tapActions(zopUI::TouchEventArg const& event)
{
    auto const& pins = getPinManager();
    if (!pins || pins->isPlacingPin())
        return;
    if (isOverOwnPin())
    {
        auto const pin = zopVolumeApp::cPinManager::getPinFromHit(mLastHit);
        if (!pin)
            return;
        // The edit icon answers both kTouchTapped and kTouchNoTapped, the label only the first. A
        // tap on a pin returns in either case and so does not create another pin beneath it.
        if (isUserPinTool(mCurrentTool) && mLastHit->getIndex() == zopVolumeApp::kPinHitEditIcon)
            pins->editPin(pin, mScene, mLocalHit);
        else if (event.action == zopUI::kTouchTapped)
            toggleLabel(*pins, pin, event.sourceType == zopUI::kSourceGesture);
        return;
    }
    if (isUserPinTool(mCurrentTool) && isSurfaceHit() && event.mouseButtonType == zopUI::kButtonLeft)
        createPinAtHit();
}

// A user pin on the prosection's surface under the pointer, its stem towards
// the viewer, as one undo step; unless the pin mode says otherwise its editor
// opens. Location and stem are both given in the prosection's own coordinates,
// which are turned against the world's: the world's direction to the viewer,
// taken as it is, would stand the stem across the line of sight.
void cProsectionSceneView::createPinAtHit()
{
    auto const& pins = getPinManager();
    // Lives until the function returns, so the pin's creation and the settings after it fall
    // within the same group.
    cUndoGroup const group(kPinUndoTitle, kPinRedoTitle);
    // Null when the node hit is not a mesh; createPin() is then given the null.
    auto const mesh = std::dynamic_pointer_cast<zopGraphics::cMeshNodeBase>(mLocalHit->getNode());
    Vec3 toViewer = mScene->getInverseSpaceTransform().transformVector(-getCamera()->getViewDirection());
    // The space transform may scale, so the length is brought back to 1.
    toViewer.normalize();
    auto const pin = pins->createPin(zopVolumeApp::kPinSetTypeUserProsection, 0, zopCore::cString(),
                                     mLocalHit->getLocation(), toViewer, mesh);
    if (!pin)
        return;
    pin->setTextNormal({0, 1, 0}, {1, 0, 0});
    if (pins->getPinMode() != zopVolumeApp::cPinManager::kPinLabelsNumbered)
        pins->editPin(pin, mScene, nullptr);
}

void cProsectionSceneView::onTapBehavior(zopUI::TapBehaviorRequestArg& request)
{
    // Matches the held touch in onTouch(), which only the pins tool uses. The flag is added before
    // the request goes on to the base class.
    if (isUserPinTool(mCurrentTool))
        request.behavior |= zopUI::kEnableLongPress;
    cGraphicsView3D::onTapBehavior(request);
}

void cProsectionSceneView::onDragNotification(zopUI::DragNotificationEventArg&)
{
    updateCursor();
}

void cProsectionSceneView::onFingerCountChanged(zopUI::FingerCountChangedEventArg& event)
{
    if (event.previousFingerCount == 0 && event.fingerCount == 1)
        event.setDelate(100);
    else if (event.fingerCount == 2 && isUserPinTool(mCurrentTool) && getPinManager())
        getPinManager()->endPinInteraction(false, false);
}

// The pins tool drags pins and moves the interactive pin; answers whether the
// record was used.
bool cProsectionSceneView::routePin(zopUI::ManipulationEventArg const& event, bool overPin)
{
    auto const& pins = getPinManager();
    if (!isUserPinTool(mCurrentTool) || event.isHover() ||
        !(event.fingerCount == 1 || event.mouseButtonType == zopUI::kButtonLeft) || !pins)
        return false;
    bool const interacting = pins->getDraggedPin() || pins->isInteractivePinActive();
    switch (event.state)
    {
    case zopUI::kManipulationBegan:
        if (!overPin)
            return false;
        // Only the head starts a drag, but a press anywhere on the pin counts as used, so that
        // pulling at its label does not turn the camera.
        if (mLastHit->getIndex() == zopVolumeApp::kPinHitHead)
            if (auto const pin = zopVolumeApp::cPinManager::getPinFromHit(mLastHit))
                pins->startPinDrag(pin, mScene);
        return true;
    case zopUI::kManipulationChanged:
        // An interaction need not have begun with a press on a pin: a placement started by a held
        // finger is followed here too.
        if (!interacting)
            return false;
        // The new pick is also what moves the interactive pin, through updateInteractivePin().
        hitTestAt(event.location);
        repaint();
        return true;
    default:
        if (!interacting)
            return false;
        pins->endPinInteraction(true, false);
        return true;
    }
}

void cProsectionSceneView::onManipulation(zopUI::ManipulationEventArg const& event)
{
    // True only before the first pick; after that the hit left by the latest hover, touch or drag
    // is used.
    if (!mLastHit)
        hitTestAt(event.location);
    bool const overPin = isOverOwnPin();
    if (routePin(event, overPin))
        return;
    bool const navigates =
        event.isHover() ||
        !(overPin || (event.mouseButtonType == zopUI::kButtonNone && event.fingerCount != 1));
    if (navigates && !(event.fingerCount == 2 && overPin))
        cGraphicsView3D::onManipulation(event);
    if (event.state == zopUI::kManipulationEnded)
        updateCursor();
}

std::optional<cProsectionSceneView::Vec3>
cProsectionSceneView::calculateInteractiveCenterOfRotation(zopUI::TouchEventArg const&)
{
    // Answers from the stored pick, not from the touch passed in. Off the surface there is no
    // value, and the location returned is the scene's, not the prosection's local one.
    if (!isSurfaceHit())
        return std::nullopt;
    return mLastHit->getLocation();
}

} // namespace Quoravex
