/*
 * Connects a controller to one gesture producer at a time and passes its three events on to
 * virtual operations, writing their results back through the event's reference arguments.
 */
#include "ui/cGestureController.h"

namespace zopUI
{

cGestureController::~cGestureController()
{
    // The producer is shared and may outlive the controller, so its connections to this object
    // must go first.
    detach();
}

void cGestureController::detach()
{
    if (!mProducer)
        return;
    mProducer->gestureEvent.removeConnection(this, &cGestureController::handleGesture);
    mProducer->tapBehaviorRequestEvent.removeConnection(this, &cGestureController::handleTapBehavior);
    mProducer->captureQuery.removeConnection(this, &cGestureController::handleQuery);
    mProducer.reset();
}

void cGestureController::attach(std::shared_ptr<cGestureEventProducer> producer, bool first)
{
    // Runs even when the same producer is given again, so no handler is connected twice.
    detach();
    mProducer = std::move(producer);
    if (!mProducer)
        return;
    if (first)
        mProducer->gestureEvent.addConnection(this, &cGestureController::handleGesture);
    else
        mProducer->gestureEvent.addConnectionAtFront(this, &cGestureController::handleGesture);
    mProducer->tapBehaviorRequestEvent.addConnectionAtFront(this, &cGestureController::handleTapBehavior);
    mProducer->captureQuery.addConnectionAtFront(this, &cGestureController::handleQuery);
}

void cGestureController::handleGesture(cGestureEvent const& event, GestureEventAction& action)
{
    action = !mIgnoreEnabled && !isEnabled() ? 0 : onGestureEvent(event, action);
}

void cGestureController::handleTapBehavior(cGestureEvent const& event, int& behavior,
                                           zopMath::Inset<float>& bounds)
{
    onTapBehaviorRequest(event, behavior, bounds);
}

void cGestureController::handleQuery(bool& answer)
{
    // The result replaces the earlier answer; an override that wants to keep it returns the one it
    // was given.
    answer = onGestureCaptureQuery(answer);
}

} // namespace zopUI
