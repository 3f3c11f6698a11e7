#pragma once

#include "ui/NativeEvent.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace zopUI
{

class cNativeMouseEventProducer;

// Routes the platform's mouse events to the native producers (one per view):
// the producer under the pointer gets them, a drag stays with the producer
// that got the press, and entering and leaving views becomes "entered" and
// "exited" for the producers concerned (the view the pointer is over at the
// release of a drag is entered after it). Enter and exit events are dropped
// while a modal dialog is up. Scrolling is smoothed: a wheel notch without
// phases is delivered as began, changed and ended; the end of a phased scroll
// is held back for 100 ms and dropped when momentum scrolling follows, which
// ends the gesture instead. Moves during a drag or a scroll deliver nothing.
// Main thread only.
class cNativeMouseEventController
{
public:
    using ProducerPtr = std::shared_ptr<cNativeMouseEventProducer>;

    static cNativeMouseEventController& getInstance();
    virtual ~cNativeMouseEventController() = default;

    void mouseDown(sNativeEvent const& event, ProducerPtr const& producer, int32_t button);
    void mouseDragged(sNativeEvent const& event, ProducerPtr const& producer, int32_t button);
    void mouseUp(sNativeEvent const& event, ProducerPtr const& producer, int32_t button);
    void mouseEntered(sNativeEvent const& event, ProducerPtr const& producer);
    void mouseMoved(sNativeEvent const& event, ProducerPtr const& producer);
    void mouseExited(sNativeEvent const& event, ProducerPtr const& producer);
    void scrollWheel(sNativeEvent const& event, ProducerPtr const& producer);

    // Set while a modal dialog runs.
    static void setModalDialogDisplayed(bool displayed);
    static bool isModalDialogDisplayed();

    // Forgets the current producer, the drag and the scroll (tests).
    void reset();

private:
    cNativeMouseEventController() = default;
    void enter(ProducerPtr const& producer, sNativeEvent const& event);
    void exitCurrent(sNativeEvent const& event);
    void deliverPendingScrollEnd(ProducerPtr const& producer);

    ProducerPtr mCurrent;
    bool mDragging = false;
    bool mExitedDuringDrag = false;
    ProducerPtr mPending;
    bool mScrolling = false;
    std::optional<sNativeEvent> mPendingScrollEnd;
};

} // namespace zopUI
