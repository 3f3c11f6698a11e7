#include "app/uimanager/cUIManager.h"

#include <X11/Xatom.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>

// Last: the X11 headers they bring define names that other headers use.
#include "../scenarios/ScenarioSupport.h"

extern char** environ;

namespace
{

using namespace std::chrono_literals;

// A window manager on the test's X server, as a desktop has one: openbox,
// which maximises and restores windows.
class WindowManager
{
public:
    WindowManager()
    {
        char const* const arguments[] = {"openbox", "--sm-disable", nullptr};
        if (posix_spawnp(&mPid, "openbox", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0)
            mPid = 0;
    }
    ~WindowManager()
    {
        if (mPid <= 0)
            return;
        kill(mPid, SIGTERM);
        waitpid(mPid, nullptr, 0);
    }
    // True once it manages the screen (it names itself on the root window).
    bool waitUntilRunning() const
    {
        Display* const display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
        Atom const check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        return mPid > 0 && ui_test::waitUntil(
                               [&]
                               {
                                   Atom type = None;
                                   int format = 0;
                                   unsigned long count = 0, after = 0;
                                   unsigned char* data = nullptr;
                                   XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                                      XA_WINDOW, &type, &format, &count, &after, &data);
                                   if (data)
                                       XFree(data);
                                   return count == 1;
                               },
                               20s);
    }

private:
    pid_t mPid = 0;
};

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

using MaximizedWindowLayoutTest = app_test::RunningApplicationTest;

// Under a window manager the main window opens maximised; its views fill it,
// and keep filling it when the user restores it (Window > Zoom).
TEST_F(MaximizedWindowLayoutTest, TheViewsFillTheWindowMaximisedAndRestored)
{
    WindowManager manager;
    ASSERT_TRUE(manager.waitUntilRunning()) << "openbox (scripts/install-deps) does not run";
    sFill maximized, restored;
    int const code = runScenarioThenQuit({},
                                         [&](GtkWidget* window)
                                         {
                                             maximized = waitForFill(window, true);
                                             ui_test::saveScreenshot(window, "window_layout_maximized");
                                             ASSERT_TRUE(scenario::chooseMenuItem("Window", "Zoom"));
                                             restored = waitForFill(window, false, maximized);
                                             ui_test::saveScreenshot(window, "window_layout_restored");
                                         });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(maximized.fills()) << maximized;
    EXPECT_GE(maximized.mContentWidth, 1200) << "maximised on the 1280 x 800 screen";
    EXPECT_TRUE(restored.fills()) << restored;
    EXPECT_LT(restored.mContentWidth, maximized.mContentWidth);
}

} // namespace
