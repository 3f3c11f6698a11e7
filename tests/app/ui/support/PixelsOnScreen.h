#pragma once

// How many pixels of a widget's place on the X screen are of a kind, for words
// drawn where no picture of the widget alone shows them as the screen does (a
// greyed row draws its words pale; a web page draws in a process of its own).
// Included after the running application's support (it brings the X11 headers).

#include "ScreenCapture.h"
#include "UiTest.h"
#include "WidgetOnScreen.h"

#include <algorithm>
#include <array>

namespace app_test
{

template <typename Kind>
int pixelsOnScreen(ui_test::sScreen const& screen, GtkWidget* widget, Kind const& isOfKind)
{
    auto const place = screen.empty() ? std::nullopt : widgetOnScreen(widget);
    if (!place)
        return 0;
    int const left = place->mLeft;
    int const top = place->mTop;
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(top + place->mHeight, screen.mHeight); ++y)
        for (int x = std::max(left, 0); x < std::min(left + place->mWidth, screen.mWidth); ++x)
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
