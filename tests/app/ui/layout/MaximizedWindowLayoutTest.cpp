#include "app/uimanager/cUIManager.h"
#include "ui/cToolbarSegmentedButton.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Last: the X11 headers they bring define names that other headers use.
#include "../scenarios/ScenarioSupport.h"
#include "WindowManager.h"

namespace
{

using namespace std::chrono_literals;

struct sFill
{
    int mContentWidth = 0;
    int mContentHeight = 0;
    int mRight = 0;  // the right-most edge of the views and the lesson pane
    int mBottom = 0; // their lowest edge

    // The window's insets (6) aside, the views reach the content's edges.
    bool fills() const
    {
        return mContentWidth > 0 && mContentWidth - mRight <= 8 && mContentHeight - mBottom <= 8;
    }
};

std::ostream& operator<<(std::ostream& out, sFill const& fill)
{
    return out << "content " << fill.mContentWidth << " x " << fill.mContentHeight << ", views to "
               << fill.mRight << " x " << fill.mBottom;
}

// How far the shown views and the lesson pane reach in the window's content.
sFill measureFill(GtkWidget* window)
{
    sFill fill;
    GtkWidget* const content = gtk_window_get_child(GTK_WINDOW(window));
    auto const manager = Quoravex::cUIManager::getPublished();
    if (!content || !manager)
        return fill;
    fill.mContentWidth = gtk_widget_get_width(content);
    fill.mContentHeight = gtk_widget_get_height(content);
    std::vector<std::shared_ptr<zopUI::cComponent>> parts = {manager->getLessonView()};
    for (int id = 1; id <= 8; ++id)
        parts.push_back(manager->getArea(id));
    for (auto const& part : parts)
    {
        auto* const widget = part ? static_cast<GtkWidget*>(part->getNativeHandle()) : nullptr;
        graphene_rect_t bounds;
        if (!widget || !gtk_widget_get_mapped(widget) || !gtk_widget_compute_bounds(widget, content, &bounds))
            continue;
        fill.mRight = std::max(fill.mRight, int(bounds.origin.x + bounds.size.width));
        fill.mBottom = std::max(fill.mBottom, int(bounds.origin.y + bounds.size.height));
    }
    return fill;
}

// Waits until the views fill the window in the state asked for, at another
// size than the other measure; answers the last measure.
sFill waitForFill(GtkWidget* window, bool maximized, sFill const& other = {})
{
    sFill fill;
    ui_test::waitUntil(
        [&]
        {
            fill = measureFill(window);
            return bool(gtk_window_is_maximized(GTK_WINDOW(window))) == maximized && fill.fills() &&
                   (fill.mContentWidth != other.mContentWidth ||
                    fill.mContentHeight != other.mContentHeight) &&
                   ui_test::waitUntilDrawn(window);
        },
        20s);
    return fill;
}

// The window manager's frame around the window on the screen: the top-level X
// window that holds the window's own.
struct sFrame
{
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
};

sFrame frameOf(GtkWidget* window)
{
    Display* const display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    ::Window current = gdk_x11_surface_get_xid(gtk_native_get_surface(GTK_NATIVE(window)));
    ::Window const root = DefaultRootWindow(display);
    for (;;)
    {
        ::Window rootReturn = None, parent = None;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, current, &rootReturn, &parent, &children, &count))
            return {};
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            break;
        current = parent;
    }
    ::Window rootReturn = None;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, current, &rootReturn, &x, &y, &width, &height, &border, &depth);
    return {x, y, int(width), int(height)};
}

