#pragma once

// How much of a widget the X screen shows as the widget draws it: a box or a
// dialog proven by its drawn text. Included after the running application's
// support (it brings the X11 headers).

#include "platform/toolkit/Snapshot.h"

#include "ScreenCapture.h"
#include "UiTest.h"
#include "WidgetOnScreen.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace app_test
{

// What share of the ink of the widget's text (its opaque dark pixels) the
// screen shows as the widget draws it: near 1 when nothing lies over the
// widget, low where another window or a popover covers it (the light
// backgrounds of both would look alike). Measured at the widget's place on the
// X screen against a picture of the widget drawn now (at one pixel a point).
inline double inkOnScreen(ui_test::sScreen const& screen, GtkWidget* widget)
{
    auto const place = screen.empty() ? std::nullopt : widgetOnScreen(widget);
    if (!place)
        return 0;
    int const left = place->mLeft;
    int const top = place->mTop;
    int const width = place->mWidth;
    int const height = place->mHeight;
    auto const picture = platform::toolkit::snapshotWidget(widget, width, height);
    if (!picture || width <= 0 || height <= 0)
        return 0;
    std::vector<uint8_t> drawn(size_t(width) * size_t(height) * 4);
    gdk_texture_download(picture.get(), drawn.data(), size_t(width) * 4);
    int ink = 0;
    int same = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t const* const p = drawn.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            if (p[3] != 255 || std::max({p[0], p[1], p[2]}) >= 100)
                continue;
            ++ink;
            int const sx = left + x;
            int const sy = top + y;
            if (sx < 0 || sy < 0 || sx >= screen.mWidth || sy >= screen.mHeight)
                continue;
            auto const shown = screen.at(sx, sy);
            if (std::abs(shown[0] - p[2]) <= 24 && std::abs(shown[1] - p[1]) <= 24 &&
                std::abs(shown[2] - p[0]) <= 24)
                ++same;
        }
    return ink ? double(same) / ink : 0;
}

} // namespace app_test
