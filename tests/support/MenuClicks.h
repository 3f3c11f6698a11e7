#pragma once

// Pointer clicks on menu items, which may sit in popovers: surfaces of their own.

#include "UiTest.h"
#include "platform/toolkit/ObjectRef.h"

#include <sstream>
#include <string>

namespace ui_test
{

// Where the pointer is and what lies under it, for a widget that did not see
// the pointer come: the X window under the pointer against the widget's own
// surface, and the widget GTK finds at the widget's middle.
inline std::string pointerReport(GtkWidget* widget, int x, int y)
{
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX, &windowY,
                  &mask);
    GtkNative* const native = gtk_widget_get_native(widget);
    if (!native || !gtk_native_get_surface(native))
        return "the pointer was sent to " + std::to_string(x) + "," + std::to_string(y) +
               " but the widget's window went meanwhile";
    graphene_point_t const middle =
        GRAPHENE_POINT_INIT(gtk_widget_get_width(widget) / 2.0f, gtk_widget_get_height(widget) / 2.0f);
    graphene_point_t inNative{};
    GtkWidget* const picked =
        gtk_widget_compute_point(widget, GTK_WIDGET(native), &middle, &inNative)
            ? gtk_widget_pick(GTK_WIDGET(native), inNative.x, inNative.y, GTK_PICK_DEFAULT)
            : nullptr;
    std::ostringstream report;
    report << "the pointer was sent to " << x << "," << y << " and is at " << rootX << "," << rootY
           << " (buttons 0x" << std::hex << (mask >> 8) << std::dec << ") over X window 0x" << std::hex
           << child << " where the widget's surface is 0x"
           << gdk_x11_surface_get_xid(gtk_native_get_surface(native)) << std::dec << "; GTK finds "
           << (picked ? G_OBJECT_TYPE_NAME(picked) : "nothing") << (picked == widget ? " (the widget)" : "")
           << " at its middle; the widget is " << (gtk_widget_get_mapped(widget) ? "mapped" : "not mapped")
           << ", state flags 0x" << std::hex << gtk_widget_get_state_flags(widget);
    return report.str();
}

// Whether the widget is still in a window that is on screen.
inline bool onScreen(GtkWidget* widget)
{
    GtkNative* const native = gtk_widget_get_native(widget);
    return native && gtk_native_get_surface(native) && gtk_widget_get_mapped(widget);
}

// Moves the pointer to the middle of a widget, also one in a popover (its own
// surface), and waits until the widget sees the pointer over it. The widget is
// held meanwhile: when its window goes, the wait fails instead of reading it.
inline void pointAt(GtkWidget* widget)
{
    auto const held = platform::toolkit::ObjectRef<GtkWidget>::share(widget);
    ASSERT_TRUE(onScreen(widget)) << "the widget to point at is not on screen";
    GtkNative* native = gtk_widget_get_native(widget);
    graphene_point_t const middle =
        GRAPHENE_POINT_INIT(gtk_widget_get_width(widget) / 2.0f, gtk_widget_get_height(widget) / 2.0f);
    graphene_point_t inNative;
    ASSERT_TRUE(gtk_widget_compute_point(widget, GTK_WIDGET(native), &middle, &inNative));
    double surfaceX = 0, surfaceY = 0;
    gtk_native_get_surface_transform(native, &surfaceX, &surfaceY);
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    ::Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(display, gdk_x11_surface_get_xid(gtk_native_get_surface(native)),
                          DefaultRootWindow(display), int(inNative.x + surfaceX), int(inNative.y + surfaceY),
                          &x, &y, &child);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
    ASSERT_TRUE(waitUntil(
        [&] { return !onScreen(widget) || (gtk_widget_get_state_flags(widget) & GTK_STATE_FLAG_PRELIGHT); }))
        << pointerReport(widget, x, y);
    ASSERT_TRUE(onScreen(widget)) << pointerReport(widget, x, y);
}

// Clicks the middle of the widget, also one in a popover.
inline void clickMiddle(XInput& input, GtkWidget* widget, unsigned button = 1)
{
    ASSERT_NO_FATAL_FAILURE(pointAt(widget));
    input.button(button, true);
    input.button(button, false);
}

// Clicks the label showing the text under the root once its window is drawn.
inline void clickLabel(XInput& input, GtkWidget* root, std::string const& text)
{
    GtkWidget* label = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (label = findLabel(root, text)) != nullptr; })) << text;
    auto const held = platform::toolkit::ObjectRef<GtkWidget>::share(label);
    GtkNative* const native = gtk_widget_get_native(label);
    ASSERT_TRUE(native) << text << ": the label's window went";
    auto const window = platform::toolkit::ObjectRef<GtkWidget>::share(GTK_WIDGET(native));
    ASSERT_TRUE(waitUntilDrawn(window.get())) << text;
    ASSERT_TRUE(onScreen(label)) << text << ": the label's window went";
    clickMiddle(input, label);
}

} // namespace ui_test
