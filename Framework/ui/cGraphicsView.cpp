/*
 * Joins a component with gesture and manipulation producers: the constructor wires mouse, wheel
 * and gesture events into the manipulation producer. The animated flag is kept apart from the
 * registration with the animator, because that needs a shared owner. A view flagged before it has
 * one is registered when it is about to be shown.
 */
#include "ui/cGraphicsView.h"

#include "ui/cGraphicsViewAnimator.h"
#include "utilities/cPrependLog.h"

namespace zopUI
{

cGraphicsView::cGraphicsView() : cComponent(false)
{
    displayableWillChange.addConnection(this, &cGraphicsView::onDisplayableWillChange);
    mouseListeners.connect(this, [this](cMouseEvent const& event)
                           { cManipulationEventProducer::onMouseEvent(event); });
    wheelListeners.connect(this, [this](cMouseEvent const& event)
                           { cManipulationEventProducer::onMouseEvent(event); });
    // The pointer leaving the view ends its being the touched one.
    mouseOverChanged.connect(this,
                             [this](bool over)
                             {
                                 if (!over)
                                     setActive(false);
                             });
    gestureEvent.connect(this, [this](cGestureEvent const& event, GestureEventAction&)
                         { cManipulationEventProducer::onGestureEvent(event); });
    tapBehaviorRequestEvent.connect(
        this, [this](cGestureEvent const& event, int& behavior, zopMath::Inset<float>& bounds)
        { cManipulationEventProducer::onTapBehaviorRequest(event, behavior, bounds); });
}

void cGraphicsView::disableEvents()
{
    // Gesture events have their own enabled flag, which the component's call does not cover, so
    // both are switched together.
    disableGestureEvents();
    cComponent::disableEvents();
}

void cGraphicsView::enableEvents()
{
    enableGestureEvents();
    cComponent::enableEvents();
}

void cGraphicsView::setEventLog(std::shared_ptr<zopUtilities::cLog> log)
{
    mEventLog = std::move(log);
    // Without a log each producer receives null instead of a prefixing log around nothing.
    auto prefixed = [this](char const* prefix) -> std::shared_ptr<zopUtilities::cLog>
    { return mEventLog ? std::make_shared<zopUtilities::cPrependLog>(mEventLog, prefix) : nullptr; };
    cMouseEventProducer::setEventLog(prefixed("T0"));
    cGestureEventProducer::setEventLog(prefixed("T1"));
    cManipulationEventProducer::setEventLog(prefixed("T2"));
    cKeyEventProducer::setEventLog(prefixed("T3"));
}

cGraphicsView::~cGraphicsView()
{
    // The view's weak pointer has already expired here, so it cannot be handed to removeView; the
    // animator drops expired entries instead. The check avoids asking for an animator that does
    // not exist.
    if (cGraphicsViewAnimator::exists())
        cGraphicsViewAnimator::get().purgeExpired();
}

void cGraphicsView::setAnimated(bool animated)
{
    if (animated == mAnimated)
        return;
    // Set before the event fires, so listeners read the new value and a repeated call with it
    // returns at once.
    mAnimated = animated;
    animatedChanged.fire(animated);
    auto& animator = cGraphicsViewAnimator::get();
    // Without an owner yet the view is registered when it is first shown.
    auto const self = std::dynamic_pointer_cast<cGraphicsView>(weak_from_this().lock());
    if (!self)
        return;
    if (animated)
        animator.addView(self);
    else
        animator.removeView(self);
}

void cGraphicsView::onDisplayableWillChange(bool& displayable)
{
    // Only the change to shown matters; a view being hidden keeps its registration here.
    if (!displayable)
        return;
    if (mAnimated)
        if (auto const self = std::dynamic_pointer_cast<cGraphicsView>(weak_from_this().lock()))
            cGraphicsViewAnimator::get().addView(self);
    repaint();
}

} // namespace zopUI
