#pragma once

#include "platform/toolkit/Geometry.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/ObjectRef.h"

#include <functional>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkEventController GtkEventController;

namespace platform::toolkit
{

// A GTK widget seen as a view: placed at a frame in its superview (a
// FrameContainer), shown or hidden, redrawn on request, with input turned into
// plain records. The view holds a reference to its widget; a superview holds
// another, as GTK parents do.
class View
{
public:
    // Takes over a new (floating) widget or adds a reference to an existing one.
    explicit View(GtkWidget* widget);
    virtual ~View();
    View(View const&) = delete;
    View& operator=(View const&) = delete;

    GtkWidget* widget() const { return mWidget.get(); }

    // The frame in the superview's coordinates (bottom-left origin).
    void setFrame(sRect const& frame);
    sRect frame() const;
    // The allocated size; zero before the view is laid out.
    sSize size() const;
    // The size the widget needs to show all of its content (for a drop-down,
    // its widest item), in points.
    sSize naturalSize() const;
    // Device pixels per point of the view's window.
    int scaleFactor() const;

    void setHidden(bool hidden);
    bool isHidden() const;
    void setToolTip(std::string const& text);
    // Asks for a redraw on the next frame.
    void setNeedsDisplay();
    void removeFromSuperview();
    bool isDescendantOf(View const& other) const;

    // Input handlers; setting one attaches the event controllers it needs.
    // Pointer records carry positions in the view's points, bottom-left origin.
    void setPointerHandler(std::function<void(sPointerEvent const&)> handler);
    void setScrollHandler(std::function<void(sScrollEvent const&)> handler);
    // Answers whether the key was handled; unhandled keys go on to the parent.
    void setKeyHandler(std::function<bool(sKeyEvent const&)> handler);

    // A cursor by its CSS name ("default", "pointer", "crosshair", "grab", ...).
    void setCursorName(std::string const& name);

protected:
    void addController(GtkEventController* controller);

private:
    void sendPointer(sPointerEvent::Kind kind, double x, double y, GtkEventController* controller,
                     int clickCount);

    ObjectRef<GtkWidget> mWidget;
    std::vector<GtkEventController*> mControllers;
    std::function<void(sPointerEvent const&)> mPointerHandler;
    std::function<void(sScrollEvent const&)> mScrollHandler;
    std::function<bool(sKeyEvent const&)> mKeyHandler;
    bool mButtonDown = false;
    bool mScrolling = false;
    double mDragStartX = 0;
    double mDragStartY = 0;
};

// The toolkit's modifier state as the flags of the input records.
unsigned toModifierFlags(unsigned gdkModifiers);

} // namespace platform::toolkit
