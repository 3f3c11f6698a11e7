/*
 * Checks the toolkit's windows, popovers and views against the GTK widgets underneath them:
 * placement, visibility, ownership, closing and input. Each test starts with an unshown window
 * whose content is a FrameContainer of fixed size, adds its views and handlers, and then calls
 * showAndWait, since bounds and input need widgets that are laid out. Frames and pointer events
 * use a bottom-left origin while GTK and the test input count from the top left, so many expected
 * values are flipped by a height. Effects that arrive through the main loop are awaited, and those
 * expected at once are checked straight after the call.
 */
#include "platform/toolkit/FrameContainer.h"
#include "platform/toolkit/Popover.h"
#include "platform/toolkit/View.h"
#include "platform/toolkit/Window.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace platform::toolkit;

namespace
{
// Holds the window and its root container for one test. Both are owned here, so a test can drop
// either one early, and root, declared last, is destroyed first.
class WindowAndViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        window = std::make_unique<platform::toolkit::Window>();
        root = std::make_unique<FrameContainer>();
        // A fixed root size makes the bottom-left conversion visible.
        gtk_widget_set_size_request(root->widget(), 200, 100);
        window->setContentView(*root);
    }

    // Separate from SetUp so that a test can add children and handlers before the first layout. It
    // returns void because ASSERT_TRUE leaves the function it stands in with a plain return.
    void showAndWait()
    {
        window->show();
        ASSERT_TRUE(ui_test::waitUntilDrawn(root->widget()));
    }

    std::unique_ptr<platform::toolkit::Window> window;
    std::unique_ptr<FrameContainer> root;
};

// Where GTK put the child, top-left origin, in the root's coordinates.
graphene_rect_t placed(View const& child, View const& parent)
{
    // Filled by the call below, which reports failure if the child's bounds cannot be expressed in
    // the parent's coordinates, for instance when the two share no ancestor.
    graphene_rect_t bounds;
    EXPECT_TRUE(gtk_widget_compute_bounds(child.widget(), parent.widget(), &bounds));
    return bounds;
}
} // namespace

TEST_F(WindowAndViewTest, ChildrenSitAtTheirBottomLeftFramesAndFollowNewFrames)
{
    struct sCase
    {
        sRect frame;
        float expectedTop;
    };
    // The expected top is 100 - y - height, with 100 the root's height: 100 - 0 - 20 = 80, 100 -
    // 20 - 40 = 40 and 100 - 70 - 30 = 0.
    std::vector<sCase> const cases{{{0, 0, 50, 20}, 80}, {{10, 20, 30, 40}, 40}, {{150, 70, 50, 30}, 0}};
    std::vector<std::unique_ptr<View>> children;
    for (sCase const& c : cases)
    {
        children.push_back(std::make_unique<View>(gtk_label_new("x")));
        // The frame is set before the view has a superview, so the container has to honour a frame
        // that was there first.
        children.back()->setFrame(c.frame);
        root->addSubview(*children.back());
    }
    showAndWait();
    ui_test::saveScreenshot(GTK_WIDGET(window->gtkWindow()), "toolkit-frames");
    for (size_t i = 0; i < cases.size(); ++i)
    {
        graphene_rect_t const bounds = placed(*children[i], *root);
        EXPECT_FLOAT_EQ(bounds.origin.x, float(cases[i].frame.mX)) << i;
        EXPECT_FLOAT_EQ(bounds.origin.y, cases[i].expectedTop) << i;
        EXPECT_FLOAT_EQ(bounds.size.width, float(cases[i].frame.mWidth)) << i;
        EXPECT_FLOAT_EQ(bounds.size.height, float(cases[i].frame.mHeight)) << i;
    }

    // Moves a child that is already on screen. Its new top is 100 - 60 - 20 = 20, and it shows
    // only after the next layout, hence the wait.
    children[0]->setFrame({5, 60, 50, 20});
    ASSERT_TRUE(ui_test::waitUntil([&] { return placed(*children[0], *root).origin.y == 20.f; }));
    EXPECT_FLOAT_EQ(placed(*children[0], *root).origin.x, 5.f);
}

// A popover that points into a frame container is not one of its frames: it
// shows at its content's size.
TEST_F(WindowAndViewTest, APopoverPointingIntoTheContainerTakesItsContentSize)
{
    showAndWait();
    // Declared before the popover, so the popover is destroyed first, while its content still
    // exists.
    View content(gtk_label_new("popover"));
    Popover popover;
    popover.setContentView(content);
    popover.setContentSize({120, 60});
    popover.show(*root, {10, 50, 20, 1}, Popover::Edge::kBottom);
    ASSERT_TRUE(ui_test::waitUntilDrawn(popover.widget()));
    // Lower bounds: the content must get at least the size asked for, and may get more.
    EXPECT_GE(gtk_widget_get_width(content.widget()), 120);
    EXPECT_GE(gtk_widget_get_height(content.widget()), 60);
    popover.close();
}

