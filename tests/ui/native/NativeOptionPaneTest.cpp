/*
 * Drives the option pane through real GTK message dialogs and synthetic pointer clicks. Because
 * showOptionPane returns only once the box has been answered, each test first queues its answer
 * with answerWhenShown, then opens the box. The queued function runs from a timer on the main loop
 * while the box is up, clicks a button found by its response id, and leaves its findings in
 * captured locals that the test checks after the call returns.
 */
#include "UiTest.h"
#include "core/cNativeLocalization.h"
#include "platform/toolkit/Window.h"
#include "ui/cQuestionOptions.h"
#include "ui/cUIApplication.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeFrame.h"
#include "ui/native/cNativeOptionPane.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace zopUI;

namespace
{
// Once a message dialog is on screen and drawn, hands it to the answer (once).
void answerWhenShown(std::function<void(GtkWidget*)> answer)
{
    // The answer is moved to the heap because the timer fires after this function has returned.
    // The timer callback owns it from here and deletes it on the tick that delivers it.
    auto* pending = new std::function<void(GtkWidget*)>(std::move(answer));
    g_timeout_add(
        20,
        +[](gpointer data) -> gboolean
        {
            auto* const pendingAnswer = static_cast<std::function<void(GtkWidget*)>*>(data);
            // The list of toplevels is fetched again on each tick, since the dialog doesn't exist
            // yet when the timer is set up.
            GListModel* const windows = gtk_window_get_toplevels();
            for (guint i = 0; i < g_list_model_get_n_items(windows); ++i)
            {
                auto* const window = static_cast<GtkWidget*>(g_list_model_get_item(windows, i));
                // g_list_model_get_item returns a new reference, so it is dropped at once; GTK's
                // own reference keeps the toplevel alive while it is open.
                g_object_unref(window);
                if (GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_mapped(window) &&
                    ui_test::waitUntilDrawn(window))
                {
                    (*pendingAnswer)(window);
                    // Deleting and returning G_SOURCE_REMOVE belong together: another tick would
                    // use the freed function. GLib doesn't dispatch a source again from within its
                    // own callback, so a main loop run by the answer can't deliver it twice.
                    delete pendingAnswer;
                    return G_SOURCE_REMOVE;
                }
            }
            return G_SOURCE_CONTINUE;
        },
        pending);
}

// Depth-first search that returns the first check button in the tree, or null if there is none.
// The widget passed in is tested too.
GtkWidget* findCheckBox(GtkWidget* widget)
{
    if (GTK_IS_CHECK_BUTTON(widget))
        return widget;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = findCheckBox(child))
            return found;
    return nullptr;
}
} // namespace

TEST(NativeOptionPane, AModalBoxAnswersTheClickedButtonAndTheCheckBoxState)
{
    ui_test::initToolkit();
    zopCore::cNativeLocalization::setBundle(QRX_RESOURCES_DIR);
    // Starts at -1, a value the test doesn't expect, so the final 2 can only have come from the
    // callback.
    UserOption called = -1;
    auto const options =
        std::make_shared<cOptionPaneOptions>(nullptr, "Remove the bookmark?", "Bookmarks", 2,
                                             kMessageQuestion, [&](UserOption answer) { called = answer; });
    options->setCheckBoxMessage("Do not ask again");
    // The box starts checked so that the unchecked state read at the end must come from the click.
    options->setChecked(true);
    answerWhenShown(
        [](GtkWidget* dialog)
        {
            ui_test::saveScreenshot(dialog, "native_option_pane_question");
            ui_test::XInput input;
            GtkWidget* const checkBox = findCheckBox(dialog);
            ASSERT_TRUE(checkBox);
            // Clicks 8 pixels in from the left edge at half height; a check box 24 high is clicked
            // at (8, 12).
            input.click(checkBox, 8, gtk_widget_get_height(checkBox) / 2.0);
            // The toggle has to arrive before the button is clicked, because that click ends the
            // dialog.
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return !gtk_check_button_get_active(GTK_CHECK_BUTTON(checkBox)); }));
            GtkWidget* const no = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 1001);
            ASSERT_TRUE(no);
            input.click(no, gtk_widget_get_width(no) / 2.0, gtk_widget_get_height(no) / 2.0);
        });
    // The same answer is expected twice, as the return value and through the callback.
    EXPECT_EQ(cNativeOptionPane::showOptionPane(options), 2);
    EXPECT_EQ(called, 2);
    EXPECT_FALSE(options->checked());
}

// A box asked for without a window of its own stands over the main window on
// screen, and is answered there.
// The box stands over the main window, and the window manager's title bar over it
// reads that window's title rather than "Unnamed Window".
TEST(NativeOptionPane, ABoxWithoutAParentStandsOverTheMainWindowUnderItsTitle)
{
    ui_test::initToolkit();
    zopCore::cNativeLocalization::setBundle(QRX_RESOURCES_DIR);
    cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    auto const application = std::make_shared<cUIApplication>();
    // The factory has to be in place before getApplication, so that the application in use is the
    // one this test holds and gives a main window.
    zopCore::cApplication::setFactory([application] { return application; });
    zopCore::cApplication::getApplication();
    {
        auto const frame = cFrame::create("Atlas");
        frame->setBounds({0, 0, 400, 300});
        frame->setDisplayable(true);
        auto const peer = std::dynamic_pointer_cast<cNativeFrame>(frame->getNativeComponent());
        ASSERT_TRUE(peer && peer->getToolkitWindow());
        GtkWindow* const main = peer->getToolkitWindow()->gtkWindow();
        // The main window must be on screen before the box opens, as the box is expected to attach
        // to it.
        ASSERT_TRUE(ui_test::waitUntilDrawn(GTK_WIDGET(main)));
        application->setMainWindow(frame);

        // Both locals are filled in while the dialog is open and compared after it has closed, so
        // the checks don't touch the dialog itself.
        GtkWindow* over = nullptr;
        std::string title;
        answerWhenShown(
            [&](GtkWidget* dialog)
            {
                over = gtk_window_get_transient_for(GTK_WINDOW(dialog));
                title = ui_test::titleOnScreen(dialog);
                ui_test::XInput input;
                GtkWidget* const ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 1000);
                ASSERT_TRUE(ok);
                input.click(ok, gtk_widget_get_width(ok) / 2.0, gtk_widget_get_height(ok) / 2.0);
            });
        auto const options = std::make_shared<cOptionPaneOptions>(nullptr, "The file was not found.", "Open",
                                                                  0, kMessageError);
        cNativeOptionPane::showOptionPane(options);
        EXPECT_EQ(over, main);
        EXPECT_EQ(title, "Atlas");
        // The application lets go of the frame before the scope ends, and the application and the
        // factories are taken down after that.
        application->setMainWindow(nullptr);
    }
    zopCore::cApplication::destroyApplication();
    zopCore::cApplication::setFactory(nullptr);
    cNativeComponentFactory::set(nullptr);
}
