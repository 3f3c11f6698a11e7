/*
 * Runs the whole program once and works its menus, a text dialog and an option pane with real
 * keyboard and pointer input. Both dialogs block their caller, so a handler for the coming window
 * is registered first and acts from inside the dialog's loop. Results are collected in locals,
 * most of them checked after the program has ended, so that a missing menu does not keep it from
 * quitting.
 */
#include "app/shell/cMenuManager.h"
#include "platform/toolkit/Menus.h"
#include "ui/cMenu.h"
#include "ui/cOptionPane.h"
#include "ui/cTextDialog.h"
#include "ui/cTextField.h"
#include "ui/native/cNativeMenu.h"

// Last: the X11 headers they bring define names that other headers use.
#include "../support/RunningApplication.h"
#include "MenuClicks.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using DesktopDialogsTest = app_test::RunningApplicationTest;

// Null when a step on the way is missing: no menu manager, no native menu bar, or no bar in the
// window. The property is asked for as a cMenuItemDirectory and cast down from there.
GtkWidget* mainMenuBar()
{
    auto const menus = std::dynamic_pointer_cast<Quoravex::cMenuManager>(
        Quoravex::QRXPropertyStore::getProperty<std::shared_ptr<Quoravex::cMenuItemDirectory>>(
            Quoravex::QRXProperty::kMenuManager));
    auto const peer =
        menus ? std::dynamic_pointer_cast<zopUI::cNativeMenuBar>(menus->getMenuBar()->nativeMenuComponent())
              : nullptr;
    return peer ? peer->windowMenuBar() : nullptr;
}

// Reads the titles from the menu model, not from widgets, so it says nothing about whether they
// are visible; the test checks the bar separately. Without a main menu the list is empty.
std::vector<std::string> mainMenuTitles()
{
    std::vector<std::string> titles;
    if (auto const menu = platform::toolkit::Menu::mainMenu())
        for (auto const& item : menu->items())
            titles.push_back(item->title());
    return titles;
}

// The started program shows its menus in its window, asks for a line of text
// in a dialog typed into through the keyboard, and asks a question answered
// with the pointer.
TEST_F(DesktopDialogsTest, TheMainWindowsMenusATextDialogAndAQuestion)
{
    std::vector<std::string> menus;
    bool menuBarShown = false;
    bool applicationMenuOpened = false;
    // Status and answer start at values the expectations reject, so a dialog that never ran cannot
    // look like a success.
    zopCore::ExitStatus status = zopCore::kExitStatusFailure;
    zopCore::cString typed;
    zopUI::UserOption answer = -1;
    int const code = runProgram(
        {},
        [&](GtkWidget* window)
        {
            whenSettled(
                [&, window]
                {
                    ui_test::XInput input;
                    menus = mainMenuTitles();
                    GtkWidget* const bar = mainMenuBar();
                    menuBarShown = bar && gtk_widget_get_mapped(bar);
                    ui_test::saveScreenshot(window, "desktop-1-main-window");
                    if (bar)
                    {
                        ui_test::clickLabel(input, bar, "Quoravex");
                        GtkWidget* quit = nullptr;
                        // The predicate keeps the label it finds. If the wait runs out, the
                        // pointer stays null and the popover steps are skipped.
                        applicationMenuOpened = ui_test::waitUntil(
                            [&] { return (quit = ui_test::findLabel(bar, "Quit Quoravex")) != nullptr; });
                        if (GtkWidget* const popover =
                                quit ? gtk_widget_get_ancestor(quit, GTK_TYPE_POPOVER) : nullptr)
                        {
                            ui_test::waitUntilDrawn(popover);
                            ui_test::saveScreenshot(popover, "desktop-2-application-menu");
                            // Closes the menu so that it is not in the way of the dialog opened
                            // next.
                            gtk_popover_popdown(GTK_POPOVER(popover));
                        }
                    }

                    auto const main = Quoravex::cQuoravexDesktop::getInstance()->getMainWindow();
                    auto const dialog = zopUI::cTextDialog::make("Name the bookmark", main);
                    dialog->setPrefixLabelText("Name:");
                    ui_test::whenWindowShown(
                        GTK_TYPE_WINDOW, "Name the bookmark",
                        [&](GtkWidget* shown)
                        {
                            auto* const field =
                                static_cast<GtkWidget*>(dialog->textField()->getNativeHandle());
                            ASSERT_TRUE(field && ui_test::waitUntilDrawn(field));
                            // The click puts the keyboard focus in the field; the typed keys go to
                            // whatever has it.
                            input.click(field, 20, 10);
                            input.type("Heart");
                            // Keys arrive through the event loop, so the text is awaited before
                            // the picture is taken and Return confirms the dialog.
                            ui_test::waitUntil([&] { return dialog->text() == zopCore::cString("Heart"); });
                            EXPECT_TRUE(ui_test::waitUntilDrawn(shown));
                            ui_test::saveScreenshot(shown, "desktop-3-text-dialog");
                            input.key(XK_Return);
                        });
                    status = dialog->showAndWait();
                    typed = dialog->text();

                    ui_test::whenWindowShown(GTK_TYPE_MESSAGE_DIALOG, "",
                                             [&](GtkWidget* shown)
                                             {
                                                 ui_test::saveScreenshot(shown, "desktop-4-question");
                                                 ui_test::clickLabel(input, shown, "Cancel");
                                             });
                    // Blocks until the handler above has clicked Cancel, then gives the number of
                    // the chosen option, here 3.
                    answer = zopUI::cOptionPane::showOptionPane(main, "Keep the changes?", "Quoravex",
                                                                zopUI::kMessageQuestion, 5);
                    quitWithControlQ(window);
                });
        });
    EXPECT_TRUE(wasShown());
    // Must be an assertion, since front() on an empty list is undefined.
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.front(), "Quoravex") << "the application menu comes first";
    EXPECT_NE(std::find(menus.begin(), menus.end(), "Window"), menus.end());
    EXPECT_TRUE(menuBarShown);
    EXPECT_TRUE(applicationMenuOpened);
    EXPECT_EQ(status, zopCore::kExitStatusOK);
    EXPECT_EQ(typed, zopCore::cString("Heart"));
    EXPECT_EQ(answer, 3) << "Cancel";
    EXPECT_EQ(code, 0);
}

} // namespace
