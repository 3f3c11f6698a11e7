// Popovers on a desktop without a compositing manager (openbox): what lies
// just right of and below a popover's frame is what the screen shows once it
// closed, not the black of a shadow's transparent pixels; nor is the strip
// above it, where its arrow would be. Checked on the
// screen as a person sees it, for the bookmarks popup and a menu bar menu.
#include "app/bookmarkviews/cFavoritesPopup.h"

// Last: the X11 headers they bring define names that other headers use.
#include "../scenarios/ScenarioSupport.h"
#include "ScreenCapture.h"
#include "WindowManager.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{

using namespace std::chrono_literals;

// The band beside the popover's frame, on the screen.
constexpr int kBand = 8;

struct sBand
{
    int mChecked = 0;
    int mTurnedBlack = 0; // pixels black on the screen that were not before
};

bool dark(std::array<int, 3> const& rgb)
{
    return std::max({rgb[0], rgb[1], rgb[2]}) < 40;
}

// The popover's frame (its "contents" node) in screen coordinates.
GdkRectangle frameOnScreen(GtkWidget* popover)
{
    GtkWidget* frame = gtk_widget_get_first_child(popover);
    while (frame && std::strcmp(gtk_widget_get_css_name(frame), "contents") != 0)
        frame = gtk_widget_get_next_sibling(frame);
    graphene_rect_t bounds;
    if (!frame || !gtk_widget_compute_bounds(frame, popover, &bounds))
        return {};
    double offsetX = 0, offsetY = 0;
    gtk_native_get_surface_transform(GTK_NATIVE(popover), &offsetX, &offsetY);
    Display* const display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    ::Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(display, gdk_x11_surface_get_xid(gtk_native_get_surface(GTK_NATIVE(popover))),
                          DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x + int(offsetX + bounds.origin.x), y + int(offsetY + bounds.origin.y), int(bounds.size.width),
            int(bounds.size.height)};
}

// The bands right of and below the frame, compared with the screen without
// the popover (taken after it closed: the lesson page may still have been
// drawing before it opened).
sBand bandBeside(GdkRectangle const& frame, ui_test::sScreen const& shown, ui_test::sScreen const& without)
{
    sBand band;
    auto const look = [&](int x, int y)
    {
        if (x < 0 || y < 0 || x >= shown.mWidth || y >= shown.mHeight)
            return;
        ++band.mChecked;
        if (dark(shown.at(x, y)) && !dark(without.at(x, y)))
            ++band.mTurnedBlack;
    };
    for (int y = frame.y + kBand; y < frame.y + frame.height; ++y)
        for (int x = frame.x + frame.width; x < frame.x + frame.width + kBand; ++x)
            look(x, y);
    for (int y = frame.y + frame.height; y < frame.y + frame.height + kBand; ++y)
        for (int x = frame.x + kBand; x < frame.x + frame.width + kBand; ++x)
            look(x, y);
    return band;
}

// The band above the frame, where a popover below its anchor has its arrow.
sBand bandAbove(GdkRectangle const& frame, ui_test::sScreen const& shown, ui_test::sScreen const& without)
{
    sBand band;
    for (int y = std::max(frame.y - kBand, 0); y < frame.y; ++y)
        for (int x = std::max(frame.x, 0); x < std::min(frame.x + frame.width, shown.mWidth); ++x)
        {
            ++band.mChecked;
            if (dark(shown.at(x, y)) && !dark(without.at(x, y)))
                ++band.mTurnedBlack;
        }
    return band;
}

class PopoverShadowScenarioTest : public scenario::cScenarioTest
{
};

TEST_F(PopoverShadowScenarioTest, PopoversDrawNoShadowWithoutACompositor)
{
    ui_test::WindowManager manager;
    ASSERT_TRUE(manager.waitUntilRunning()) << "openbox (scripts/install-deps) does not run";
    ASSERT_FALSE(gdk_display_is_composited(gdk_display_get_default()));
    sBand bookmarks, arrowSide, menu;
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            ASSERT_TRUE(ui_test::waitUntilDrawn(window));
            auto const button = toolbarButtonOf<Quoravex::cFavoritesPopup>();
            ASSERT_TRUE(button);
            scenario::click(toolbarItemWidget(*button));
            GtkWidget* const popover = scenario::shownPopover(*button->popupWindow());
            ASSERT_TRUE(popover);
            ui_test::sScreen const withPopup = ui_test::captureScreen("popover-shadow-1-bookmarks");
            ASSERT_FALSE(withPopup.empty()) << "import (ImageMagick) did not capture the screen";
            GdkRectangle const popupFrame = frameOnScreen(popover);
            button->popupWindow()->setVisible(false);
            ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }));
            ASSERT_TRUE(ui_test::waitUntilDrawn(window));
            ui_test::sScreen const closed = ui_test::captureScreen("popover-shadow-2-closed");
            bookmarks = bandBeside(popupFrame, withPopup, closed);
            arrowSide = bandAbove(popupFrame, withPopup, closed);

            ui_test::XInput input;
            ui_test::clickLabel(input, scenario::menuBar(), "Help");
            GtkWidget* shown = nullptr;
            ASSERT_TRUE(ui_test::waitUntil(
                [&]
                {
                    shown = ui_test::findWidget(
                        scenario::menuBar(), [](GtkWidget* widget)
                        { return GTK_IS_POPOVER(widget) && gtk_widget_get_mapped(widget); });
                    return shown != nullptr;
                }));
            ASSERT_TRUE(ui_test::waitUntilDrawn(shown));
            ui_test::sScreen const withMenu = ui_test::captureScreen("popover-shadow-3-menu");
            GdkRectangle const menuFrame = frameOnScreen(shown);
            input.key(XK_Escape);
            ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(shown); }));
            ASSERT_TRUE(ui_test::waitUntilDrawn(window));
            menu = bandBeside(menuFrame, withMenu, ui_test::captureScreen("popover-shadow-4-closed"));
        });
    EXPECT_EQ(code, 0);
    EXPECT_GT(bookmarks.mChecked, 0);
    EXPECT_EQ(bookmarks.mTurnedBlack, 0)
        << "of " << bookmarks.mChecked << " pixels beside the bookmarks popup";
    EXPECT_EQ(arrowSide.mTurnedBlack, 0)
        << "of " << arrowSide.mChecked << " pixels above the bookmarks popup";
    EXPECT_GT(menu.mChecked, 0);
    EXPECT_EQ(menu.mTurnedBlack, 0) << "of " << menu.mChecked << " pixels beside the Help menu";
}

} // namespace
