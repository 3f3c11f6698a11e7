/*
 * Opens a file chooser with a check box as its accessory and lets a simulated user work in the
 * panel. The handler runs once the dialog appears, while showOpenDialog has not yet returned: it
 * finds the check box, clicks it and then presses Cancel, which ends the call. The test thread
 * checks the outcome afterwards from the flag the handler set and from the check box's own state.
 */
#include "ui/cFileChooser.h"
#include "ui/cToggleButton.h"
#include "ui/native/cGtkComponentFactory.h"

#include "FrameWidgets.h"
#include "MenuClicks.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

using namespace zopUI;

namespace
{

class FileChooserAccessoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        input = std::make_unique<ui_test::XInput>();
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
        frame = cFrame::create("Import");
        frame->setBounds({0, 0, 500, 300});
        frame->setDisplayable(true);
        ASSERT_TRUE(ui_test::waitUntilDrawn(ui_test::frameContent(*frame)));
    }
    // The frame goes while the component factory is still set; the factory is cleared last, so the
    // next test starts without it.
    void TearDown() override
    {
        frame->setDisplayable(false);
        frame.reset();
        cNativeComponentFactory::set(nullptr);
    }

    std::shared_ptr<cFrame> frame;
    std::unique_ptr<ui_test::XInput> input;
};

} // namespace

// The open panel shows the chooser's accessory below its file list, where the
// user can use it before cancelling or confirming.
TEST_F(FileChooserAccessoryTest, OpenPanelShowsTheAccessory)
{
    auto readOnly = std::make_shared<cCheckBox>("Open read-only", false);
    readOnly->setBounds({0, 0, 220, 24});
    auto chooser = cFileChooser::make();
    chooser->setAccessoryComponent(readOnly);

    bool accessoryInDialog = false;
    // Has to exist before showOpenDialog is called, because the dialog is up only during that
    // call.
    ui_test::WhenShown const user(
        GTK_TYPE_FILE_CHOOSER_DIALOG,
        [&]
        {
            GtkWidget* const dialog = ui_test::shownToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG);
            GtkWidget* const box = ui_test::waitUntilShown(
                dialog,
                [](GtkWidget* widget)
                {
                    // The label is read only from check buttons; other widgets give null and are
                    // passed over.
                    char const* label = GTK_IS_CHECK_BUTTON(widget)
                                            ? gtk_check_button_get_label(GTK_CHECK_BUTTON(widget))
                                            : nullptr;
                    return label && std::string(label) == "Open read-only";
                },
                std::chrono::seconds(10));
            // A search that times out leaves box null, so the flag stays false and the click is
            // skipped.
            accessoryInDialog = box && gtk_widget_is_ancestor(box, dialog);
            if (accessoryInDialog)
            {
                input->click(box, 8, gtk_widget_get_height(box) / 2.0);
                EXPECT_TRUE(ui_test::waitUntil([&] { return readOnly->toggleState(); }));
                ui_test::saveScreenshot(dialog, "file-chooser-accessory");
            }
            // Runs even when the accessory was not found; without it the dialog would stay open
            // and showOpenDialog would not return.
            ui_test::clickLabel(*input, dialog, "Cancel");
        });
    EXPECT_EQ(chooser->showOpenDialog(frame.get()), zopCore::kExitStatusCancel);
    EXPECT_TRUE(accessoryInDialog) << "the accessory is not in the panel";
    EXPECT_TRUE(readOnly->toggleState()) << "the accessory did not take the click";
}
