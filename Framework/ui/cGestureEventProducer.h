#pragma once

#include "core/EventBase.h"
#include "math/Inset.h"
#include "uibase/cGestureEvent.h"

#include <cstdint>
#include <memory>

namespace zopUtilities
{
class cLog;
}

namespace zopUI
{

// The reply of gesture listeners; a dispatch starts it at 0.
using GestureEventAction = int32_t;

// Hands gesture records to its listeners and gesture controllers. One producer
// of the process is the active one: the one that received the latest touch down.
// Main thread only.
class cGestureEventProducer
{
public:
    cGestureEventProducer() = default;
    virtual ~cGestureEventProducer();
    cGestureEventProducer(cGestureEventProducer const&) = delete;
    cGestureEventProducer& operator=(cGestureEventProducer const&) = delete;

    zopCore::EventBase<cGestureEvent const&, GestureEventAction&> gestureEvent;
    zopCore::EventBase<cGestureEvent const&, int&, zopMath::Inset<float>&> tapBehaviorRequestEvent;
    zopCore::EventBase<bool> activeChanged;
    zopCore::EventBase<bool&> captureQuery;

    // Nothing while disabled (0). A touch down makes this producer the active
    // one. The listeners are called until one consumes the event; the answer is
    // the reply they leave.
    GestureEventAction fireGestureEvent(cGestureEvent const& event);
    // Listeners may change the behaviour and the tap bounds; nothing while disabled.
    void fireTapBehaviorRequest(cGestureEvent const& event, int& behavior, zopMath::Inset<float>& bounds);
    // What the listeners answer to a question that starts as no.
    bool queryGestureCapture();

    void setActive(bool active);
    bool isActive() const { return mActive; }
    void enableGestureEvents() { mEnabled = true; }
    void disableGestureEvents() { mEnabled = false; }
    bool isGestureEventsEnabled() const { return mEnabled; }
    // Gesture records have no text form: the log is kept for whoever reads it.
    void setEventLog(std::shared_ptr<zopUtilities::cLog> log) { mLog = std::move(log); }
    std::shared_ptr<zopUtilities::cLog> getEventLog() const { return mLog; }

private:
    bool mActive = false;
    bool mEnabled = true;
    std::shared_ptr<zopUtilities::cLog> mLog;
};

} // namespace zopUI
