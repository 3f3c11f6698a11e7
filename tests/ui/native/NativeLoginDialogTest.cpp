/*
 * Drives the login dialog with simulated mouse and keyboard input and checks what it returns to
 * its caller. The dialog call does not return until the dialog is answered, so each round first
 * registers a callback for the window's title and then opens the dialog; the callback does the
 * typing and clicking while the call waits. The first round logs in and expects both typed texts
 * back, the second types a name, cancels and expects no answer.
 */
#include "ui/HTMLPaneDialogs.h"
#include "ui/native/cGtkComponentFactory.h"

#include "MenuClicks.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zopUI;

namespace
{

// Serves twice: to recognise the dialog's window and as a label expected inside it. It must match
// the host name passed to the dialog.
char const* const kTitle = "Log in to atlas.example";

class NativeLoginDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        // The input helper needs an open display, so it is made after the toolkit has started, not
        // as a plain member.
        input = std::make_unique<ui_test::XInput>();
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    }
    void TearDown() override { cNativeComponentFactory::set(nullptr); }

    // The shown entry with that placeholder.
    static GtkWidget* fieldOf(GtkWidget* window, std::string const& placeholder)
    {
        // Unmapped entries are passed over, and an entry without a placeholder has a null text,
        // which must not be compared with a string. The search gives null when nothing matches.
        return ui_test::findWidget(window,
                                   [&](GtkWidget* widget)
                                   {
                                       if (!GTK_IS_ENTRY(widget) || !gtk_widget_get_mapped(widget))
                                           return false;
                                       char const* text = gtk_entry_get_placeholder_text(GTK_ENTRY(widget));
                                       return text && placeholder == text;
                                   });
    }
    static std::string textOf(GtkWidget* field)
    {
        // A missing field reads as empty text, so a wait on its contents simply does not succeed.
        return field ? gtk_editable_get_text(GTK_EDITABLE(field)) : "";
    }

    // Made once the display is open.
    std::unique_ptr<ui_test::XInput> input;
};

} // namespace

// The page's login is one dialog: the user types the name and the password
// into its two fields and logs in; Cancel sends nothing.
TEST_F(NativeLoginDialogTest, TypedLoginIsAnsweredAndCancelSendsNone)
{
    // Proves that the callback really ran, since its expectations would otherwise be missing
    // unnoticed.
    bool shown = false;
    ui_test::whenWindowShown(
        GTK_TYPE_WINDOW, kTitle,
        [&](GtkWidget* window)
        {
            shown = true;
            EXPECT_TRUE(ui_test::findLabel(window, kTitle));
            EXPECT_TRUE(ui_test::findLabel(window, "Your login information will be sent securely."));
            EXPECT_TRUE(ui_test::findLabel(window, "Cancel"));
            GtkWidget* const user = fieldOf(window, "Username");
            GtkWidget* const password = fieldOf(window, "Password");
            if (user && password)
            {
                // The password entry must hide what is typed into it.
                EXPECT_FALSE(gtk_entry_get_visibility(GTK_ENTRY(password)));
                input->click(user, 20, 10);
                input->type("ana");
                input->click(password, 20, 10);
                input->type("s3cret");
                // Typed keys arrive as X events that the toolkit handles later, so the text is
                // waited for before the login button is clicked.
                EXPECT_TRUE(ui_test::waitUntil([&] { return textOf(password) == "s3cret"; }));
                ui_test::saveScreenshot(window, "login-dialog");
            }
            ui_test::clickLabel(*input, window, "Login");
            // After a failure the button may not have been hit, and the dialog would then keep the
            // call below waiting. Closing the window ends it.
            if (::testing::Test::HasFailure())
                gtk_window_close(GTK_WINDOW(window));
        });
    auto const login = HTMLPaneDialogs::askForLogin(nullptr, "atlas.example");
    EXPECT_TRUE(shown);
    // An assertion instead of an expectation, because the lines after it read through the result.
    ASSERT_TRUE(login);
    EXPECT_EQ(login->mUser, zopCore::cString("ana"));
    EXPECT_EQ(login->mPassword, zopCore::cString("s3cret"));

    // A name is typed before cancelling, so the empty answer shows that entered text is dropped
    // and not merely that the fields were blank.
    ui_test::whenWindowShown(GTK_TYPE_WINDOW, kTitle,
                             [&](GtkWidget* window)
                             {
                                 input->click(fieldOf(window, "Username"), 20, 10);
                                 input->type("ana");
                                 ui_test::clickLabel(*input, window, "Cancel");
                                 if (::testing::Test::HasFailure())
                                     gtk_window_close(GTK_WINDOW(window));
                             });
    EXPECT_FALSE(HTMLPaneDialogs::askForLogin(nullptr, "atlas.example"));
}
