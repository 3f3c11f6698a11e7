/*
 * Acts as a user of the drop-down, the completing text entry and the file and colour panels,
 * typing and clicking through X events, and checks the margins of the group frame. The handlers
 * collect what they are told in locals that the test polls, because input is handled only while
 * the main loop runs. Controls are added to the fixture's box, and the window is shown before any
 * input is sent.
 */
#include "platform/toolkit/ChooserPanels.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/DropDown.h"
#include "platform/toolkit/TextEntry.h"
#include "platform/toolkit/Window.h"

#include "TempFolder.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform::toolkit;

namespace
{
class FieldControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        input = std::make_unique<ui_test::XInput>();
        window = std::make_unique<platform::toolkit::Window>();
        box = std::make_unique<Box>(true, 4);
        window->setContentView(*box);
        window->setContentSize({320, 240});
    }

    void showAndWait()
    {
        window->show();
        ASSERT_TRUE(ui_test::waitUntilDrawn(box->widget()));
    }

    std::unique_ptr<platform::toolkit::Window> window;
    std::unique_ptr<Box> box;
    std::unique_ptr<ui_test::XInput> input;
};
} // namespace

TEST_F(FieldControlsTest, DropDownKeepsTheCallersSelectionAndReportsTheUsers)
{
    DropDown drop;
    box->append(drop);
    std::vector<size_t> picked;
    drop.setOnSelected([&](size_t i) { picked.push_back(i); });
    drop.insertItem(0, "alpha");
    EXPECT_EQ(drop.selected(), DropDown::kNone) << "the first item is not selected by itself";
    drop.insertItem(1, "gamma");
    drop.select(1);
    // The selection follows its item and not its index: gamma is selected at 1, beta is inserted
    // at 1, and gamma is then found selected at 2.
    drop.insertItem(1, "beta");
    EXPECT_EQ(drop.selected(), 2u);
    EXPECT_EQ(drop.itemText(2), "gamma");
    drop.removeItem(0);
    EXPECT_EQ(drop.itemCount(), 2u);
    showAndWait();
    // Inserting, selecting and removing from code must not call the handler, so whatever is in
    // picked later comes from the keys.
    EXPECT_TRUE(picked.empty());

    // The user opens the list and picks the first item with the keyboard.
    gtk_widget_grab_focus(drop.widget());
    // Space opens the list, Up goes one row towards the first item and Return picks the row
    // reached.
    input->key(XK_space);
    input->key(XK_Up);
    input->key(XK_Return);
    ASSERT_TRUE(ui_test::waitUntil([&] { return !picked.empty(); }));
    EXPECT_EQ(drop.selected(), picked.back());
}

