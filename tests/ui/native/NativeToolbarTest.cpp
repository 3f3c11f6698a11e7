/*
 * Checks that a toolbar in a window's title bar follows its model and passes real clicks back to
 * it. The tests build the models first and make the frame displayable afterwards, which gives the
 * toolbar the peer they look widgets up in. From then on they alternate between changing the
 * model, sending X input and resizing the window, and wait wherever the result arrives through the
 * event loop. Each ends by hiding the frame and detaching the toolbar before it clears the shared
 * component factory.
 */
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"
#include "ui/cToolbar.h"
#include "ui/cToolbarButton.h"
#include "ui/cToolbarSegmentedButton.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cGtkToolbar.h"
#include "uibase/cImageButtonImageSet.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names above.
#include "FrameWidgets.h"
#include "MenuClicks.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zopUI;

namespace
{

using SegmentPtr = std::shared_ptr<cToolbarButtonSegment>;

// The image set is empty because the tests tell segments apart by tool tip. With no menu given the
// pointer is null.
SegmentPtr makeSegment(char const* toolTip, std::shared_ptr<cMenu> menu = nullptr)
{
    return std::make_shared<cToolbarButtonSegment>(std::make_shared<cImageButtonImageSet>(), toolTip,
                                                   std::move(menu));
}

} // namespace

// The segmented button of a toolbar follows its model: clicks the model
// refuses leave the segment as the model has it, the model's deselection
// clears the row, segments added and removed show at their places with their
// tool tips and enabled states, and a segment's menu opens from its arrow.
TEST(NativeToolbar, SegmentedButtonFollowsItsModel)
{
    ui_test::initToolkit();
    cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    auto const frame = cFrame::create("Tools");
    frame->setBounds({0, 0, 420, 120});
    auto const toolbar = std::make_shared<cToolbar>();
    auto const tools = std::make_shared<cToolbarSegmentedButton>("Tools");
    for (char const* name : {"A", "B", "C"})
        tools->addButton(makeSegment(name));
    // Captured by reference below, so the test can switch between refusing and accepting clicks
    // without connecting a second handler.
    bool veto = false;
    tools->selectionWillChange.connect(nullptr,
                                       [&](SegmentPtr const&, bool, bool& cancel) { cancel = veto; });
    toolbar->addToolbarItem(tools);
    frame->setToolbar(toolbar);
    frame->setDisplayable(true);
    auto const peer = std::dynamic_pointer_cast<cGtkToolbar>(toolbar->nativeToolbar());
    ASSERT_TRUE(peer && peer->headerBar());
    ASSERT_TRUE(ui_test::waitUntilDrawn(ui_test::frameWindow(*frame)));
    EXPECT_EQ(tools->minimumSize().height, 25);
    // Equal limits mean the row has a fixed size and does not stretch with the title bar.
    EXPECT_EQ(tools->maximumSize(), tools->minimumSize());
    EXPECT_GT(tools->minimumSize().width, 0);

    // Looks the widget up anew on each call, since adding or removing a segment changes which one
    // an index means. Past the last segment the result is null, which the loop over the tool tips
    // relies on to stop.
    auto const segmentWidget = [&](int index) { return peer->itemWidget(*tools, index); };
    auto const active = [&](int index)
    { return bool(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(segmentWidget(index)))); };
    ui_test::XInput input;

    veto = true;
    ASSERT_NO_FATAL_FAILURE(ui_test::clickMiddle(input, segmentWidget(1)));
    // The condition is never true, so this simply runs the loop for 200 ms. A refused click leaves
    // nothing to wait for, and checking at once could pass before the click had been handled at
    // all.
    ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(active(1)) << "a refused click leaves the segment unselected";
    veto = false;
    ASSERT_NO_FATAL_FAILURE(ui_test::clickMiddle(input, segmentWidget(1)));
    // The accepted click is awaited in the model first; the widget must then agree without further
    // waiting.
    EXPECT_TRUE(ui_test::waitUntil([&] { return tools->isSelected(tools->buttons()[1]); }));
    EXPECT_TRUE(active(1));
    tools->setSelected(nullptr, false);
    EXPECT_FALSE(active(0) || active(1) || active(2)) << "the model's deselection clears the row";

    auto const menu = std::make_shared<cMenu>("Shapes");
    menu->addMenuComponent(std::make_shared<cMenuItem>("Sphere", kMenuItemNormal));
    // Inserted at index 1 into a row already on screen: A, B, C becomes A, D, B, C, so B moves to
    // index 2 and C to 3.
    tools->addButton(makeSegment("D", menu), 1);
    std::vector<std::string> tips;
    for (int index = 0; GtkWidget* widget = segmentWidget(index); ++index)
        tips.push_back(gtk_widget_get_tooltip_text(widget));
    EXPECT_EQ(tips, (std::vector<std::string>{"A", "D", "B", "C"}));
    tools->buttons()[3]->setEnabled(false);
    EXPECT_FALSE(gtk_widget_get_sensitive(segmentWidget(3))) << "C, now fourth";
    // B, the neighbour, must stay enabled; disabling by an outdated index would hit the wrong
    // segment.
    EXPECT_TRUE(gtk_widget_get_sensitive(segmentWidget(2)));

    // The arrow beside D opens its menu.
    GtkWidget* const arrow = gtk_widget_get_next_sibling(segmentWidget(1));
    ASSERT_TRUE(arrow && gtk_widget_has_css_class(arrow, "qrx-menu-indicator"));
    ASSERT_TRUE(ui_test::waitUntilDrawn(arrow));
    input.click(arrow, gtk_widget_get_width(arrow) / 2.0, gtk_widget_get_height(arrow) / 2.0);
    GtkWidget* sphere = nullptr;
    // The label is searched for below the arrow, so finding it also shows that the menu hangs from
    // this segment's arrow. The predicate keeps the widget for the steps that follow.
    ASSERT_TRUE(ui_test::waitUntil([&] { return (sphere = ui_test::findLabel(arrow, "Sphere")) != nullptr; }))
        << "the segment's menu opened";
    GtkWidget* const popover = gtk_widget_get_ancestor(sphere, GTK_TYPE_POPOVER);
    ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
    ui_test::saveScreenshot(ui_test::frameWindow(*frame), "native-toolbar-segments");
    ui_test::saveScreenshot(popover, "native-toolbar-segment-menu");
    // Closed before D is removed, because the popover belongs to D's arrow.
    gtk_popover_popdown(GTK_POPOVER(popover));

    // Removes D, so the row is A, B, C again: index 3 is empty and C, still disabled, is back at
    // index 2.
    tools->removeButton(tools->buttons()[1]);
    EXPECT_EQ(segmentWidget(3), nullptr);
    EXPECT_FALSE(gtk_widget_get_sensitive(segmentWidget(2))) << "C keeps its state in its new place";

    frame->setDisplayable(false);
    frame->setToolbar(nullptr);
    cNativeComponentFactory::set(nullptr);
}

