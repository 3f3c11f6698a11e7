/*
 * Drives the auto-hide view, the disableable scroll view and window placement through a real
 * window, with pointer, wheel and key events. Tests add their views to the fixture's 300 by 200
 * container and then show the window, since events need something drawn to land on. A change that
 * must come is polled for with a limit. For one that must not come, the main loop runs for a fixed
 * time and the value is checked afterwards.
 */
#include "platform/toolkit/DisableableScrollView.h"
#include "platform/toolkit/FrameContainer.h"
#include "platform/toolkit/MouseOverAutoHideView.h"
#include "platform/toolkit/Window.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform::toolkit;

namespace
{
class AuxiliaryViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        window = std::make_unique<platform::toolkit::Window>();
        root = std::make_unique<FrameContainer>();
        gtk_widget_set_size_request(root->widget(), 300, 200);
        window->setContentView(*root);
    }

    void showAndWait()
    {
        window->show();
        ASSERT_TRUE(ui_test::waitUntilDrawn(root->widget()));
    }

    // Lets the main loop run for a while, for what must not happen.
    static void idle(int milliseconds)
    {
        ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(milliseconds));
    }

    // Members are destroyed in reverse order, so the container goes before its window. Views that
    // are locals of a test are gone before both.
    std::unique_ptr<platform::toolkit::Window> window;
    std::unique_ptr<FrameContainer> root;
};

double opacityOf(MouseOverAutoHideView const& view)
{
    // Reads the first child, because the children and not the view itself carry the opacity.
    return gtk_widget_get_opacity(gtk_widget_get_first_child(view.widget()));
}

bool reaches(MouseOverAutoHideView const& view, double opacity)
{
    // Compares exactly, so a value between 0.0 and 1.0 does not count as reached.
    return ui_test::waitUntil([&] { return opacityOf(view) == opacity; }, std::chrono::seconds(10));
}

} // namespace

TEST_F(AuxiliaryViewsTest, AutoHideChildrenShowOnlyWhileThePointerIsOverTheTrackedArea)
{
    MouseOverAutoHideView view;
    // This view covers x 20 to 140 and y 120 to 160, and the second one x 160 to 280 and y 20 to
    // 80. They do not overlap, and the resting points (290, 190) and (10, 10) lie outside both.
    view.setFrame({20, 120, 120, 40});
    view.append(gtk_button_new_with_label("More"));
    view.append(gtk_button_new_with_label("Share"));
    root->addSubview(view);
    View elsewhere(gtk_drawing_area_new());
    elsewhere.setFrame({160, 20, 120, 60});
    root->addSubview(elsewhere);
    showAndWait();
    ui_test::XInput input;
    input.moveTo(root->widget(), 290, 190);
    EXPECT_EQ(opacityOf(view), 0.0) << "the children start hidden";
    EXPECT_EQ(gtk_widget_get_opacity(gtk_widget_get_last_child(view.widget())), 0.0);

    input.moveTo(view.widget(), 30, 20);
    EXPECT_TRUE(reaches(view, 1.0)) << "shown while the pointer is inside";
    ui_test::saveScreenshot(GTK_WIDGET(window->gtkWindow()), "toolkit-auto-hide-shown");
    input.moveTo(root->widget(), 290, 190);
    EXPECT_TRUE(reaches(view, 0.0)) << "hidden when it leaves";

    view.setEnabled(false);
    input.moveTo(view.widget(), 30, 20);
    // There is no event to wait for when nothing should happen, so a wrong reaction gets 400 ms to
    // show itself.
    idle(400);
    EXPECT_EQ(opacityOf(view), 0.0) << "a disabled view shows nothing";
    // Leaves the area before the view is enabled again, so that the next move into it is a real
    // entry.
    input.moveTo(root->widget(), 290, 190);

    view.setEnabled(true);
    // The tracking view takes the place of the view's own area and is not added to it, which the
    // next two moves check one after the other.
    view.setTrackingView(elsewhere.widget());
    input.moveTo(view.widget(), 30, 20);
    idle(300);
    EXPECT_EQ(opacityOf(view), 0.0) << "its own area is no longer tracked";
    input.moveTo(elsewhere.widget(), 60, 30);
    EXPECT_TRUE(reaches(view, 1.0)) << "the tracking view's area shows the children";
    input.moveTo(root->widget(), 10, 10);
    EXPECT_TRUE(reaches(view, 0.0));
}