// While a modal window is up the popovers of the other windows are off the
// screen, which would otherwise lie above it on a desktop with a window
// manager: a Popover stays up for its owner and comes back when the last
// modal window goes, a plain popover (a menu) closes; a window that is not
// modal leaves them up. Whatever shows the modal window (a toolkit window, a
// GTK dialog, a file chooser's scope), the same holds.
TEST_F(WindowAndViewTest, PopoversMakeWayForModalWindowsAndTheToolkitsComeBack)
{
    showAndWait();
    View content(gtk_label_new("popover"));
    Popover popover;
    popover.setContentView(content);
    // With auto-hide off, a click elsewhere or a change of focus does not close the popover, so a
    // change in its visibility can be put down to the modal window. The plain menu below is set up
    // the same way.
    popover.setAutoHide(false);
    int shown = 0;
    int closed = 0;
    popover.setOnShown([&] { ++shown; });
    popover.setOnClosed([&] { ++closed; });
    // Runs what the main loop has ready, the popovers' coming back among it.
    auto const settle = []
    {
        // Never blocks: with FALSE the call returns at once when nothing is ready, which ends the
        // loop.
        while (g_main_context_iteration(nullptr, FALSE))
        {
        }
    };
    // Made with GTK alone, without a Popover around it, to stand for menus the toolkit does not
    // own. As it is parented by hand, it has to be unparented by hand at the end.
    GtkWidget* const menu = gtk_popover_new();
    gtk_popover_set_child(GTK_POPOVER(menu), gtk_label_new("menu"));
    gtk_popover_set_autohide(GTK_POPOVER(menu), FALSE);
    gtk_widget_set_parent(menu, root->widget());

    // One way of putting something over the window. show brings it up and returns the function
    // that takes it down again, so the loop below can treat all cases alike.
    struct sModal
    {
        char const* name;
        bool modal;
        std::function<std::function<void()>()> show; // answers how to end it
    };
    GtkWindow* const parent = window->gtkWindow();
    std::vector<sModal> const modals{
        {"plain window", false,
         [parent]
         {
             // Shared ownership because the returned lambda is stored in a std::function, which
             // needs copyable captures. The window lives as long as that function does.
             auto over = std::make_shared<platform::toolkit::Window>();
             gtk_window_set_transient_for(over->gtkWindow(), parent);
             over->show();
             return [over] { over->hide(); };
         }},
        {"toolkit window", true,
         [parent]
         {
             auto over = std::make_shared<platform::toolkit::Window>();
             gtk_window_set_transient_for(over->gtkWindow(), parent);
             gtk_window_set_modal(over->gtkWindow(), TRUE);
             over->show();
             return [over] { over->hide(); };
         }},
        {"message box", true,
         [parent]
         {
             GtkWidget* const box = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                                           GTK_BUTTONS_OK, "%s", "Question");
             gtk_window_present(GTK_WINDOW(box));
             return [box] { gtk_window_destroy(GTK_WINDOW(box)); };
         }},
        {"scope", true,
         []
         {
             // No window at all here: the scope object alone counts as a modal window for as long
             // as it exists.
             auto scope = std::make_shared<ModalScope>();
             // mutable, because reset changes the captured pointer; dropping that last reference
             // ends the scope.
             return [scope]() mutable { scope.reset(); };
         }},
    };
    for (sModal const& modal : modals)
    {
        // From the second round on the popover is already up again, so this also shows a popover
        // that is shown.
        popover.show(*root, {10, 50, 20, 1}, Popover::Edge::kBottom);
        gtk_popover_popup(GTK_POPOVER(menu));
        ASSERT_TRUE(ui_test::waitUntilDrawn(popover.widget())) << modal.name;
        // Cleared after the showing, so the counts below cover only what the modal window caused.
        shown = closed = 0;
        auto const end = modal.show();
        // Checked without running the main loop in between: the popovers must be gone by the time
        // show returns. For the plain window modal is false, so both are expected to be visible
        // still.
        EXPECT_EQ(gtk_widget_get_visible(popover.widget()), !modal.modal) << modal.name;
        EXPECT_EQ(gtk_widget_get_visible(menu), !modal.modal) << modal.name;
        EXPECT_TRUE(popover.isShown()) << modal.name << ": up for its owner";
        end();
        // The return of the popover is left to the main loop, so its visibility says nothing
        // before this.
        settle();
        EXPECT_TRUE(gtk_widget_get_visible(popover.widget())) << modal.name << ": back once it went";
        EXPECT_EQ(gtk_widget_get_visible(menu), !modal.modal) << modal.name << ": a menu stays closed";
        // Being withdrawn and coming back is kept from the owner: neither callback runs, in line
        // with isShown() staying true throughout.
        EXPECT_EQ(shown, 0) << modal.name;
        EXPECT_EQ(closed, 0) << modal.name;
        // After the plain window the menu is still up; closing it lets each round start from the
        // same state.
        gtk_popover_popdown(GTK_POPOVER(menu));
    }

    // Two modal windows: the popover comes back after the last; closed while
    // withdrawn it reports its closing and stays away.
    {
        ModalScope const first;
        {
            // Ends at once while first is still there, so a popover that came back when any scope
            // ended would be caught below.
            ModalScope const second;
        }
        // Gives a wrong return the chance to happen, without which the next check could not fail.
        settle();
        EXPECT_FALSE(gtk_widget_get_visible(popover.widget())) << "one modal window is still up";
        // The popover is off the screen but still shown to its owner, so closing it must report
        // once, and at once. closed stood at 0 after the last round.
        popover.close();
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(popover.isShown());
    }
    // The last scope has gone, which would bring back a withdrawn popover; this one was closed
    // meanwhile and must neither reappear nor report again.
    settle();
    EXPECT_FALSE(gtk_widget_get_visible(popover.widget()));
    EXPECT_EQ(closed, 1);
    // A popover attached with gtk_widget_set_parent is not removed by its parent's own child
    // handling, so it must go before root does.
    gtk_widget_unparent(menu);
}