// The window shows the toolbar it owns: a click on its button reaches the
// model; a replacement takes its place in the title bar at once, and comes
// back with the window when the window is shown again.
TEST(NativeToolbar, TheWindowShowsTheToolbarItOwnsAndItsReplacement)
{
    ui_test::initToolkit();
    cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    auto const frame = cFrame::create("Owned toolbar");
    frame->setBounds({0, 0, 420, 120});
    // Declared before the toolbars because their handlers hold a reference to it. The order of its
    // entries later shows which toolbar received each click.
    std::vector<std::string> heard;
    auto const toolbarWith = [&](char const* title)
    {
        auto const toolbar = std::make_shared<cToolbar>();
        auto const button = std::make_shared<cToolbarButton>(title, kToolbarPushButton);
        button->action.connect(nullptr, [&heard, title] { heard.emplace_back(title); });
        toolbar->addToolbarItem(button);
        return std::pair{toolbar, button};
    };
    auto const [first, reset] = toolbarWith("Reset view");
    auto const [second, turn] = toolbarWith("Turn");
    // Null when the toolbar has no peer or the peer has no widget for the item, so the result
    // doubles as a test of whether the toolbar is in a window.
    auto const shownWidget = [](cToolbar const& toolbar, cToolbarItem const& item)
    {
        auto const peer = std::dynamic_pointer_cast<cGtkToolbar>(toolbar.nativeToolbar());
        return peer ? peer->itemWidget(item) : nullptr;
    };
    frame->setToolbar(first);
    frame->setDisplayable(true);
    GtkWidget* const window = ui_test::frameWindow(*frame);
    ASSERT_TRUE(ui_test::waitUntilDrawn(window));
    ui_test::XInput input;
    ASSERT_NO_FATAL_FAILURE(ui_test::clickMiddle(input, shownWidget(*first, *reset)));
    ASSERT_TRUE(ui_test::waitUntil([&] { return heard.size() == 1; })) << "the first toolbar's click";
    ui_test::saveScreenshot(window, "window-toolbar-first");

    // Swapped while the window is on screen. The next checks do not wait, so the old widgets must
    // be gone and the new ones present when this call returns.
    frame->setToolbar(second);
    EXPECT_EQ(shownWidget(*first, *reset), nullptr) << "the first toolbar left the window";
    // Searches the window itself, in case the old button had stayed in the title bar after its
    // peer stopped reporting it.
    EXPECT_EQ(ui_test::findLabel(window, "Reset view"), nullptr);
    ASSERT_TRUE(shownWidget(*second, *turn));
    ASSERT_TRUE(ui_test::waitUntilDrawn(shownWidget(*second, *turn)));
    ui_test::saveScreenshot(window, "window-toolbar-replaced");
    ASSERT_NO_FATAL_FAILURE(ui_test::clickMiddle(input, shownWidget(*second, *turn)));
    ASSERT_TRUE(ui_test::waitUntil([&] { return heard.size() == 2; })) << "the replacement's click";

    frame->setDisplayable(false);
    // Hiding the window takes the toolbar's widgets down, although the frame still owns the
    // toolbar model.
    EXPECT_EQ(shownWidget(*second, *turn), nullptr);
    frame->setDisplayable(true);
    // Asked for again instead of reusing the earlier pointer, so nothing here depends on the same
    // GtkWindow outliving the hide.
    GtkWidget* const again = ui_test::frameWindow(*frame);
    ASSERT_TRUE(ui_test::waitUntilDrawn(again));
    ASSERT_TRUE(shownWidget(*second, *turn)) << "shown again with the window";
    ASSERT_TRUE(ui_test::waitUntilDrawn(shownWidget(*second, *turn)));
    ASSERT_NO_FATAL_FAILURE(ui_test::clickMiddle(input, shownWidget(*second, *turn)));
    ASSERT_TRUE(ui_test::waitUntil([&] { return heard.size() == 3; }));
    // The exact list also rules out doubled clicks: showing the second toolbar again must not
    // connect its button twice.
    EXPECT_EQ(heard, (std::vector<std::string>{"Reset view", "Turn", "Turn"}));

    frame->setDisplayable(false);
    frame->setToolbar(nullptr);
    cNativeComponentFactory::set(nullptr);
}

