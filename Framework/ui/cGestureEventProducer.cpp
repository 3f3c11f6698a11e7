/*
 * Passes gestures to listeners and keeps one process-wide pointer to the last touched producer,
 * through which a new touch down deactivates the previous one.
 */
#include "ui/cGestureEventProducer.h"

namespace zopUI
{
namespace
{
// The producer that received the latest touch down; none once it is gone.
cGestureEventProducer* gLatestTouched = nullptr;
} // namespace

cGestureEventProducer::~cGestureEventProducer()
{
    // Otherwise the next touch down elsewhere would call a destroyed producer.
    if (gLatestTouched == this)
        gLatestTouched = nullptr;
}

GestureEventAction cGestureEventProducer::fireGestureEvent(cGestureEvent const& event)
{
    if (!mEnabled)
        return 0;
    if (event.getType() == kGestureTouchDown)
    {
        if (gLatestTouched && gLatestTouched != this)
            gLatestTouched->setActive(false);
        gLatestTouched = this;
        // Needed even if this was already the latest touched: setActive(false) may have been
        // called since, which leaves the pointer alone.
        setActive(true);
    }
    GestureEventAction reply = 0;
    // An event consumed beforehand still activates the producer but reaches no listener, and the
    // reply stays 0.
    if (!event.isConsumed())
        gestureEvent.fire([&event] { return !event.isConsumed(); }, event, reply);
    return reply;
}

void cGestureEventProducer::fireTapBehaviorRequest(cGestureEvent const& event, int& behavior,
                                                   zopMath::Inset<float>& bounds)
{
    if (mEnabled)
        tapBehaviorRequestEvent.fire(event, behavior, bounds);
}

bool cGestureEventProducer::queryGestureCapture()
{
    bool answer = false;
    captureQuery.fire(answer);
    return answer;
}

void cGestureEventProducer::setActive(bool active)
{
    if (active == mActive)
        return;
    mActive = active;
    activeChanged.fire(active);
}

} // namespace zopUI
