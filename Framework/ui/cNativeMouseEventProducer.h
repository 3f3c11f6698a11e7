#pragma once

#include "ui/NativeEvent.h"
#include "ui/UITypes.h"
#include "uibase/cMouseEvent.h"

#include <cstdint>
#include <memory>

namespace zopUI
{

class cComponent;

// Turns a view's platform mouse events into the component's mouse records.
// The view calls the on... entries; they pass the process-wide controller
// (cNativeMouseEventController), which decides which producer gets the event
// and calls its handlers. Records carry the point in the view's top-left
// coordinates, truncated to whole points:
//  - a press is "pressed"; a drag is "dragged" only outside the one-point zone
//    around the press; a release is "released" after a drag or away from the
//    press, else "clicked" (or "double clicked" within 0.3 s of a click when
//    the component takes double clicks);
//  - Control with a button reports the right button;
//  - scroll records carry the phase the controller gives, and momentum
//    scrolling keeps the modifiers of the gesture that started it.
class cNativeMouseEventProducer : public std::enable_shared_from_this<cNativeMouseEventProducer>
{
public:
    explicit cNativeMouseEventProducer(std::weak_ptr<cComponent> component) : mComponent(std::move(component))
    {
    }
    virtual ~cNativeMouseEventProducer() = default;
    cNativeMouseEventProducer(cNativeMouseEventProducer const&) = delete;
    cNativeMouseEventProducer& operator=(cNativeMouseEventProducer const&) = delete;

    // Entries the view calls; ignored once the component is gone.
    void onMouseDown(sNativeEvent const& event, int32_t button);
    void onMouseDragged(sNativeEvent const& event, int32_t button);
    void onMouseUp(sNativeEvent const& event, int32_t button);
    void onMouseEntered(sNativeEvent const& event);
    void onMouseMoved(sNativeEvent const& event);
    void onMouseExited(sNativeEvent const& event);
    void onScrollWheel(sNativeEvent const& event);

    // Handlers the controller calls.
    virtual void mouseDown(sNativeEvent const& event, int32_t button);
    virtual void mouseDragged(sNativeEvent const& event, int32_t button);
    virtual void mouseUp(sNativeEvent const& event, int32_t button);
    virtual void mouseEntered(sNativeEvent const& event);
    virtual void mouseMoved(sNativeEvent const& event);
    virtual void mouseExited(sNativeEvent const& event);
    virtual void scrollWheel(sNativeEvent const& event, int32_t phase);

    bool isButtonDown() const { return mButtonDown; }
    std::shared_ptr<cComponent> getComponent() const { return mComponent.lock(); }

    // While set (a message box is up), no producer delivers records.
    static void setMouseEventsSuppressed(bool suppressed);
    static bool isMouseEventsSuppressed();

private:
    // The component while it has a view; empty otherwise.
    std::shared_ptr<cComponent> componentWithView() const;
    static Location pointOf(sNativeEvent const& event, cComponent const& component);
    void deliver(cComponent& component, cMouseEvent const& record) const;
    void deliverButton(cComponent& component, int32_t type, sNativeEvent const& event, Location point,
                       int32_t button) const;
    bool nearPress(Location point) const;

    std::weak_ptr<cComponent> mComponent;
    bool mDragged = false;
    bool mButtonDown = false;
    Location mPress;
    double mDoubleClickTime = 0.3;
    // Time stamp of the last single click; 0 after a double click.
    double mLastClickTime = 0;
    // Where the last single click was.
    Location mLastClick;
    int32_t mMomentumModifiers = 0;
};

} // namespace zopUI
