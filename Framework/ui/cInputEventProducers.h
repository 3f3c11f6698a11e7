#pragma once

#include "core/EventBase.h"
#include "ui/UITypes.h"
#include "ui/cKeyEvent.h"
#include "uibase/cMouseEvent.h"

#include <cstdint>
#include <memory>

namespace zopUtilities
{
class cLog;
class cTimer;
} // namespace zopUtilities

namespace zopUI
{

// The mouse listener lists of a component and how an event travels through
// them: to the capture listeners while a controller holds the mouse, else to
// the mouse listeners until one consumes it. With press and hold on, a press
// that no other event follows within 300 ms (timed on the main loop's clock)
// is reported once more as "pressed and held".
class cMouseEventProducer
{
public:
    cMouseEventProducer();
    virtual ~cMouseEventProducer();
    cMouseEventProducer(cMouseEventProducer const&) = delete;
    cMouseEventProducer& operator=(cMouseEventProducer const&) = delete;

    virtual Location getMousePosition() const = 0;

    zopCore::EventBase<cMouseEvent const&> mouseListeners;
    zopCore::EventBase<cMouseEvent const&> wheelListeners;
    zopCore::EventBase<bool> mouseOverChanged;
    zopCore::EventBase<bool> mouseEventsEnabledChanged;
    zopCore::EventBase<cMouseEvent const&> captureListeners;

    void fireMouseEvent(cMouseEvent const& event);
    void fireMouseWheelEvent(cMouseEvent const& event);
    void setPressAndHoldEnabled(bool enabled);
    bool isPressAndHoldEnabled() const { return mPressAndHold; }
    void setMouseOver(bool over);
    bool isMouseOver() const { return mMouseOver; }
    void setDoubleClickEnabled(bool enabled) { mDoubleClick = enabled; }
    bool isDoubleClickEnabled() const { return mDoubleClick; }
    void enableMouseEvents();
    void disableMouseEvents();
    bool isMouseEventsEnabled() const { return mMouseEventsEnabled; }
    bool hasMouseCapture() const { return captureListeners.hasConnections(); }
    cMouseEvent const& getLastMotion() const { return mLastMotion; }
    void setEventLog(std::shared_ptr<zopUtilities::cLog> log) { mMouseLog = std::move(log); }
    std::shared_ptr<zopUtilities::cLog> getEventLog() const { return mMouseLog; }

private:
    bool mMouseEventsEnabled = true;
    bool mPressAndHold = false;
    bool mMouseOver = false;
    bool mDoubleClick = true;
    std::unique_ptr<zopUtilities::cTimer> mTimer;
    uint8_t mTimerListener = 0;
    cMouseEvent mLastPress;
    cMouseEvent mLastMotion;
    std::shared_ptr<zopUtilities::cLog> mMouseLog;
};

class cComponent;

// The key listener list of a component. A key event that no listener consumes
// bubbles to the enclosing containers up to the window.
class cKeyEventProducer
{
public:
    cKeyEventProducer() = default;
    virtual ~cKeyEventProducer() = default;
    cKeyEventProducer(cKeyEventProducer const&) = delete;
    cKeyEventProducer& operator=(cKeyEventProducer const&) = delete;

    zopCore::EventBase<cKeyEvent const&, int&> keyListeners;

    // The reply of the first listener, here or in an enclosing container, that
    // handled the event; 1 when none did.
    int fireKeyEvent(cKeyEvent const& event, std::shared_ptr<cComponent> const& component);
    void enableKeyEvents() { mKeyEventsEnabled = true; }
    void disableKeyEvents() { mKeyEventsEnabled = false; }
    bool isKeyEventsEnabled() const { return mKeyEventsEnabled; }
    void setEventLog(std::shared_ptr<zopUtilities::cLog> log) { mKeyLog = std::move(log); }
    std::shared_ptr<zopUtilities::cLog> getEventLog() const { return mKeyLog; }

private:
    bool mKeyEventsEnabled = true;
    std::shared_ptr<zopUtilities::cLog> mKeyLog;
};

} // namespace zopUI