// A window or a popover that loses its content holds nothing any more: one
// still pointing at the widget would unparent it again when it goes.
TEST_F(WindowAndViewTest, AViewTakenOutOfItsWindowOrPopoverLeavesThemEmpty)
{
    showAndWait();
    View content(gtk_label_new("popover"));
    Popover popover;
    popover.setContentView(content);
    content.removeFromSuperview();
    // Asks GTK itself instead of the wrappers, and from both sides: the popover has no child and
    // the widget has no parent.
    EXPECT_EQ(gtk_popover_get_child(GTK_POPOVER(popover.widget())), nullptr);
    EXPECT_EQ(gtk_widget_get_parent(content.widget()), nullptr);

    root->removeFromSuperview();
    EXPECT_EQ(gtk_window_get_child(window->gtkWindow()), nullptr);
    EXPECT_EQ(gtk_widget_get_parent(root->widget()), nullptr);
}

// performClose asks the setShouldClose callback first. A refusal leaves the window visible and
// setOnClosed silent; consent hides it and reports exactly once.
TEST_F(WindowAndViewTest, CloseRequestIsVetoedUntilTheTestAgrees)
{
    bool allow = false;
    int closed = 0;
    window->setShouldClose([&] { return allow; });
    window->setOnClosed([&] { ++closed; });
    showAndWait();

    window->performClose();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(closed, 0);

    allow = true;
    window->performClose();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed, 1);
    // A closed window can be shown again.
    window->show();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowAndViewTest, TitleSizeLimitsAndScale)
{
    window->setTitle("Anatomy");
    window->setMinSize({300, 200});
    EXPECT_TRUE(gtk_window_get_resizable(window->gtkWindow()));
    // The maximum now equals the minimum, which leaves one possible size, so the window must stop
    // being resizable.
    window->setMaxSize({300, 200});
    EXPECT_FALSE(gtk_window_get_resizable(window->gtkWindow()));
    showAndWait();
    EXPECT_EQ(window->title(), "Anatomy");
    EXPECT_GE(gtk_widget_get_width(GTK_WIDGET(window->gtkWindow())), 300);
    // The expected 1 holds only on a display that is not scaled.
    EXPECT_EQ(window->scaleFactor(), 1);
    EXPECT_EQ(root->scaleFactor(), 1);
}

TEST_F(WindowAndViewTest, WidgetsAreFinalisedWhenTheirOwnersGo)
{
    ui_test::FinalizeWatch watch;
    auto child = std::make_unique<View>(gtk_button_new_with_label("b"));
    // A handler is attached so that the release is tested with input handling in place, where a
    // reference cycle would keep the widget alive.
    child->setPointerHandler([](sPointerEvent const&) {});
    child->setFrame({0, 0, 40, 20});
    root->addSubview(*child);
    // Watches the widgets, not the C++ wrappers, and has to start while they are still alive.
    watch.watch(child->widget());
    watch.watch(root->widget());
    watch.watch(window->gtkWindow());
    showAndWait();

    // Only the wrapper goes here; the container keeps its own reference to the widget, so nothing
    // is finalised yet.
    child.reset();
    EXPECT_EQ(watch.finalized(), 0) << "the superview still holds the child";
    // The window goes before its content view, the reverse of the fixture's own order. Once both
    // are gone all three watched widgets must be.
    window.reset();
    root.reset();
    EXPECT_EQ(watch.finalized(), 3);
}

