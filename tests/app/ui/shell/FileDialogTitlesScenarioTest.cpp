#include "app/bookmarkviews/cFavoritesPopup.h"
#include "core/cNativeLocalization.h"
#include "ui/cImageButton.h"

#include <string>
#include <vector>

// Last: the X11 headers they bring define names that other headers use.
#include "../scenarios/ScenarioSupport.h"
#include "ScreenCapture.h"

namespace
{

using namespace std::chrono_literals;
using scenario::menuBar;

std::string text(int id)
{
    return zopCore::cNativeLocalization::getString(id).toStdString();
}

// The title the window manager shows for the file dialog that the clicks
// open, read once the dialog is drawn and holds the keyboard (the screen is
// saved); Escape closes it. Empty when no dialog came.
std::string titleOfDialogOpenedBy(std::function<void()> const& clicks, std::string const& screenshot)
{
    std::string title;
    bool answered = false;
    {
        ui_test::WhenShown const answer(GTK_TYPE_FILE_CHOOSER_DIALOG,
                                        [&]
                                        {
                                            GtkWidget* const dialog =
                                                ui_test::shownToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG);
                                            if (ui_test::waitUntilDrawn(dialog))
                                            {
                                                title = ui_test::titleOnScreen(dialog);
                                                // The whole screen: the title bar is the
                                                // window manager's.
                                                ui_test::captureScreen(screenshot);
                                            }
                                            ui_test::XInput().key(XK_Escape);
                                            answered = true;
                                        });
        clicks();
        ui_test::waitUntil([&] { return answered; }, 30s);
    }
    ui_test::waitUntil([] { return !ui_test::shownToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG); }, 10s);
    return title;
}

using FileDialogTitlesScenarioTest = app_test::RunningApplicationTest;

// Each file dialog is titled with what it is for, the command that opened it
// without its ellipsis, not with the program's name: File ▸ Open Lesson…,
// File ▸ Save Dissection Image As…, File ▸ Save Cross Section Image As ▸
// Axial… and the bookmarks' More ▸ Import….
TEST_F(FileDialogTitlesScenarioTest, EachFileDialogIsTitledWithWhatItDoes)
{
    std::vector<std::string> titles;
    int const code = runScenarioThenQuit(
        {"-winW", "1100", "-winH", "750"},
        [&](GtkWidget*)
        {
            ui_test::XInput input;
            auto const fromFileMenu = [&](std::vector<std::string> const& items)
            {
                return [&input, items]
                {
                    ui_test::clickLabel(input, menuBar(), "File");
                    for (std::string const& item : items)
                        ui_test::clickLabel(input, menuBar(), item);
                };
            };
            titles.push_back(titleOfDialogOpenedBy(fromFileMenu({text(102)}), "file-dialog-open-lesson"));
            titles.push_back(
                titleOfDialogOpenedBy(fromFileMenu({text(108)}), "file-dialog-dissection-image"));
            titles.push_back(
                titleOfDialogOpenedBy(fromFileMenu({text(109), text(455)}), "file-dialog-section-image"));

            auto const button = toolbarButtonOf<Quoravex::cFavoritesPopup>();
            ASSERT_TRUE(button);
            auto const popup = std::static_pointer_cast<Quoravex::cFavoritesPopup>(button->popupWindow());
            titles.push_back(titleOfDialogOpenedBy(
                [&]
                {
                    scenario::click(toolbarItemWidget(*button));
                    GtkWidget* const popover = scenario::shownPopover(*popup);
                    ASSERT_TRUE(popover);
                    ui_test::clickMiddle(input, scenario::widgetOf(*popup->mMoreButton));
                    ui_test::clickLabel(input, popover, text(532));
                },
                "file-dialog-bookmarks-import"));
            // The popup, back after the dialog, closes with Escape.
            GtkWidget* const popover = scenario::shownPopover(*popup);
            ASSERT_TRUE(popover);
            input.key(XK_Escape);
            ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }));
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(titles, (std::vector<std::string>{"Open Lesson", "Save Dissection Image As",
                                                "Save Cross Section Image As", "Import"}));
}

} // namespace
