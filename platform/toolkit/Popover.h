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

// GTK leaves its window's keyboard focus on a widget of a popover that
// closed; the window's keys would then go to the hidden popover, and none
// (Control+Q among them) would reach the window. Called as a GTK popover
// closes, this gives the window the focus back from it.
void takeFocusBackFrom(GtkWidget* popover);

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
    // Up for its owner: on the screen, or off it while a modal window is up
    // (see keepModalWindowsAbovePopovers).
    bool isShown() const;

    void setOnShown(std::function<void()> handler) { mOnShown = std::move(handler); }
    void setOnClosed(std::function<void()> handler) { mOnClosed = std::move(handler); }

    // Takes the shown popover off the screen, and brings it back, without
    // reporting either: for its owner it stays up, and the widget in it that
    // held the keyboard holds it again. A popover whose anchor is no longer on
    // the screen when it would come back is closed instead.
    void withdraw();
    void bringBack();

private:
    void detach();
    void giveBackKeyboard();

    ObjectRef<GtkWidget> mPopover;
    ObjectRef<GtkWidget> mAnchor;
    bool mWithdrawn = false;
    // The widget in the popover that held the keyboard when it was withdrawn;
    // emptied when that widget goes.
    GWeakRef mFocus;
    std::function<void()> mOnShown;
    std::function<void()> mOnClosed;
};

// Without a compositing manager the transparent pixels of a popover's surface
// (its shadow, the corners its rounding cuts off) show black: on such a
// display every popover is drawn square and without a shadow. Follows the
// display when a compositing manager starts or ends.
void drawPopoversForCompositing(GdkDisplay* display);

// Keeps every modal window of the application above the popovers: while one
// is up, the popovers of the application's other windows are off the screen.
// A window manager stacks only the windows it manages, and a popover's
// surface, which is none of them, would lie over the modal window while that
// holds the keyboard. A Popover is withdrawn and comes back once the last
// modal window has gone (unless it was closed meanwhile); the others (menus,
// lists) close. From the first call on every window of the application is
// watched; later calls do nothing.
void keepModalWindowsAbovePopovers();

// Counts as a modal window up for as long as it lives: for one the
// application shows outside its own windows (the desktop's file chooser may
// run in another process).
class ModalScope
{
public:
    ModalScope();
    ~ModalScope();
    ModalScope(ModalScope const&) = delete;
    ModalScope& operator=(ModalScope const&) = delete;
};

} // namespace platform::toolkit