TEST_F(WindowAndViewTest, PointerInputArrivesAsBottomLeftRecords)
{
    View area(gtk_drawing_area_new());
    area.setFrame({20, 10, 160, 80});
    root->addSubview(area);
    std::vector<sPointerEvent> events;
    area.setPointerHandler(
        [&](sPointerEvent const& e)
        {
            // Moves, enters and leaves come in numbers the test cannot foresee. Without them a
            // double click is exactly down, up, down, up, which the indices below rely on.
            if (e.mKind != sPointerEvent::Kind::kMove && e.mKind != sPointerEvent::Kind::kEnter &&
                e.mKind != sPointerEvent::Kind::kLeave)
                events.push_back(e);
        });
    showAndWait();

    ui_test::XInput input;
    input.click(area.widget(), 30, 20, 2);
    ASSERT_TRUE(ui_test::waitUntil([&] { return events.size() >= 4; }));
    EXPECT_EQ(events[0].mKind, sPointerEvent::Kind::kDown);
    EXPECT_EQ(events[0].mClickCount, 1);
    EXPECT_EQ(events[2].mKind, sPointerEvent::Kind::kDown);
    EXPECT_EQ(events[2].mClickCount, 2);
    EXPECT_EQ(events[3].mKind, sPointerEvent::Kind::kUp);
    EXPECT_EQ(events[0].mButton, 1u);
    EXPECT_NEAR(events[0].mX, 30, 0.01);
    // The click lands 20 below the top of an area 80 high, so measured from the bottom it is 80 -
    // 20 = 60.
    EXPECT_NEAR(events[0].mY, 60, 0.01) << "80 high, 20 from the top";

    events.clear();
    // Happens with no button held, so the handler drops it and the press becomes event 0.
    input.moveTo(area.widget(), 100, 40);
    input.button(1, true);
    input.moveTo(area.widget(), 120, 50);
    input.moveTo(area.widget(), 140, 70);
    input.button(1, false);
    ASSERT_TRUE(ui_test::waitUntil(
        [&] { return !events.empty() && events.back().mKind == sPointerEvent::Kind::kUp; }));
    // Press, at least one drag, release: the two moves may arrive merged into one.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[1].mKind, sPointerEvent::Kind::kDrag);
    EXPECT_NEAR(events.back().mX, 140, 0.01);
    // The release is 70 below the top, so 80 - 70 = 10 from the bottom.
    EXPECT_NEAR(events.back().mY, 10, 0.01);
    ui_test::saveScreenshot(GTK_WIDGET(window->gtkWindow()), "toolkit-pointer");
}

TEST_F(WindowAndViewTest, KeysCarryValuesTextAndControlAsCommand)
{
    View area(gtk_drawing_area_new());
    area.setFrame({0, 0, 200, 100});
    root->addSubview(area);
    std::vector<sKeyEvent> keys;
    area.setKeyHandler(
        [&](sKeyEvent const& e)
        {
            keys.push_back(e);
            // Tells the toolkit that the key was handled.
            return true;
        });
    showAndWait();
    // Key events go to the focused widget, and a drawing area does not get the focus by itself.
    gtk_widget_grab_focus(area.widget());

    ui_test::XInput input;
    input.moveTo(area.widget(), 50, 50);
    input.key(XK_a);
    input.key(XK_s, {XK_Control_L});
    input.key(XK_x, {XK_Alt_L, XK_Shift_L});
    // Modifier keys send presses of their own. Leaving them out, along with the releases, puts a,
    // s and x at 0, 1 and 2. Alt can arrive as Meta_L while Shift is held, hence the fourth
    // exclusion.
    auto downs = [&]
    {
        std::vector<sKeyEvent> result;
        for (auto const& k : keys)
            if (k.mDown && k.mKeyValue != GDK_KEY_Control_L && k.mKeyValue != GDK_KEY_Alt_L &&
                k.mKeyValue != GDK_KEY_Shift_L && k.mKeyValue != GDK_KEY_Meta_L)
                result.push_back(k);
        return result;
    };
    ASSERT_TRUE(ui_test::waitUntil([&] { return downs().size() >= 3; }));
    auto const pressed = downs();
    EXPECT_EQ(pressed[0].mKeyValue, unsigned(GDK_KEY_a));
    EXPECT_EQ(pressed[0].mCharacters, "a");
    EXPECT_EQ(pressed[0].mModifiers, 0u);
    EXPECT_EQ(pressed[1].mKeyValue, unsigned(GDK_KEY_s));
    // Control is reported as the command key, and Alt in the next check as the option key.
    EXPECT_EQ(pressed[1].mModifiers, unsigned(kCommandKey));
    // Compares only the modifiers, as Shift may change the key value to that of the capital
    // letter.
    EXPECT_EQ(pressed[2].mModifiers, unsigned(kOptionKey | kShiftKey));
}