TEST_F(FieldControlsTest, TypingShowsCompletionsAndKeysPickOne)
{
    TextEntry entry(false);
    box->append(entry);
    // The list is built on the entry, so it is declared after it and destroyed before it.
    CompletionList list(entry);
    std::vector<std::string> log;
    std::vector<std::string> const names = {"heart", "hepatic vein", "humerus"};
    entry.setOnChanged(
        [&]
        {
            std::vector<std::string> rows;
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test: "he" keeps "heart" and "hepatic vein" and drops "humerus". An empty
            // entry matches all three names.
            for (auto const& name : names)
                if (name.rfind(entry.text(), 0) == 0)
                    rows.push_back(name);
            list.setRows(rows);
            list.setGeometry(-7, 300, 200);
            list.show();
        });
    entry.setOnCommand(
        [&](TextEntry::Command command)
        {
            if (command == TextEntry::Command::kDown)
            {
                int const row = list.selectedRow();
                // Without a selection the row is -1, so Down gives row 0. With two rows, Down on
                // row 1 gives 2, which is not below the count, so it goes back to 0.
                list.selectRow(row + 1 < int(list.rowCount()) ? row + 1 : 0);
                return true;
            }
            // Return counts as handled only with a row selected; otherwise it ends in the false
            // below, like the other commands.
            if (command == TextEntry::Command::kReturn && list.selectedRow() >= 0)
            {
                log.push_back(list.rowText(size_t(list.selectedRow())));
                entry.setText(log.back());
                // Hiding comes after setText, because the change handler above shows the list
                // whenever it runs.
                list.hide();
                return true;
            }
            return false;
        });
    showAndWait();
    entry.grabFocus();
    input->type("he");
    // After "h" alone all three names match, so waiting for two rows makes sure that both letters
    // have arrived.
    ASSERT_TRUE(ui_test::waitUntil([&] { return list.isVisible() && list.rowCount() == 2; }));
    EXPECT_TRUE(entry.hasFocus()) << "the list leaves the keyboard with the entry";
    // Three presses go through rows 0, 1 and 0. The fourth, further down, leads to row 1, which is
    // the "hepatic vein" that Return then picks.
    input->key(XK_Down);
    input->key(XK_Down);
    input->key(XK_Down);
    ASSERT_TRUE(ui_test::waitUntil([&] { return list.selectedRow() == 0; })) << "wraps to the top";
    input->key(XK_Down);
    ASSERT_TRUE(ui_test::waitUntil([&] { return list.selectedRow() == 1; }));
    ASSERT_TRUE(ui_test::waitUntilDrawn(entry.widget()));
    ui_test::saveScreenshot(entry.widget(), "toolkit-completion");
    input->key(XK_Return);
    ASSERT_TRUE(ui_test::waitUntil([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"hepatic vein"});
    EXPECT_EQ(entry.text(), "hepatic vein");
    ASSERT_TRUE(ui_test::waitUntil([&] { return !list.isVisible(); }));
}

TEST_F(FieldControlsTest, GroupFrameMarginsHoldTheTitle)
{
    GroupFrame frame("Landmarks");
    Label content("inside");
    frame.setContent(content);
    box->append(frame);
    showAndWait();
    auto const margins = frame.margins();
    EXPECT_GT(margins.top, margins.bottom) << "the title takes room at the top";
    EXPECT_GE(margins.left, 1);
    frame.setTitle("");
    EXPECT_EQ(frame.title(), "");
}

TEST_F(FieldControlsTest, FilePanelPicksATypedPathAndColourPanelReportsTheChoice)
{
    TempFolder folder;
    folder.write("pick.png", "x");
    folder.write("other.txt", "x");
    showAndWait();

    // Types the path into the panel once it is up, as a person would.
    ui_test::WhenShown const typist(GTK_TYPE_FILE_CHOOSER_DIALOG,
                                    [&]
                                    {
                                        input->type(folder.path("pick.png"));
                                        input->key(XK_Return);
                                    });
    sFilePanelOptions options;
    // Given in capitals although the file ends in ".png"; the file must still be accepted.
    options.extensions = {"PNG"};
    options.parent = box->widget();
    // This call comes back only with the panel's result, so the typist has to be set up before it
    // and does its work while the call waits.
    auto const choice = runFilePanel(options);

    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->paths, std::vector<std::string>{folder.path("pick.png")});

    ColorPanel colors;
    std::vector<ColorPanel::Rgba> picked;
    bool closed = false;
    colors.setOnPicked([&](ColorPanel::Rgba const& c) { picked.push_back(c); });
    colors.setOnClosed([&] { closed = true; });
    // Nothing is changed in the panel, so OK must report this starting colour, half transparency
    // included. Unlike the file panel, show comes back while the panel is open, which lets the
    // test click the button itself.
    colors.show({1, 0, 0, 0.5f}, true, {{"red", {1, 0, 0, 1}}, {"blue", {0, 0, 1, 1}}}, box->widget());
    GtkWidget* panel = nullptr;
    // The assignment in the condition is intended: the wait ends once a panel is found, and its
    // pointer is kept for the click.
    ASSERT_TRUE(
        ui_test::waitUntil([&] { return (panel = ui_test::shownToplevel(GTK_TYPE_COLOR_CHOOSER_DIALOG)); }));
    ASSERT_TRUE(ui_test::waitUntilDrawn(panel));
    ui_test::saveScreenshot(panel, "toolkit-colour-panel");
    input->click(gtk_dialog_get_widget_for_response(GTK_DIALOG(panel), GTK_RESPONSE_OK), 5, 5);
    // Once the panel has closed no further pick is expected, so the count of one can be checked
    // exactly.
    ASSERT_TRUE(ui_test::waitUntil([&] { return closed; }));
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_FLOAT_EQ(picked[0][0], 1.0f);
    // The tolerance leaves room for rounding to 8 bits: 128 / 255 is about 0.502.
    EXPECT_NEAR(picked[0][3], 0.5f, 0.01f);
    EXPECT_FALSE(colors.isShown());
}
