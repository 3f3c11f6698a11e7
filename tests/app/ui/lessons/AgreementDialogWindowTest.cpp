/*
 * Drives the agreement dialog through its own window and checks what the answer leaves in the
 * preferences. displayIfNecessary() blocks in a modal loop, so a test must register its clicks in
 * a WhenShown callback before that call, and the callback runs inside the loop. Dialogs of one
 * test share the fixture's preferences object, which is how an answer given to the first reaches
 * the second.
 */
#include "TempFolder.h"
#include "app/lessons/cEULADialog.h"
#include "platform/web/WebView.h"
#include "ui/cDialogButton.h"
#include "ui/cHTMLPane.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/native/cGtkComponentFactory.h"
#include "utilities/cPreferencesJSON.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names above.
#include "MenuClicks.h"
#include "UiTest.h"

#include <gtest/gtest.h>

namespace
{

class AgreementDialogWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        platform::web::WebView::prepareEngine();
        zopUI::cNativeComponentFactory::set(std::make_shared<zopUI::cGtkComponentFactory>());
    }
    void TearDown() override { zopUI::cNativeComponentFactory::set(nullptr); }

    std::shared_ptr<Quoravex::cEULADialog> makeDialog() const
    {
        auto dialog = Quoravex::cEULADialog::create();
        dialog->setPreferences(mPreferences);
        return dialog;
    }

    TempFolder mFolder;
    // Declared after mFolder because members are initialised in declaration order and the file's
    // path comes from the folder. They are destroyed in reverse, so the folder outlives this
    // pointer.
    std::shared_ptr<zopUtilities::cPreferencesJSON> mPreferences =
        std::make_shared<zopUtilities::cPreferencesJSON>(zopIO::cFile(mFolder.path("prefs.json")));
};

} // namespace

TEST_F(AgreementDialogWindow, ShowsTheAgreementOnceAndNotAgainAfterAgreeing)
{
    auto const first = makeDialog();
    bool answered = false;
    // Runs inside the dialog's modal loop once its window is on screen.
    ui_test::WhenShown const user(
        GTK_TYPE_WINDOW,
        [&]
        {
            // An EXPECT, not an ASSERT: if the page never loads, the callback still goes on to the
            // click that ends the modal loop.
            auto const pane = first->getPane();
            EXPECT_TRUE(
                ui_test::waitUntil([&] { return pane->isLoaded() && pane->text().contains("Agree"); }));
            answered = first->getOKButton()->click();
        });
    EXPECT_TRUE(first->displayIfNecessary());
    EXPECT_TRUE(answered);
    EXPECT_EQ(mPreferences->getString("EULAHash", {}).length(), 29);

    auto const second = makeDialog();
    bool shownAgain = false;
    // Acts only if the window wrongly appears. Cancel then ends the modal loop, and the test fails
    // on shownAgain instead of hanging.
    ui_test::WhenShown const guard(GTK_TYPE_WINDOW,
                                   [&]
                                   {
                                       shownAgain = true;
                                       second->getCancelButton()->click();
                                   });
    EXPECT_TRUE(second->displayIfNecessary());
    EXPECT_FALSE(shownAgain);
}

// Save as PDF… opens a save dialog titled with what it does, not with the
// program's name; cancelled, it leaves the agreement up, which Agree accepts.
TEST_F(AgreementDialogWindow, SaveAsPDFOpensADialogTitledSo)
{
    auto const dialog = makeDialog();
    std::string title;
    bool saveShown = false;
    ui_test::WhenShown const user(
        GTK_TYPE_WINDOW,
        [&]
        {
            GtkWidget* const window = ui_test::shownToplevel(GTK_TYPE_WINDOW);
            // Registered before the click on the label, so that the callback is in place when the
            // file chooser opens within the agreement's loop.
            ui_test::WhenShown const save(GTK_TYPE_FILE_CHOOSER_DIALOG,
                                          [&]
                                          {
                                              GtkWidget* const chooser =
                                                  ui_test::shownToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG);
                                              if (ui_test::waitUntilDrawn(chooser))
                                                  title = ui_test::titleOnScreen(chooser);
                                              // Set whether or not the chooser was drawn, so the
                                              // outer wait can end; a title that was not read
                                              // fails the comparison at the end.
                                              saveShown = true;
                                              ui_test::XInput().key(XK_Escape);
                                          });
            ui_test::XInput input;
            ui_test::clickLabel(input, window, "Save as PDF…");
            EXPECT_TRUE(ui_test::waitUntil([&] { return saveShown; }));
            // saveShown is set before Escape is sent, so the chooser may still be up here. OK
            // waits until it has gone.
            EXPECT_TRUE(
                ui_test::waitUntil([] { return !ui_test::shownToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG); }));
            dialog->getOKButton()->click();
        });
    EXPECT_TRUE(dialog->displayIfNecessary());
    EXPECT_EQ(title, "Save as PDF");
}
