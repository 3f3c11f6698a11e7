#pragma once

#include "core/cString.h"
#include "ui/UITypes.h"

#include <functional>
#include <memory>
#include <optional>

namespace zopGraphics
{
class cFont;
}

namespace zopUI
{

class cComponent;

// The on-screen view that a peer shows while its component is displayable.
// The peer runs the view's life cycle through this interface only, so the rules
// of that life cycle hold for every platform and can be tested without one.
// This base is the headless view: it shows nothing and sits in no view tree.
//
// Frames are given in the superview's coordinates with the origin at its
// bottom-left corner (the peer converts from the component's top-left ones).
class cNativeView
{
public:
    cNativeView() = default;
    virtual ~cNativeView() = default;
    cNativeView(cNativeView const&) = delete;
    cNativeView& operator=(cNativeView const&) = delete;

    virtual void setFrame(Bounds const& frame) {}
    virtual void setHidden(bool hidden) {}
    // Only controls (views that take input or show text) follow the enabled
    // state and the font; other views ignore both.
    virtual void setEnabled(bool enabled) {}
    virtual void setFont(zopGraphics::cFont const& font) {}
    virtual void setToolTip(zopCore::cString const& text) {}
    // A cursor kind after aliases and disabled events are resolved.
    virtual void setCursor(int kind) {}
    // Marks the view for drawing in the next frame.
    virtual void setNeedsDisplay() {}
    // Draws as soon as the platform allows.
    virtual void display() { setNeedsDisplay(); }
    virtual void makeFirstResponder() {}
    // The component the view shows, given when the view is made, so that the
    // platform can find the component of a widget (the one holding the focus).
    virtual void setComponent(std::weak_ptr<cComponent> const& component) {}
    // What a secondary press at a point (top-left view coordinates) does: it
    // answers whether it showed a menu, and a press that did goes no further.
    using ContextMenuPresenter = std::function<bool(Location const&)>;
    virtual void setContextMenuPresenter(ContextMenuPresenter presenter) {}

    // Makes the child a subview of this one; a view that holds no subviews
    // ignores it.
    virtual void addSubview(cNativeView& child) {}
    virtual void removeFromSuperview() {}
    virtual bool hasSuperview() const { return false; }
    // True also for the view itself.
    virtual bool isDescendantOf(cNativeView const& other) const { return &other == this; }

    // The pointer in the view's top-left coordinates; none off screen.
    virtual std::optional<Location> getMousePosition() const { return std::nullopt; }
    // The platform's object (the widget), for code that needs it.
    virtual void* getNativeHandle() const { return nullptr; }
    virtual float getBackingScaleFactor() const { return 1.0f; }
};

} // namespace zopUI
