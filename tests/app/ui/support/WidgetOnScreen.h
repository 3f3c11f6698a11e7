#pragma once

// Where a widget stands on the X screen, for tests that read it off a capture of
// the whole screen. Included after the running application's support (it brings
// the X11 headers).

#include "UiTest.h"

#include <optional>

namespace app_test
{

struct sScreenPlace
{
    int mLeft = 0;
    int mTop = 0;
    int mWidth = 0;
    int mHeight = 0;
};

// The widget's rectangle in the root window's pixels; none while it has no surface.
inline std::optional<sScreenPlace> widgetOnScreen(GtkWidget* widget)
{
    GtkNative* const native = gtk_widget_get_native(widget);
    graphene_rect_t bounds;
    if (!native || !gtk_native_get_surface(native) ||
        !gtk_widget_compute_bounds(widget, GTK_WIDGET(native), &bounds))
        return std::nullopt;
    double surfaceX = 0, surfaceY = 0;
    gtk_native_get_surface_transform(native, &surfaceX, &surfaceY);
    Display* const display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    ::Window child = 0;
    sScreenPlace place{0, 0, int(bounds.size.width), int(bounds.size.height)};
    XTranslateCoordinates(display, gdk_x11_surface_get_xid(gtk_native_get_surface(native)),
                          DefaultRootWindow(display), int(bounds.origin.x + surfaceX),
                          int(bounds.origin.y + surfaceY), &place.mLeft, &place.mTop, &child);
    return place;
}

} // namespace app_test
