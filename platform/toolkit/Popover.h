#pragma once

#include "platform/toolkit/Geometry.h"
#include "platform/toolkit/ObjectRef.h"

#include <functional>

typedef struct _GdkDisplay GdkDisplay;
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

namespace platform::toolkit
{

class View;

// A popover: a small borderless surface with an arrow pointing at a rectangle
// of an anchor view (no arrow where the display does not composite). It holds one content view at a fixed
// size. With auto-hide a click outside it or Escape closes it; the closed handler runs however it closes.
class Popover
{
public:
    // The side of the rectangle the popover prefers.
    enum class Edge
    {
        kTop,
        kBottom,
        kLeft,
        kRight,
    };

    Popover();
    ~Popover();
    Popover(Popover const&) = delete;
    Popover& operator=(Popover const&) = delete;

    GtkWidget* widget() const { return mPopover.get(); }
    void setContentView(View& view);
    void setContentSize(sSize const& size);
    void setAutoHide(bool autoHide);
    bool autoHide() const;

    // Shows the popover pointing at the rectangle (in the anchor's coordinates,
    // bottom-left origin); the anchor is kept until the popover is closed.
    void show(View const& anchor, sRect const& rect, Edge edge);
    void close();
    bool isShown() const;

    void setOnShown(std::function<void()> handler) { mOnShown = std::move(handler); }
    void setOnClosed(std::function<void()> handler) { mOnClosed = std::move(handler); }

private:
    void detach();

    ObjectRef<GtkWidget> mPopover;
    ObjectRef<GtkWidget> mAnchor;
    std::function<void()> mOnShown;
    std::function<void()> mOnClosed;
};

// Without a compositing manager the transparent pixels of a popover's surface
// (its shadow, the corners its rounding cuts off) show black: on such a
// display every popover is drawn square and without a shadow. Follows the
// display when a compositing manager starts or ends.
void drawPopoversForCompositing(GdkDisplay* display);

// Closes every popover shown in the window, the innermost first, as a
// popover does when another window takes the focus. A modal window opened
// over the window must not lie under them: a window manager stacks only the
// windows it manages, and a popover's surface is none of them.
void closePopoversOf(GtkWindow* window);

} // namespace platform::toolkit
