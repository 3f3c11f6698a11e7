/*
 * Runs text dialogs modally and ends them from the keyboard. Because showAndWait() blocks in a
 * nested loop, each test first registers a callback that acts once a window is shown, and checks
 * the exit status after the call returns. Return must give OK with the typed text, Escape must
 * give Cancel.
 */
#include "ui/cDialogButton.h"
#include "ui/cTextDialog.h"
#include "ui/cTextField.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cGtkModalFrame.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zopUI;

namespace
{
class NativeTextDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    }
    void TearDown() override { cNativeComponentFactory::set(nullptr); }
};

// Null when the dialog has no modal peer or that peer has no toolkit window.
GtkWindow* dialogWindow(cTextDialog const& dialog)
{
    auto const peer = std::dynamic_pointer_cast<cGtkModalFrame>(dialog.getNativeComponent());
    return peer && peer->getToolkitWindow() ? peer->getToolkitWindow()->gtkWindow() : nullptr;
}
} // namespace

TEST_F(NativeTextDialogTest, TypedTextAndReturnEndTheNestedLoopWithOK)
{
    auto const dialog = cTextDialog::make("Name the bookmark", nullptr);
    dialog->setPrefixLabelText("Name:");
    dialog->setTextValidation([](std::shared_ptr<cTextDialog> const&, zopCore::cString const& text, bool)
                              { return !text.isEmpty(); });
    ui_test::XInput input;
    bool typed = false;
    // Runs inside the dialog's nested loop once its field is on screen.
    ui_test::WhenShown const user(
        GTK_TYPE_WINDOW,
        [&]
        {
            auto* const field = static_cast<GtkWidget*>(dialog->textField()->getNativeHandle());
            ASSERT_TRUE(field);
            ASSERT_TRUE(ui_test::waitUntilDrawn(field));
            // Set only after the field was found and drawn, so the check after the loop also
            // proves that the callback got this far.
            typed = true;
            // The field is still empty, which the validation rejects, so OK starts out disabled.
            EXPECT_FALSE(dialog->getOKButton()->isEnabled());
            EXPECT_TRUE(gtk_window_get_modal(dialogWindow(*dialog)));
            input.click(field, 20, 10);
            input.type("Heart");
            // Typed keys arrive through the event loop. A Return handled before the text would
            // meet a disabled OK button, so the whole word has to be in the model first.
            ASSERT_TRUE(ui_test::waitUntil([&] { return dialog->text() == zopCore::cString("Heart"); }));
            input.key(XK_Return);
        });
    EXPECT_EQ(dialog->showAndWait(), zopCore::kExitStatusOK);
    EXPECT_TRUE(typed);
    EXPECT_EQ(dialog->text(), zopCore::cString("Heart"));
    EXPECT_FALSE(dialog->isDisplayable());
}

TEST_F(NativeTextDialogTest, EscapeCancels)
{
    auto const dialog = cTextDialog::make("Rename", nullptr);
    dialog->setText("Lung");
    ui_test::XInput input;
    ui_test::WhenShown const user(GTK_TYPE_WINDOW, [&] { input.key(XK_Escape); });
    EXPECT_EQ(dialog->showAndWait(), zopCore::kExitStatusCancel);
}
