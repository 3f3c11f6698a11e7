/*
 * Routes mouse, gesture, touch and key input into a tree of overlay controls and paints that tree.
 * A hit test chooses the current control, which tool tips, tap-behaviour requests and
 * manipulations then refer to. Popups form a stack that is asked from the top down before the root
 * container and painted from the bottom up after it. Their bounds are relative to the parent that
 * opened them, so locations and dirty regions are shifted by that parent's origin. Repaints
 * collect in the root's dirty region until render, which does nothing until setViewBounds has made
 * the renderer.
 */
#include "ui/overlay/cOverlayController.h"

#include "core/cExceptionBase.h"
#include "graphics/cGraphics2D.h"
#include "io/JSON.h"
#include "ui/cGestureEventProducer.h"
#include "ui/cInputEventProducers.h"
#include "ui/cKeyType.h"
#include "ui/overlay/cOverlayControlAnimator.h"
#include "ui/overlay/cOverlayControlDock.h"
#include "ui/overlay/cOverlayControlKeyboard.h"
#include "ui/overlay/cOverlayControlKeyboardTarget.h"
#include "ui/overlay/cOverlayControlLayoutManager.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "utilities/TextResources.h"
#include "utilities/cTimer.h"

#include <algorithm>

namespace zopUI
{

namespace
{
// The right and bottom edges are outside: x = 10 with width 5 accepts 10 to 14 and rejects 15. A
// rectangle without width or height holds no point.
bool inside(zopMath::Rectangle<int> const& r, zopMath::Point2<int> const& p)
{
    return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}
} // namespace

cOverlayController::cOverlayController(bool neverCapture)
    : mRootContainer(std::make_shared<cControllerContainer>()), mNeverCapture(neverCapture)
{
    mRootContainer->mFocusedControlChanged.connect(
        this, [this](std::shared_ptr<cOverlayControl>)
        { focusedControlChanged(mRootContainer->getFocusedControl(true)); });
    mRootContainer->mUpdateHitTestRequested.connect(this,
                                                    [this]
                                                    {
                                                        // A copy is passed because handleHitTest replaces
                                                        // mLastHitTest at once, which could free the object
                                                        // that its own argument refers to.
                                                        if (mLastHitTest)
                                                            handleHitTest(HitTestEventArg(*mLastHitTest));
                                                    });
    mRootContainer->mShowPopupRequested.connect(
        this, [this](std::shared_ptr<cOverlayControlContainer> parent, std::shared_ptr<cOverlayControl> popup,
                     int32_t behavior) { showPopup(parent, popup, behavior); });
    mRootContainer->mHidePopupRequested.connect(this, [this](std::shared_ptr<cOverlayControl> popup)
                                                { hidePopup(popup); });
    mToolTipTimer = std::make_unique<zopUtilities::cTimer>(1, kToolTipDelayMilliseconds);
    mToolTipTimer->getFireEvent().connect(this, [this](zopUtilities::cTimer&) { toolTipTimerFired(); });
    mToolTipRegion = std::make_shared<zopGraphics::cTextRegion>();
    // The colours are read once, here. A theme made current later does not reach the tool tip
    // until setToolTipStyle is called.
    mToolTipRegion->setBackgroundColor(cOverlayControlTheme::getCurrentColor(51));
    mToolTipRegion->setBorderColor(cOverlayControlTheme::getCurrentColor(52));
    mToolTipRegion->setTextColor(cOverlayControlTheme::getCurrentColor(1));
    mToolTipRegion->setAlignment(static_cast<zopGraphics::Alignment>(9));
    mToolTipRegion->setVisible(false);
    mAnimator = std::make_shared<cOverlayControlAnimator>();
    hitTestEvent.connect(this, [this](HitTestEventArg const& arg) { handleHitTest(arg); });
    touchEvent.connect(this, [this](TouchEventArg const& arg) { handleTouch(arg); });
    tapBehaviorEvent.connect(this, [this](TapBehaviorRequestArg& arg) { handleTapBehaviorRequest(arg); });
    dragEvent.connect(this, [this](DragNotificationEventArg& arg) { mRootContainer->dragNotification(arg); });
    fingerCountEvent.connect(this, [this](FingerCountChangedEventArg& arg)
                             { mRootContainer->fingerCountChanged(arg); });
    manipulationEvent.connect(this, [this](ManipulationEventArg const& arg) { handleManipulation(arg); });
}

cOverlayController::~cOverlayController()
{
    // Controls may outlive the controller: none of them may call back into it.
    mToolTipTimer->stop();
    // Passing null runs only the detaching half of each setter, so the producers drop the
    // listeners that capture this controller.
    setMouseEventProducer(nullptr);
    setGestureEventProducer(nullptr, false);
    for (auto const& control : mOverlayControls)
    {
        control->mMouseOverChanged.disconnect(this);
        control->setAnimator(nullptr);
    }
    if (mCurrentControl)
        mCurrentControl->mShowingChanged.disconnect(this);
    for (auto const& record : mPopups)
        record.mPopup->mRepaintRequested.disconnect(this);
    disconnectKeyboard();
    mRootContainer->mFocusedControlChanged.disconnect(this);
    mRootContainer->mUpdateHitTestRequested.disconnect(this);
    mRootContainer->mShowPopupRequested.disconnect(this);
    mRootContainer->mHidePopupRequested.disconnect(this);
}

void cOverlayController::setMouseEventProducer(std::shared_ptr<cMouseEventProducer> producer)
{
    if (mMouseProducer)
    {
        // Both lists are cleared because the controller sits in one or the other, depending on
        // whether it has captured the mouse. With a new producer it starts in the ordinary list.
        mMouseProducer->mouseListeners.disconnect(this);
        mMouseProducer->captureListeners.disconnect(this);
    }
    mMouseProducer = std::move(producer);
    if (mMouseProducer)
        mMouseProducer->mouseListeners.connectAtEnd(this, [this](cMouseEvent const& e) { mouseEvent(e); });
}

void cOverlayController::setGestureEventProducer(std::shared_ptr<cGestureEventProducer> producer, bool first)
{
    if (mGestureProducer)
    {
        mGestureProducer->gestureEvent.disconnect(this);
        mGestureProducer->tapBehaviorRequestEvent.disconnect(this);
        mGestureProducer->captureQuery.disconnect(this);
    }
    mGestureProducer = std::move(producer);
    if (!mGestureProducer)
        return;
    auto const onGesture = [this](cGestureEvent const& e, GestureEventAction& action)
    { action = gestureEvent(e); };
    if (first)
        mGestureProducer->gestureEvent.connectAtEnd(this, onGesture);
    else
        mGestureProducer->gestureEvent.connect(this, onGesture);
    mGestureProducer->tapBehaviorRequestEvent.connect(
        this, [this](cGestureEvent const& e, int& behavior, zopMath::Inset<float>& bounds)
        { tapBehavior(e, behavior, bounds); });
    // The current answer goes in by reference, and the root container's return value then replaces
    // it.
    mGestureProducer->captureQuery.connect(this, [this](bool& answer) { answer = handlesGesture(answer); });
}

// Moves the controller from the ordinary listeners to the capture listeners, so that controls get
// the mouse ahead of what lies beneath. To the other listeners this looks like the pointer
// leaving, and to the controller like it entering. Does nothing while a capture is already in
// place.
void cOverlayController::captureMouse()
{
    if (!mMouseProducer || mMouseProducer->hasMouseCapture())
        return;
    cMouseEvent const last = mMouseProducer->getLastMotion();
    // Has to come before the exit event is fired, or the controller would receive the exit meant
    // for the others.
    mMouseProducer->mouseListeners.disconnect(this);
    mMouseProducer->captureListeners.connect(this, [this](cMouseEvent const& e) { mouseEvent(e); });
    mMouseProducer->mouseListeners.fire(cMouseEvent::withType(last, kMouseExited));
    mouseEvent(cMouseEvent::withType(last, kMouseEntered));
}

// The reverse of captureMouse: the controller sees an exit, the other listeners an entry. The exit
// event goes through mouseEvent, which may call this method again; by then the capture listener is
// gone, so the check at the top ends that nested call.
void cOverlayController::releaseMouse()
{
    if (!mMouseProducer || !mMouseProducer->captureListeners.hasListener(this))
        return;
    cMouseEvent const last = mMouseProducer->getLastMotion();
    mMouseProducer->captureListeners.disconnect(this);
    mouseEvent(cMouseEvent::withType(last, kMouseExited));
    mMouseProducer->mouseListeners.fire(cMouseEvent::withType(last, kMouseEntered));
    // Rejoins the list only after the entry event was fired, so the controller does not receive it
    // as well.
    mMouseProducer->mouseListeners.connectAtEnd(this, [this](cMouseEvent const& e) { mouseEvent(e); });
}

void cOverlayController::mouseEvent(cMouseEvent const& event)
{
    onMouseEvent(event);
    int const type = event.getType();
    // Relies on the numeric order of the event types: those from kMouseDragged to kMouseMoved,
    // kMouseExited among them, count as pointer motion.
    if (type >= kMouseDragged && type <= kMouseMoved)
    {
        // Kept for later, when no event is at hand: toolTipTimerFired takes its x from here, and
        // showPopup runs its hit test at this point.
        mLastPointerLocation = event.getPoint();
        if (mPointerOverControl)
        {
            if (!mNeverCapture)
                captureMouse();
        }
        else
            releaseMouse();
        // Walks a copy, so that a change to the list of controls during the loop does not
        // invalidate the iteration.
        if (type == kMouseExited)
            for (auto const& control : std::vector(mOverlayControls))
                fadeControl(control, true, kDimmedAlpha);
    }
    else if (type == kMouseClicked || type == kMouseDoubleClicked || type == kMousePressed ||
             type == kMousePressedAndHeld || type == kMouseReleased)
    {
        // Button events are kept from later listeners only while the pointer is over a control.
        // Elsewhere, or when the controller never captures, they pass on.
        if (!mNeverCapture && mPointerOverControl)
            event.consume();
        hideToolTip();
    }
}

int32_t cOverlayController::gestureEvent(cGestureEvent const& event)
{
    mLastPointerLocation = {static_cast<int>(event.getLocation().x), static_cast<int>(event.getLocation().y)};
    onGestureEvent(event);
    // Consumed whether or not a control made use of the gesture, and the action handed back to the
    // producer is always 0.
    event.consume();
    return 0;
}

void cOverlayController::tapBehavior(cGestureEvent const& event, int& behavior, zopMath::Inset<float>& bounds)
{
    onTapBehaviorRequest(event, behavior, bounds);
}

bool cOverlayController::handlesGesture(bool& query)
{
    return mRootContainer->gestureEvent(query);
}

cOverlayController::Point cOverlayController::originOf(cOverlayControlContainer& parent)
{
    Rect const r = parent.getBoundsIn(nullptr);
    return {r.x, r.y};
}

// Turns a view location into the popup's own coordinates. With the parent's origin at (100, 50)
// and the popup at (5, 10) inside it, the location (120, 80) becomes (15, 20).
cOverlayController::Point cOverlayController::popupLocal(sPopupRecord const& record, Point const& location)
{
    Point const o = originOf(*record.mParent);
    Rect const& p = record.mPopup->getBounds();
    return {location.x - o.x - p.x, location.y - o.y - p.y};
}

// Finds the topmost popup that either contains the location or does not let input pass, and
// isInside tells the two cases apart. Null means that the input belongs to the root. The result
// points into mPopups and is good only until the stack changes.
cOverlayController::sPopupRecord const* cOverlayController::routeThroughPopups(Point const& location,
                                                                               bool& isInside) const
{
    for (auto it = mPopups.rbegin(); it != mPopups.rend(); ++it)
    {
        Point const o = originOf(*it->mParent);
        isInside = inside(it->mPopup->getBounds(), {location.x - o.x, location.y - o.y});
        if (isInside || !(it->mBehavior & kPopupPassThrough))
            return &*it;
    }
    isInside = false;
    return nullptr;
}

void cOverlayController::handleHitTest(HitTestEventArg const& arg)
{
    mLastHitTest = std::make_shared<HitTestEventArg>(arg);
    bool isInside = false;
    if (sPopupRecord const* record = routeThroughPopups(arg.location, isInside))
    {
        // Holds the popup by a shared pointer of its own, because the hit test below can run code
        // that closes it and removes its record.
        auto const popup = record->mPopup;
        if (isInside)
        {
            popup->hitTest({popupLocal(*record, arg.location), arg.modifierKeys, arg.sourceType, true});
            auto* container = dynamic_cast<cOverlayControlContainer*>(popup.get());
            // A container names the control inside it that is hovered; any other popup is itself
            // the target.
            setCurrentOverlayControl(container ? container->getHoverTarget() : popup, arg.location,
                                     arg.sourceType);
        }
        else if (mCurrentControl && !popup->contains(mCurrentControl))
        {
            // The pointer is outside a popup that blocks input, so a control beneath it must not
            // go on looking hovered. Both the control and its parent hold that state, and both are
            // reset.
            mCurrentControl->setMouseOver(false);
            if (auto parent = mCurrentControl->getParentContainer())
                parent->setHoveredControl(nullptr);
        }
        return;
    }
    mRootContainer->hitTest(arg);
    setCurrentOverlayControl(mRootContainer->getHoverTarget(), arg.location, arg.sourceType);
}

void cOverlayController::handleTouch(TouchEventArg const& arg)
{
    for (auto it = mPopups.rbegin(); it != mPopups.rend(); ++it)
    {
        // Copied, since handling the touch may close the popup and erase the record that the
        // iterator refers to.
        sPopupRecord const record = *it;
        Point const o = originOf(*record.mParent);
        if (inside(record.mPopup->getBounds(), {arg.location.x - o.x, arg.location.y - o.y}))
        {
            TouchEventArg local(arg);
            local.location = popupLocal(record, arg.location);
            record.mPopup->touch(local);
            return;
        }
        // A popup that cannot take focus stays open while its parent has the focus, so tapping
        // elsewhere does not dismiss it.
        if (arg.action == kTouchTapped && (record.mBehavior & kPopupDismissOnOutsideTap) &&
            (record.mPopup->isFocusable() || !record.mParent->isFocused()))
        {
            // Closes the top popup and uses up the tap, so one outside tap closes one popup and
            // does not also press what lies below.
            hidePopup(mPopups.back().mPopup);
            return;
        }
        // A popup that does not pass input on keeps touches from what lies below.
        if (!(record.mBehavior & kPopupPassThrough))
            return;
    }
    mRootContainer->touch(arg);
}

// Searches from the top and gives up at the first popup that blocks input, since a control beneath
// it is out of reach. Null can therefore mean blocked or simply not in a popup; the callers tell
// the two apart with popupsBlockInput.
cOverlayController::sPopupRecord const*
cOverlayController::popupContaining(std::shared_ptr<cOverlayControl> const& control) const
{
    for (auto it = mPopups.rbegin(); it != mPopups.rend(); ++it)
    {
        if (it->mPopup == control || it->mPopup->contains(control))
            return &*it;
        if (!(it->mBehavior & kPopupPassThrough))
            return nullptr;
    }
    return nullptr;
}

bool cOverlayController::popupsBlockInput() const
{
    return std::any_of(mPopups.begin(), mPopups.end(),
                       [](auto const& record) { return !(record.mBehavior & kPopupPassThrough); });
}

void cOverlayController::handleTapBehaviorRequest(TapBehaviorRequestArg& arg)
{
    if (!mCurrentControl)
        return;
    if (sPopupRecord const* record = popupContaining(mCurrentControl))
    {
        // The popup works on a copy in its own coordinates. Only the answers are copied back, so
        // the caller's location stays in view coordinates.
        TapBehaviorRequestArg local(arg);
        local.location = popupLocal(*record, arg.location);
        record->mPopup->tapBehaviorRequest(local);
        arg.behavior = local.behavior;
        arg.tapBounds = local.tapBounds;
        return;
    }
    if (!popupsBlockInput())
        mRootContainer->tapBehaviorRequest(arg);
}

void cOverlayController::handleManipulation(ManipulationEventArg const& arg)
{
    if (!mCurrentControl)
        return;
    if (sPopupRecord const* record = popupContaining(mCurrentControl))
    {
        // The event is rebuilt with a local location and otherwise taken from the original, which
        // is const.
        record->mPopup->manipulation(ManipulationEventArg(arg, popupLocal(*record, arg.location)));
        return;
    }
    if (!popupsBlockInput())
        mRootContainer->manipulation(arg);
}

void cOverlayController::setCurrentOverlayControl(std::shared_ptr<cOverlayControl> const& control,
                                                  Point const&, int32_t source)
{
    // Repeated hit tests on the same control must stop here, or every small pointer movement would
    // hide the tool tip and restart its delay.
    if (control == mCurrentControl)
        return;
    hideToolTip();
    if (mCurrentControl)
        mCurrentControl->mShowingChanged.disconnect(this);
    mCurrentControl = control;
    if (!control)
        return;
    // Tool tips belong to the mouse alone; a control reached by another source becomes current
    // without starting the timer.
    if (source == kSourceMouse && !control->getToolTip().isEmpty())
    {
        mToolTipRegion->setText(control->getToolTip());
        mToolTipTimer->restart();
    }
    // A control that stops showing takes its tool tip with it, including one whose timer is still
    // running. Only the current control is listened to, which is why the previous one is
    // disconnected above.
    control->mShowingChanged.connect(this,
                                     [this](bool showing)
                                     {
                                         if (showing)
                                             return;
                                         mToolTipRegion->setVisible(false);
                                         mToolTipTimer->stop();
                                         mRootContainer->repaint();
                                     });
}

void cOverlayController::hideToolTip()
{
    // Stopped before the visibility check, because a tool tip still waiting for its delay is not
    // visible yet and would otherwise appear later.
    mToolTipTimer->stop();
    if (!mToolTipRegion->isVisible())
        return;
    mToolTipRegion->setVisible(false);
    mRootContainer->repaint();
}

void cOverlayController::toolTipTimerFired()
{
    // The control may have gone or been hidden during the delay.
    if (!mCurrentControl || !mCurrentControl->isShowing())
        return;
    Rect const b = getAbsoluteBounds(mCurrentControl);
    // Starts at the pointer's x, just below the control. The 300 by 300 is only a provisional
    // size; placeToolTip replaces it with the measured one.
    mToolTipRegion->setBounds(
        {static_cast<float>(mLastPointerLocation.x), static_cast<float>(b.y + b.height), 300, 300}, false);
    mToolTipRegion->setVisible(true);
    // Measuring the text needs the renderer, so the final placement is left to the next render.
    mToolTipPlacementPending = true;
    mRootContainer->repaint();
}

// Only the presence of a style counts here: with one the colours 5 and 10 are used, with null 51
// and 52. The text colour is the same in both cases.
void cOverlayController::setToolTipStyle(std::shared_ptr<void> style)
{
    mToolTipStyle = std::move(style);
    mToolTipRegion->setBackgroundColor(cOverlayControlTheme::getCurrentColor(mToolTipStyle ? 5 : 51));
    mToolTipRegion->setBorderColor(cOverlayControlTheme::getCurrentColor(mToolTipStyle ? 10 : 52));
    mToolTipRegion->setTextColor(cOverlayControlTheme::getCurrentColor(1));
}

void cOverlayController::fadeControl(std::shared_ptr<cOverlayControl> const& control, bool animated,
                                     float alpha)
{
    if (!control || !mFadeEnabled || !control->allowsFade())
        return;
    // An earlier fade still running would compete with the new alpha, so it is cancelled even when
    // the new value is set directly.
    mAnimator->cancelAnimation(control);
    if (animated)
        mAnimator->animateAlpha(control, {}, alpha);
    else
        control->setAlpha(alpha);
}

void cOverlayController::mouseOverChanged(std::shared_ptr<cOverlayControl> const& control, bool over)
{
    fadeControl(control, true, over ? 1.0f : kDimmedAlpha);
    // All controls are asked, because leaving one does not mean the pointer is over none: another
    // may already be hovered. The result decides in mouseEvent whether the mouse is captured, and
    // listeners hear only of changes.
    bool const any = std::any_of(mOverlayControls.begin(), mOverlayControls.end(),
                                 [](auto const& c) { return c->isMouseOver(); });
    if (any == mPointerOverControl)
        return;
    mPointerOverControl = any;
    mPointerOverControlChanged.fire(any);
}

void cOverlayController::addOverlayControl(std::shared_ptr<cOverlayControl> const& control, unsigned index)
{
    if (!control)
        return;
    // Refused before anything changes, so that the list and the root agree.
    if (indexOfOverlayControl(control) < mOverlayControls.size() ||
        control->mMouseOverChanged.hasListener(this))
        throw zopCore::cExceptionBase("Duplicate identifier not allowed");
    if (mRootContainer->indexOfOverlayControl(control) < mRootContainer->getOverlayControls().size())
        throw zopCore::cExceptionBase("OverlayControl added to container twice");
    // An index at or past the end appends, so UINT32_MAX serves as "last".
    if (index < mOverlayControls.size())
        mOverlayControls.insert(mOverlayControls.begin() + index, control);
    else
        mOverlayControls.push_back(control);
    // The control stores this listener, so a shared pointer in it would make the control own
    // itself and never be freed.
    std::weak_ptr<cOverlayControl> weakControl = control;
    control->mMouseOverChanged.connect(this,
                                       [this, weakControl](bool over)
                                       {
                                           if (auto c = weakControl.lock())
                                               mouseOverChanged(c, over);
                                       });
    control->setAnimator(mAnimator);
    mRootContainer->addOverlayControl(control, index);
    // A fading control starts dimmed at once, without an animation, and brightens when the pointer
    // reaches it.
    if (mFadeEnabled && control->allowsFade())
        control->setAlpha(kDimmedAlpha);
}

void cOverlayController::removeOverlayControl(std::shared_ptr<cOverlayControl> const& control)
{
    auto found = std::find(mOverlayControls.begin(), mOverlayControls.end(), control);
    if (!control || found == mOverlayControls.end())
        return;
    control->mMouseOverChanged.disconnect(this);
    control->setAnimator(nullptr);
    mRootContainer->removeOverlayControl(control);
    // Searched for again, because the calls above can run other code that changes the list and
    // invalidates the earlier iterator.
    mOverlayControls.erase(std::find(mOverlayControls.begin(), mOverlayControls.end(), control));
}

void cOverlayController::removeAllOverlayControls()
{
    // The temporary shared pointer matters: a reference to the list's last element would dangle as
    // soon as that element is erased.
    while (!mOverlayControls.empty())
        removeOverlayControl(std::shared_ptr<cOverlayControl>(mOverlayControls.back()));
}

// Returns the size of the list for a control that is not in it, so callers compare the result with
// size().
unsigned cOverlayController::indexOfOverlayControl(std::shared_ptr<cOverlayControl> const& control) const
{
    return static_cast<unsigned>(std::find(mOverlayControls.begin(), mOverlayControls.end(), control) -
                                 mOverlayControls.begin());
}

void cOverlayController::setOverlayVisible(bool visible)
{
    // The controls' own visibility is untouched; render sees the flag and clears the surface to
    // transparent instead of painting.
    mOverlayVisible = visible;
    mRootContainer->repaint();
}

void cOverlayController::repaint()
{
    mRootContainer->repaint();
}

void cOverlayController::setViewBounds(Rect const& bounds)
{
    // The renderer and its surface are made on the first call; later calls only resize them.
    if (!mRenderer)
    {
        std::shared_ptr<zopGraphics::cGraphics2D> surface =
            zopGraphics::cGraphics2D::make({bounds.width, bounds.height}, true);
        mRenderer = cOverlayControlRenderer::create(std::move(surface));
    }
    float const scale = mRenderer->getScaleFactor();
    // The surface is sized in pixels, the controls in view units. A view of 800 by 600 at scale 2
    // gets a surface of 1600 by 1200, while the root container stays 800 by 600.
    mRenderer->getGraphics2D()->setSize({static_cast<int>(static_cast<float>(bounds.width) * scale),
                                         static_cast<int>(static_cast<float>(bounds.height) * scale)});
    mRootContainer->setSize({bounds.width, bounds.height});
    if (mRootDock)
    {
        // createRootDock makes the dock and its layout manager together, so the check on the dock
        // covers both.
        mRootDock->setDockArea(bounds);
        mDockLayoutManager->setArea(bounds);
    }
    mResized.fire(bounds);
}

std::shared_ptr<cOverlayControlDock> cOverlayController::createRootDock(Point const& margin)
{
    // There is one root dock per controller. A second call returns null, not the existing dock.
    if (mRootDock)
        return nullptr;
    mRootDock = std::make_shared<cOverlayControlDock>();
    mRootDock->setRootDock(true);
    addOverlayControl(mRootDock);
    mDockLayoutManager = std::make_shared<cOverlayControlLayoutManager>();
    // Anchored to the bottom edge, centred horizontally.
    constexpr int32_t kBottomCentre = 34;
    mDockLayoutManager->addLayout(mRootDock, kBottomCentre, margin, false, false);
    return mRootDock;
}

std::shared_ptr<cOverlayControlDock> cOverlayController::addDock()
{
    auto dock = std::make_shared<cOverlayControlDock>();
    auto const root = std::find(mOverlayControls.begin(), mOverlayControls.end(), mRootDock);
    // A new dock goes directly after the root dock: with the root dock at index 0 it gets index 1.
    // Without a root dock in the list it is appended.
    unsigned const index = mRootDock && root != mOverlayControls.end()
                               ? static_cast<unsigned>(root - mOverlayControls.begin()) + 1
                               : UINT32_MAX;
    addOverlayControl(dock, index);
    return dock;
}

void cOverlayController::setInitialFocusControl(std::shared_ptr<cOverlayControl> control)
{
    // The focus is not moved here but at the start of the next render that has a renderer and at
    // least one control. Setting it again before then replaces the earlier choice.
    mInitialFocusControl = std::move(control);
    mInitialFocusPending = true;
}

void cOverlayController::setExclusiveControl(std::shared_ptr<cOverlayControl> const& control,
                                             bool hideOnReplace)
{
    if (control == mExclusiveControl)
        return;
    // The flag still describes the outgoing control at this point; it was stored when that control
    // became exclusive. It must be read before the new value overwrites it.
    if (mExclusiveControl && mHideExclusiveOnReplace)
        mExclusiveControl->setVisible(false);
    mExclusiveControl = control;
    mHideExclusiveOnReplace = hideOnReplace;
    if (mRootDock)
    {
        // While a control is exclusive the root dock takes no input and its sub-docks are closed.
        // Clearing the exclusive control gives the input back but does not reopen them.
        if (control)
            mRootDock->hideSubDocks(HideReasonDismiss, false);
        mRootDock->setHandlesInput(!control);
    }
    mRootContainer->repaint();
}

void cOverlayController::render(zopMath::Color4<float> const& clearColor)
{
    if (!mRenderer || mOverlayControls.empty())
        return;
    cOverlayControlRenderer& renderer = *mRenderer;
    if (mInitialFocusPending)
    {
        if (mInitialFocusControl)
            mInitialFocusControl->setFocused(true);
        mInitialFocusPending = false;
    }
    if (mRootContainer->needsLayout())
    {
        mRootContainer->performLayout(renderer);
        // Popups are not among the root's overlay controls, so they are laid out separately, in
        // the same pass. The loop uses a copy because layout can run code that opens or closes
        // popups.
        for (auto const& record : std::vector(mPopups))
            record.mPopup->performLayout(renderer);
    }
    if (!mOverlayVisible)
    {
        renderer.setColor(zopMath::Color4<float>::kClear);
        renderer.clear();
        return;
    }
    // Read after the layout, so that whatever the layout marks for repainting is part of this
    // frame.
    sOverlayRegion const dirty = mRootContainer->getDirtyRegion();
    renderer.setUpdateRegion(dirty);
    renderer.setTranslation({0, 0});
    Rect const area = dirty.toRectangle();
    renderer.clip(area.x, area.y, area.width, area.height, 0, true);
    renderer.setColor(clearColor);
    renderer.clear();
    mRootContainer->paint(renderer, true, {0, 0}, 1.0f);
    for (auto const& record : std::vector(mPopups))
    {
        Point const o = originOf(*record.mParent);
        // A popup paints in its parent's coordinates, so the dirty region is moved there first:
        // with an origin of x = 100, a dirty edge at 120 becomes 20.
        renderer.setUpdateRegion(dirty.movedBy(-o.x, -o.y));
        record.mPopup->paint(renderer, true, o, 1.0f);
    }
    if (mToolTipPlacementPending)
        placeToolTip();
    // Drawn after the root and all popups, so the tool tip lies on top of them.
    renderer.drawTextRegion(*mToolTipRegion);
    renderer.endClip();
}

void cOverlayController::placeToolTip()
{
    mToolTipPlacementPending = false;
    zopMath::Dimension2<int> const s = mRenderer->measureTextRegion(*mToolTipRegion);
    Rect const rb = mRootContainer->getBounds();
    auto const t = mToolTipRegion->getBounds();
    int x = 0, y = 0;
    // A tool tip that fits is pushed back inside the root: 200 wide at x = 700 in a root 800 wide
    // moves to 600. One as large as the root or larger, in either direction, goes to (0, 0).
    if (s.width < rb.width && s.height < rb.height)
    {
        x = std::max(static_cast<int>(t.x), rb.x);
        y = std::max(static_cast<int>(t.y), rb.y);
        if (x + s.width > rb.x + rb.width)
            x = rb.x + rb.width - s.width;
        if (y + s.height > rb.y + rb.height)
            y = rb.y + rb.height - s.height;
    }
    mToolTipRegion->setBounds({static_cast<float>(x), static_cast<float>(y), static_cast<float>(s.width),
                               static_cast<float>(s.height)},
                              false);
}

int32_t cOverlayController::sendKeyEvent(cKeyEvent const& event)
{
    return mRootContainer->keyEvent(event);
}

int32_t cOverlayController::typeKey(int32_t character)
{
    return mRootContainer->keyEvent(
        cKeyEvent(2, character, cKeyType::fromCharacter(character), 0, false, nullptr));
}

void cOverlayController::layoutControl(std::shared_ptr<cOverlayControl> const& control)
{
    if (!mRenderer || !control)
        return;
    bool const visible = control->isVisible();
    // Made visible for the time of the layout, so that a hidden control can be arranged too; its
    // own setting is put back afterwards. Before the renderer exists the call does nothing.
    control->setVisible(true);
    control->layout(*mRenderer);
    control->setVisible(visible);
}

void cOverlayController::focusedControlChanged(std::shared_ptr<cOverlayControl> const& control)
{
    mFocusChanged.fire(control);
    // Losing the focus altogether leaves the keyboard as it is, and so does focus moving into the
    // keyboard itself; otherwise using its keys could close it.
    if (!mKeyboardEnabled || !control || !mKeyboard || mKeyboard->contains(control))
        return;
    if (control->isKeyboardTarget())
        showOverlayKeyboard(control);
    else
        hideOverlayKeyboard();
}

void cOverlayController::loadOverlayKeyboard()
{
    initializeOverlayKeyboard(zopIO::parseJSONString(zopUtilities::readResourceText("KeyboardLayouts.json")));
}

void cOverlayController::disconnectKeyboard()
{
    if (!mKeyboard)
        return;
    mKeyboard->mHideRequested.disconnect(this);
    mKeyboard->keyListeners.disconnect(this);
}

void cOverlayController::initializeOverlayKeyboard(json11::Json const& definition)
{
    // Built before the old keyboard is let go, so a definition that makes the constructor throw
    // leaves the present keyboard connected and working.
    auto keyboard = std::make_shared<cOverlayControlKeyboard>(definition);
    disconnectKeyboard();
    mKeyboard = std::move(keyboard);
    mKeyboard->setParentContainer(mRootContainer);
    mKeyboard->mHideRequested.connect(this, [this] { hideOverlayKeyboard(); });
    // A key of the on-screen keyboard reaches the focused control exactly as a
    // hardware key would.
    mKeyboard->keyListeners.connect(this, [this](cKeyEvent const& event, int& action)
                                    { action = mRootContainer->keyEvent(event); });
}

void cOverlayController::showOverlayKeyboard(std::shared_ptr<cOverlayControl> const& control)
{
    auto target = std::dynamic_pointer_cast<cOverlayControlKeyboardTarget>(control);
    if (!target || !mKeyboard)
        return;
    // The keyboard is already up for this control, so the target is only set again. Going on would
    // add the keyboard a second time, which addOverlayControl refuses with an exception.
    if (mKeyboard->getKeyboardTarget() == target)
    {
        mKeyboard->setKeyboardTarget(target);
        return;
    }
    // The keyboard has to leave the list of controls before it can be added again below for the
    // new target.
    if (mKeyboard->getKeyboardTarget())
        hideOverlayKeyboard();
    mKeyboard->setKeyboardTarget(target);
    std::shared_ptr<cOverlayControl> const dock = control->getDock();
    Rect const area = dock ? dock->getBounds() : mRootContainer->getBounds();
    zopMath::Dimension2<int> const size = mKeyboard->fitToSize({area.width, area.height});
    // Leaves a margin of 8 at the sides and the bottom when the fitted size fills the width. In an
    // area of 800 by 600 at (0, 0) with a fitted size of 800 by 200, the keyboard is 784 wide at x
    // = 8 and y = 392, ending at 592.
    int const width = size.width - 16;
    mKeyboard->setBounds(
        {area.x + (area.width - width) / 2, area.y + area.height - size.height - 8, width, size.height});
    addOverlayControl(mKeyboard, UINT32_MAX);
}

void cOverlayController::hideOverlayKeyboard()
{
    if (!mKeyboard)
        return;
    // Does nothing if the keyboard is not in the list, so hiding one that is not shown is allowed.
    removeOverlayControl(mKeyboard);
    mKeyboard->setKeyboardTarget(nullptr);
}

void cOverlayController::growRootDirtyRegion(sOverlayRegion const& region)
{
    // Straight into the root's region: a root repaint request follows anyway.
    mRootContainer->addDirtyRegion(region, -1);
    mRootContainer->mRepaintRequested.fire(*mRootContainer);
}

void cOverlayController::showPopup(std::shared_ptr<cOverlayControlContainer> const& parent,
                                   std::shared_ptr<cOverlayControl> const& popup, int32_t behavior)
{
    // Closes popups from the top until one is found that is the new popup's parent or holds it, so
    // a nested popup keeps the chain it was opened from. This runs before the null check below:
    // without a parent no popup is related and all of them close.
    while (!mPopups.empty())
    {
        auto const top = mPopups.back().mPopup;
        bool related = false;
        for (auto walk = parent; walk && !related; walk = walk->getParentContainer())
            related = walk == top;
        if (related)
            break;
        hidePopup(top);
    }
    if (!popup || !parent)
        return;
    mPopups.push_back({parent, popup, behavior});
    // Weak, so that a listener stored in the popup does not keep the parent alive.
    std::weak_ptr<cOverlayControlContainer> weakParent = parent;
    popup->mRepaintRequested.connect(this,
                                     [this, weakParent](cOverlayControl& control)
                                     {
                                         auto shownParent = weakParent.lock();
                                         if (!shownParent)
                                             return;
                                         Point const o = originOf(*shownParent);
                                         growRootDirtyRegion(control.getDirtyRegion().movedBy(o.x, o.y));
                                     });
    // The root becomes the parent container although the popup's bounds stay relative to the
    // control that opened it. That is why painting and routing add the origin of the recorded
    // parent themselves.
    popup->setParentContainer(mRootContainer);
    parent->setCurrentPopup(popup);
    popup->setVisible(true);
    // The popup may have appeared under a pointer that is not moving, so the hit test is run again
    // at its last location to update the hover state.
    handleHitTest({mLastPointerLocation, 0, kSourceMouse, true});
    Point const o = originOf(*parent);
    growRootDirtyRegion(popup->getDirtyRegion().movedBy(o.x, o.y));
}

void cOverlayController::hidePopup(std::shared_ptr<cOverlayControl> const& popup)
{
    auto shown = std::find_if(mPopups.begin(), mPopups.end(),
                              [&popup](auto const& record) { return record.mPopup == popup; });
    if (!popup || shown == mPopups.end())
        return;
    // Popups above the requested one were opened later and go first, from the top down.
    while (mPopups.back().mPopup != popup)
    {
        sPopupRecord const record = mPopups.back();
        mPopups.pop_back();
        closePopup(record);
    }
    sPopupRecord const record = mPopups.back();
    // Taken off the stack before closePopup runs, so that code called during closing no longer
    // finds this popup; the copied record keeps it and its parent alive until then.
    mPopups.pop_back();
    closePopup(record);
}

void cOverlayController::closePopup(sPopupRecord const& record)
{
    if (mRootContainer->getHoveredControl() == record.mPopup)
        setCurrentOverlayControl(nullptr, {0, 0}, kSourceGesture);
    Point const o = originOf(*record.mParent);
    // The popup's place is read before it is hidden and detached, since that is the area to be
    // repainted.
    Rect const p = record.mPopup->getBounds();
    record.mPopup->setVisible(false);
    // The region is given by its edges and reaches one unit further at the left and top. With an
    // origin of (100, 50) and a popup at (10, 20) of 200 by 80, it runs from (109, 69) to (310,
    // 150).
    growRootDirtyRegion({o.x + p.x - 1, o.y + p.y - 1, o.x + p.x + p.width, o.y + p.y + p.height});
    record.mPopup->mRepaintRequested.disconnect(this);
    record.mPopup->setParentContainer(nullptr);
    record.mParent->setCurrentPopup(nullptr);
    // Focus left inside the closed popup would send keys to a control no longer shown, so it is
    // dropped. The comparison depends on the popup having been detached above, which makes it the
    // root of its own controls.
    auto focused = mRootContainer->getFocusedControl(true);
    if (focused && focused->getRootContainer() == record.mPopup)
        mRootContainer->setFocusedControl(nullptr);
    else if (auto child = mRootContainer->getFocusedControl(false);
             child && child->getRootContainer() != record.mPopup)
        child->repaint();
}

bool cOverlayController::closeDismissiblePopups()
{
    if (mPopups.empty())
        return false;
    // Taken before the loop: the answer is whether the top popup can be dismissed, which is the
    // same as whether at least one will be closed.
    bool const result = mPopups.back().mBehavior & kPopupDismissOnOutsideTap;
    // Stops at the first popup without the flag. With a fixed popup at the bottom and two
    // dismissible ones above it, the two close and the fixed one stays.
    while (!mPopups.empty() && (mPopups.back().mBehavior & kPopupDismissOnOutsideTap))
    {
        sPopupRecord const record = mPopups.back();
        mPopups.pop_back();
        closePopup(record);
    }
    return result;
}

cOverlayController::Rect
cOverlayController::getAbsoluteBounds(std::shared_ptr<cOverlayControl> const& control)
{
    for (auto it = mPopups.rbegin(); it != mPopups.rend(); ++it)
    {
        if (it->mPopup == control)
            return it->mPopup->getBounds();
        if (auto* containable = dynamic_cast<cOverlayControlContainable*>(it->mPopup.get()))
        {
            Rect const r = containable->getBoundsOf(control);
            // An all-zero rectangle counts as not found, so the search goes on through the popups
            // below and ends at the root container.
            if (!(r == Rect{}))
                return r;
        }
    }
    return mRootContainer->getBoundsOf(control);
}

} // namespace zopUI