TEST_F(AuxiliaryViewsTest, ADisabledScrollViewSwallowsPageKeysAndHandsTheWheelToTheViewAroundIt)
{
    // An outer scrolled window around the scroll view and room below it.
    GtkWidget* outer = gtk_scrolled_window_new();
    View outerView(outer);
    outerView.setFrame({0, 0, 300, 200});
    // Both levels need room to scroll: the column asks for 150 + 800 = 950 in an outer view 200
    // high, and the content for 1200 in a scroll view 150 high.
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    DisableableScrollView scroll;
    gtk_widget_set_size_request(scroll.widget(), 280, 150);
    GtkWidget* content = gtk_drawing_area_new();
    gtk_widget_set_size_request(content, 260, 1200);
    gtk_widget_set_focusable(content, TRUE);
    gtk_scrolled_window_set_child(scroll.scrolledWindow(), content);
    gtk_box_append(GTK_BOX(column), scroll.widget());
    GtkWidget* below = gtk_drawing_area_new();
    gtk_widget_set_size_request(below, 280, 800);
    gtk_box_append(GTK_BOX(column), below);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(outer), column);
    root->addSubview(outerView);
    showAndWait();
    // Key events go to the focused widget, so the focus has to be inside the scroll view for Page
    // Down to reach it.
    gtk_widget_grab_focus(content);
    GtkAdjustment* inner = gtk_scrolled_window_get_vadjustment(scroll.scrolledWindow());
    GtkAdjustment* around = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(outer));
    ui_test::XInput input;
    input.moveTo(scroll.widget(), 100, 60);

    // Button 5 is the wheel turned down in X11; a press and a release make one step.
    input.button(5, true);
    input.button(5, false);
    ASSERT_TRUE(
        ui_test::waitUntil([&] { return gtk_adjustment_get_value(inner) > 0; }, std::chrono::seconds(10)))
        << "enabled, the wheel scrolls the view";
    // The inner view used the step up, so the outer one must still be at the top.
    EXPECT_EQ(gtk_adjustment_get_value(around), 0.0);
    // Back to the top, so that the next wait sees only what Page Down does.
    gtk_adjustment_set_value(inner, 0);
    input.key(XK_Page_Down);
    ASSERT_TRUE(
        ui_test::waitUntil([&] { return gtk_adjustment_get_value(inner) > 0; }, std::chrono::seconds(10)))
        << "enabled, Page Down scrolls the view";
    gtk_adjustment_set_value(inner, 0);

    scroll.setScrollingEnabled(false);
    EXPECT_FALSE(scroll.isScrollingEnabled());
    GtkWidget* const bar = gtk_scrolled_window_get_vscrollbar(scroll.scrolledWindow());
    EXPECT_FALSE(gtk_widget_get_can_target(bar)) << "the scroll bar is hidden";
    // The keys go out before the wheel step, so once the outer view has moved they have been
    // delivered too. The extra 200 ms then gives a late movement of the inner view time to appear.
    input.key(XK_Page_Down);
    input.key(XK_Page_Up);
    input.button(5, true);
    input.button(5, false);
    ASSERT_TRUE(
        ui_test::waitUntil([&] { return gtk_adjustment_get_value(around) > 0; }, std::chrono::seconds(10)))
        << "the wheel scrolls the view around it";
    idle(200);
    EXPECT_EQ(gtk_adjustment_get_value(inner), 0.0) << "neither the keys nor the wheel scrolled the view";

    scroll.setScrollingEnabled(true);
    EXPECT_TRUE(gtk_widget_get_can_target(bar));
    double const aroundBefore = gtk_adjustment_get_value(around);
    // The outer view has scrolled and carried the scroll view along, so the pointer is placed over
    // it anew.
    input.moveTo(scroll.widget(), 100, 60);
    input.button(5, true);
    input.button(5, false);
    EXPECT_TRUE(
        ui_test::waitUntil([&] { return gtk_adjustment_get_value(inner) > 0; }, std::chrono::seconds(10)))
        << "enabled again, the wheel scrolls the view";
    EXPECT_EQ(gtk_adjustment_get_value(around), aroundBefore);
    double const scrolled = gtk_adjustment_get_value(inner);
    input.key(XK_Page_Down);
    EXPECT_TRUE(ui_test::waitUntil([&] { return gtk_adjustment_get_value(inner) > scrolled; },
                                   std::chrono::seconds(10)))
        << "and so does Page Down";
}

TEST_F(AuxiliaryViewsTest, AWindowIsPlacedAtItsPositionWhenShownAndWhenMoved)
{
    // A position set before the window exists on screen must take effect when it is shown, and a
    // later one must move the shown window. Both are polled, as X11 carries out moves some time
    // after the request.
    window->setPosition(200, 150);
    showAndWait();
    EXPECT_TRUE(
        ui_test::waitUntil([&] { return ui_test::screenOrigin(window->gtkWindow()) == std::pair(200, 150); },
                           std::chrono::seconds(10)));
    window->setPosition(40, 60);
    EXPECT_TRUE(
        ui_test::waitUntil([&] { return ui_test::screenOrigin(window->gtkWindow()) == std::pair(40, 60); },
                           std::chrono::seconds(10)));
    EXPECT_TRUE(window->hasPosition());
    EXPECT_EQ(window->positionX(), 40);
}
