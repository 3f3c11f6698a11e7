#pragma once

// How many pixels of a widget's place on the X screen are of a kind, for words
// drawn where no picture of the widget alone shows them as the screen does (a
// greyed row draws its words pale; a web page draws in a process of its own).
// Included after the running application's support (it brings the X11 headers).

#include "ScreenCapture.h"
#include "UiTest.h"

#include <algorithm>
#include <array>

namespace app_test
{

template <typename Kind>
int pixelsOnScreen(ui_test::sScreen const& screen, GtkWidget* widget, Kind const& isOfKind)
{
    GtkNative* const native = gtk_widget_get_native(widget);
    graphene_rect_t bounds;
    if (screen.empty() || !native || !gtk_native_get_surface(native) ||
        !gtk_widget_compute_bounds(widget, GTK_WIDGET(native), &bounds))
        return 0;
    double surfaceX = 0, surfaceY = 0;
    gtk_native_get_surface_transform(native, &surfaceX, &surfaceY);
    Display* const display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    ::Window child = 0;
    int left = 0, top = 0;
    XTranslateCoordinates(display, gdk_x11_surface_get_xid(gtk_native_get_surface(native)),
                          DefaultRootWindow(display), int(bounds.origin.x + surfaceX),
                          int(bounds.origin.y + surfaceY), &left, &top, &child);
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(top + int(bounds.size.height), screen.mHeight); ++y)
        for (int x = std::max(left, 0); x < std::min(left + int(bounds.size.width), screen.mWidth); ++x)
            count += isOfKind(screen.at(x, y)) ? 1 : 0;
    return count;
}

// Red ink, the colour of an error's words, also drawn pale.
inline bool isRed(std::array<int, 3> const& rgb)
{
    return rgb[0] - std::max(rgb[1], rgb[2]) > 60;
}

// Dark ink, the colour of text.
inline bool isDark(std::array<int, 3> const& rgb)
{
    return std::max({rgb[0], rgb[1], rgb[2]}) < 100;
}

} // namespace app_test