// Drags the window's frame with the left button from a point of the screen
// by the distance given, in steps, as a hand does: after each step, until the
// window follows the pointer (the window asks the window manager to resize it
// once it has seen the press).
void dragFrame(GtkWidget* window, int fromX, int fromY, int byX, int byY)
{
    Display* const display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    XTestFakeMotionEvent(display, -1, fromX, fromY, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    int const steps = 8;
    for (int i = 1; i <= steps; ++i)
    {
        sFrame const last = frameOf(window);
        XTestFakeMotionEvent(display, -1, fromX + byX * i / steps, fromY + byY * i / steps, CurrentTime);
        XSync(display, False);
        ui_test::waitUntil(
            [&]
            {
                sFrame const now = frameOf(window);
                return now.mWidth != last.mWidth || now.mHeight != last.mHeight;
            },
            2s);
    }
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

// Asks the window manager to make the window that size, as a desktop does
// for a window moved to a small screen or sized with its keys, and waits
// until the window's frame changes or a moment has passed.
void askForSize(GtkWidget* window, int width, int height)
{
    Display* const display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    sFrame const before = frameOf(window);
    XResizeWindow(display, gdk_x11_surface_get_xid(gtk_native_get_surface(GTK_NATIVE(window))),
                  unsigned(width), unsigned(height));
    XSync(display, False);
    ui_test::waitUntil(
        [&]
        {
            sFrame const now = frameOf(window);
            return now.mWidth != before.mWidth || now.mHeight != before.mHeight;
        },
        5s);
}

// The mapped buttons of the window's title bar that do not lie wholly inside
// the window: the items a narrow window would cut.
std::vector<std::string> cutTitleBarButtons(GtkWidget* window)
{
    std::vector<std::string> cut;
    GtkWidget* const titlebar = gtk_window_get_titlebar(GTK_WINDOW(window));
    int const width = gtk_widget_get_width(window);
    std::function<void(GtkWidget*)> const visit = [&](GtkWidget* widget)
    {
        graphene_rect_t bounds;
        if (GTK_IS_BUTTON(widget) && gtk_widget_get_mapped(widget) &&
            gtk_widget_compute_bounds(widget, window, &bounds) &&
            (bounds.origin.x < 0 || bounds.origin.x + bounds.size.width > float(width)))
        {
            char const* const tip = gtk_widget_get_tooltip_text(widget);
            cut.push_back(tip ? tip : G_OBJECT_TYPE_NAME(widget));
        }
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
             child = gtk_widget_get_next_sibling(child))
            visit(child);
    };
    if (titlebar)
        visit(titlebar);
    return cut;
}

// The menus can be opened: the menu bar's titles, or the one button they fold into.
bool menusAtHand(GtkWidget* window)
{
    GtkWidget* const titlebar = gtk_window_get_titlebar(GTK_WINDOW(window));
    return ui_test::findLabel(titlebar, "Help") ||
           ui_test::findWidget(titlebar, [](GtkWidget* widget)
                               { return GTK_IS_MENU_BUTTON(widget) && gtk_widget_get_mapped(widget); });
}

using MaximizedWindowLayoutTest = app_test::RunningApplicationTest;
using NarrowWindowLayoutTest = app_test::RunningApplicationTest;

// Under a window manager the main window opens maximised; its views fill it,
// and keep filling it when the user restores it (Window > Zoom) and when the
// user drags the frame's bottom-right corner to make the window larger.
TEST_F(MaximizedWindowLayoutTest, TheViewsFillTheWindowMaximisedAndRestored)
{
    ui_test::WindowManager manager;
    ASSERT_TRUE(manager.waitUntilRunning()) << "openbox (scripts/install-deps) does not run";
    sFill maximized, restored, resized;
    sFrame before, after;
    int const code = runScenarioThenQuit({},
                                         [&](GtkWidget* window)
                                         {
                                             maximized = waitForFill(window, true);
                                             ui_test::saveScreenshot(window, "window_layout_maximized");
                                             ASSERT_TRUE(scenario::chooseMenuItem("Window", "Zoom"));
                                             restored = waitForFill(window, false, maximized);
                                             ui_test::saveScreenshot(window, "window_layout_restored");
                                             before = frameOf(window);
                                             ASSERT_GT(before.mWidth, 400);
                                             int const cornerX = before.mX + before.mWidth - 2;
                                             int const cornerY = before.mY + before.mHeight - 2;
                                             dragFrame(window, cornerX, cornerY, 120, 100);
                                             resized = waitForFill(window, false, restored);
                                             after = frameOf(window);
                                             ui_test::saveScreenshot(window, "window_layout_resized");
                                         });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(maximized.fills()) << maximized;
    EXPECT_GE(maximized.mContentWidth, 1200) << "maximised on the 1280 x 800 screen";
    EXPECT_TRUE(restored.fills()) << restored;
    EXPECT_LT(restored.mContentWidth, maximized.mContentWidth);
    EXPECT_GT(after.mWidth, before.mWidth) << "the drag made the window wider";
    EXPECT_GT(after.mHeight, before.mHeight) << "the drag made the window taller";
    EXPECT_TRUE(resized.fills()) << resized;
    EXPECT_GT(resized.mContentWidth, restored.mContentWidth);
    EXPECT_GT(resized.mContentHeight, restored.mContentHeight);
}

} // namespace

// A small laptop's screen: the restored window made 1024 wide by the window
// manager is 1024 wide, its views and lesson pane share the width and its
// title bar cuts nothing. With the cross-section pane hidden it narrows down
// to its minimum, a content of 800 by 600, and no further.
TEST_F(NarrowWindowLayoutTest, TheWindowNarrowsToASmallScreenAndThePanesGiveWay)
{
    ui_test::WindowManager manager;
    ASSERT_TRUE(manager.waitUntilRunning()) << "openbox (scripts/install-deps) does not run";
    sFill restored, narrow;
    sFrame small, smallest;
    std::vector<std::string> cut;
    bool menus = false;
    int contentWidth = 0, contentHeight = 0;
    int const code = runScenarioThenQuit(
        {},
        [&](GtkWidget* window)
        {
            sFill const maximized = waitForFill(window, true);
            ASSERT_TRUE(scenario::chooseMenuItem("Window", "Zoom"));
            restored = waitForFill(window, false, maximized);
            askForSize(window, 1024, 700);
            narrow = waitForFill(window, false, restored);
            small = frameOf(window);
            cut = cutTitleBarButtons(window);
            menus = menusAtHand(window);
            ui_test::saveScreenshot(window, "window_layout_1024");

            auto const panes = scenario::toolbarManager()->getViewButton();
            ASSERT_NO_FATAL_FAILURE(scenario::click(scenario::toolbarPeer().itemWidget(*panes, 0)));
            ASSERT_TRUE(ui_test::waitUntil([&] { return !panes->isSelected(panes->buttons()[0]); }))
                << "the cross-section pane is hidden";
            askForSize(window, 600, 400);
            waitForFill(window, false, narrow);
            smallest = frameOf(window);
            GtkWidget* const content = gtk_window_get_child(GTK_WINDOW(window));
            contentWidth = gtk_widget_get_width(content);
            contentHeight = gtk_widget_get_height(content);
            ui_test::saveScreenshot(window, "window_layout_smallest");
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(small.mWidth, 1024) << "the window manager made the window 1024 wide";
    EXPECT_EQ(small.mHeight, 700);
    EXPECT_TRUE(narrow.fills()) << narrow;
    EXPECT_TRUE(cut.empty()) << "cut in the title bar: " << (cut.empty() ? "" : cut.front());
    EXPECT_TRUE(menus) << "the menus are at hand";
    EXPECT_LT(smallest.mWidth, small.mWidth);
    EXPECT_EQ(contentWidth, 800) << "the narrowest content";
    EXPECT_EQ(contentHeight, 600);
}