namespace
{
// Whether the widget is on screen and lies wholly inside the window.
bool wholeInWindow(GtkWidget* widget, GtkWidget* window)
{
    graphene_rect_t bounds;
    // Compares the horizontal extent only. In a window 100 wide, a tool at x 70 passes with a
    // width of 30 and fails with 31. An unmapped widget fails before its bounds are read.
    return gtk_widget_get_mapped(widget) && gtk_widget_compute_bounds(widget, window, &bounds) &&
           bounds.origin.x >= 0 && bounds.origin.x + bounds.size.width <= float(gtk_widget_get_width(window));
}

// Null while the menus are unfolded. The mapped test matters because a menu button that exists but
// is not shown must not count as folded.
GtkWidget* foldedMenus(GtkWidget* window)
{
    return ui_test::findWidget(gtk_window_get_titlebar(GTK_WINDOW(window)), [](GtkWidget* widget)
                               { return GTK_IS_MENU_BUTTON(widget) && gtk_widget_get_mapped(widget); });
}
} // namespace

// The title bar of a window too narrow for its menus and toolbar side by side
// gives way rather than holding the window wide: the menus fold into one
// button that opens them all, and the toolbar's fixed spaces close up, while
// every tool stays whole in the window. Wide again, the menus unfold.
TEST(NativeToolbar, ANarrowWindowFoldsItsMenusAndKeepsItsTools)
{
    ui_test::initToolkit();
    cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    auto const frame = cFrame::create("Narrow");
    auto const menuBar = std::make_shared<cMenuBar>();
    std::vector<std::string> chosen;
    for (char const* title : {"File", "Edit", "View", "Window", "Help"})
    {
        auto const menu = std::make_shared<cMenu>(title);
        auto const item = std::make_shared<cMenuItem>(std::string(title) + " Item", kMenuItemNormal);
        item->selected.connect(nullptr, [&chosen](cMenuItem const& it)
                               { chosen.push_back(it.menuText().toStdString()); });
        menu->addMenuComponent(item);
        menuBar->addMenuComponent(menu);
    }
    // Takes a raw pointer, which is why the test detaches the menu bar again at the end while the
    // frame is still alive.
    menuBar->setWindow(frame.get());
    auto const toolbar = std::make_shared<cToolbar>();
    std::vector<std::shared_ptr<cToolbarItem>> tools, spaces;
    for (char const* title : {"One", "Two", "Three", "Four"})
    {
        // A spacer goes before each tool except the first, which gives three spaces between four
        // tools.
        if (!tools.empty())
            toolbar->addToolbarItem(
                spaces.emplace_back(std::make_shared<cToolbarSpacer>(kToolbarFixedSpace)));
        toolbar->addToolbarItem(
            tools.emplace_back(std::make_shared<cToolbarButton>(title, kToolbarPushButton)));
    }
    frame->setToolbar(toolbar);
    frame->setBounds({0, 0, 900, 200});
    frame->setDisplayable(true);
    GtkWidget* const window = ui_test::frameWindow(*frame);
    ASSERT_TRUE(ui_test::waitUntilDrawn(window));
    auto const peer = std::dynamic_pointer_cast<cGtkToolbar>(toolbar->nativeToolbar());
    ASSERT_TRUE(peer);
    GtkWidget* const titlebar = gtk_window_get_titlebar(GTK_WINDOW(window));
    // Help is the last menu added, so its label marks the right end of the menu bar, and its
    // absence shows that the titles are no longer laid out.
    auto const help = [&] { return ui_test::findLabel(titlebar, "Help"); };
    ASSERT_TRUE(help() && !foldedMenus(window)) << "wide, the menu bar shows its titles";
    graphene_rect_t helpBounds, firstTool;
    ASSERT_TRUE(gtk_widget_compute_bounds(help(), window, &helpBounds));
    ASSERT_TRUE(gtk_widget_compute_bounds(peer->itemWidget(*tools.front()), window, &firstTool));
    EXPECT_GT(firstTool.origin.x, helpBounds.origin.x + helpBounds.size.width) << "the tools after the menus";
    ui_test::saveScreenshot(window, "native-toolbar-wide");

    // The window may settle wider than the 100 asked for, as its tools need room. The width check
    // therefore only asks for less than 700, at least 200 below the earlier width.
    frame->setBounds({0, 0, 100, 200});
    ASSERT_TRUE(ui_test::waitUntil([&] { return foldedMenus(window) != nullptr; })) << "the menus fold";
    ASSERT_TRUE(ui_test::waitUntilDrawn(window));
    EXPECT_FALSE(help());
    EXPECT_LT(gtk_widget_get_width(window), 900 - 200);
    for (auto const& tool : tools)
        EXPECT_TRUE(wholeInWindow(peer->itemWidget(*tool), window)) << tool->title().toStdString();
    // The spacers keep their widgets and shrink to nothing, so they can be looked up here and open
    // again later.
    for (auto const& space : spaces)
        EXPECT_EQ(gtk_widget_get_width(peer->itemWidget(*space)), 0) << "a fixed space closes up";
    ui_test::saveScreenshot(window, "native-toolbar-narrow");

    ui_test::XInput input;
    // Three clicks lead to the item: the fold button, the menu's title and then the item. The
    // button is looked up again each time, and the labels are searched for below it.
    ASSERT_NO_FATAL_FAILURE(ui_test::clickMiddle(input, foldedMenus(window)));
    ASSERT_NO_FATAL_FAILURE(ui_test::clickLabel(input, foldedMenus(window), "View"));
    ASSERT_NO_FATAL_FAILURE(ui_test::clickLabel(input, foldedMenus(window), "View Item"));
    EXPECT_TRUE(ui_test::waitUntil([&] { return chosen == std::vector<std::string>{"View Item"}; }))
        << "the folded menus choose their items";

    // The same bounds as at the start, so the fold has to be undone by width alone, with no call
    // on the menu bar.
    frame->setBounds({0, 0, 900, 200});
    EXPECT_TRUE(ui_test::waitUntil([&] { return help() && !foldedMenus(window); }))
        << "wide again, they unfold";

    frame->setDisplayable(false);
    frame->setToolbar(nullptr);
    menuBar->setWindow(nullptr);
    cNativeComponentFactory::set(nullptr);
}
