/*
 * Puts buttons, a slider, a list, a menu bar, entries and tabs into a box in a window and checks
 * what they report to their callbacks. The callbacks write to the fixture's log, so one comparison
 * covers the content, number and order of the reports. Clicks and keys arrive through the main
 * loop and must be waited for, while most changes made by a setter are expected in the log at
 * once.
 */
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Window.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform::toolkit;

namespace
{
class ControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        window = std::make_unique<platform::toolkit::Window>();
        box = std::make_unique<Box>(true, 4);
        window->setContentView(*box);
    }

    void showAndWait()
    {
        window->show();
        ASSERT_TRUE(ui_test::waitUntilDrawn(box->widget()));
    }

    // The box is declared after the window and so destroyed before it. Controls are locals of a
    // test, so they and their callbacks are gone before the log they write to.
    std::unique_ptr<platform::toolkit::Window> window;
    std::unique_ptr<Box> box;
    std::vector<std::string> log;
};
} // namespace

TEST_F(ControlsTest, ButtonsReportClicksAndStateChanges)
{
    Button push(Button::Kind::kPush, "Push");
    Button check(Button::Kind::kCheck, "Check");
    Button first(Button::Kind::kRadio, "First");
    // Handing over the first radio button puts the second into its group.
    Button second(Button::Kind::kRadio, "Second", &first);
    for (Button* b : {&push, &check, &first, &second})
        box->append(*b);
    push.setOnAction([&] { log.push_back("push"); });
    check.setOnAction([&] { log.push_back(check.state() ? "check on" : "check off"); });
    first.setOnAction([&] { log.push_back("first"); });
    second.setOnAction([&] { log.push_back("second"); });
    showAndWait();

    ui_test::XInput input;
    input.click(push.widget(), 10, 10);
    // The click has to be handled before the setters below run, or "push" would not be first in
    // the log.
    ASSERT_TRUE(ui_test::waitUntil([&] { return log.size() == 1; }));
    // A state set from code is reported like a click. A radio button that goes off because another
    // goes on adds no line of its own: selecting second and then first gives just "second",
    // "first".
    check.setState(true);
    second.setState(true);
    first.setState(true);
    EXPECT_EQ(log, (std::vector<std::string>{"push", "check on", "second", "first"}));
    EXPECT_FALSE(second.state()) << "radios of one group exclude each other";
    ui_test::saveScreenshot(GTK_WIDGET(window->gtkWindow()), "toolkit-buttons");
}

TEST_F(ControlsTest, SliderAndListReportChanges)
{
    Slider slider(0, 10, 1);
    ListView list;
    list.setRows({"heart", "liver", "lung"});
    gtk_widget_set_size_request(list.widget(), 200, 80);
    box->append(slider);
    box->append(list);
    // The value is cut to an int for the log, so 7.0 reads "slider 7".
    slider.setOnAction([&] { log.push_back("slider " + std::to_string(int(slider.value()))); });
    list.setOnSelectionChanged([&](int row) { log.push_back("row " + std::to_string(row)); });
    showAndWait();
    // Filling the list selects nothing, and -1 stands for no selection. Clearing a selection later
    // is reported with the same -1.
    EXPECT_EQ(list.selectedRow(), -1);
    EXPECT_EQ(list.rowCount(), 3u);

    slider.setValue(7);
    list.selectRow(2);
    list.selectRow(-1);
    EXPECT_EQ(log, (std::vector<std::string>{"slider 7", "row 2", "row -1"}));
}

TEST_F(ControlsTest, MenuShortcutRunsTheItem)
{
    MenuBar bar;
    size_t const file = bar.addMenu("File");
    bar.addItem(file, "Close", "close", "<Control>w", [&] { log.push_back("close"); });
    box->append(bar);
    bar.install(*window);
    showAndWait();

    ui_test::XInput input;
    input.moveTo(box->widget(), 5, 5);
    input.key(XK_w, {XK_Control_L});
    EXPECT_TRUE(ui_test::waitUntil([&] { return log.size() == 1; }));
    // Runs the same item by its action name, which is "menu." and the id given to addItem. The
    // handler runs within this call, so the second "close" is checked without a wait.
    EXPECT_TRUE(gtk_widget_activate_action(GTK_WIDGET(window->gtkWindow()), "menu.close", nullptr));
    EXPECT_EQ(log, (std::vector<std::string>{"close", "close"}));
}

TEST_F(ControlsTest, EntriesTabsAndProgress)
{
    Entry entry(false);
    Entry search(true);
    TabView tabs;
    Label first("first page");
    Label second("second page");
    tabs.addPage(first, "One");
    tabs.addPage(second, "Two");
    ProgressBar progress;
    // The element type is spelled out because the four pointers have different types, from which
    // the loop could not deduce a common one.
    for (View* v : std::initializer_list<View*>{&entry, &search, &tabs, &progress})
        box->append(*v);
    entry.setOnChanged([&] { log.push_back("entry " + entry.text()); });
    search.setOnChanged([&] { log.push_back("search " + search.text()); });
    tabs.setOnPageChanged([&](int page) { log.push_back("page " + std::to_string(page)); });
    showAndWait();

    entry.setText("tibia");
    tabs.selectPage(1);
    EXPECT_EQ(tabs.selectedPage(), 1);
    // Set last, since its report comes late: the log reaches three entries only when this one is
    // in.
    search.setText("ulna");
    ASSERT_TRUE(ui_test::waitUntil([&] { return log.size() == 3; })) << "search reports after a pause";
    EXPECT_EQ(log, (std::vector<std::string>{"entry tibia", "page 1", "search ulna"}));

    progress.setFraction(0.25);
    EXPECT_DOUBLE_EQ(progress.fraction(), 0.25);
}
