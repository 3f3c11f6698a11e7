#include "ui/cBorderLayoutManager.h"
#include "ui/cDialogButton.h"
#include "ui/cLabel.h"
#include "ui/cOKCancelModalFrame.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cGtkModalFrame.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zopUI;

namespace
{

constexpr char const* kNotice = "Read this before going on.";

// An OK/Cancel dialog built the way the application's notices are: its text
// and an extra button on the left of the button bar are made on the first
// show, and the window is given no size of its own.
class cNoticeDialog : public cOKCancelModalFrame
{
public:
    cNoticeDialog() : cOKCancelModalFrame("Notice") {}

    void initializeUI() override
    {
        cOKCancelModalFrame::initializeUI();
        mText = std::make_shared<cLabel>(kNotice);
        mText->setMinimumSize({320, 120});
        getContentLayout()->addComponent(mText, kBorderCenter);
        mExtra = std::make_shared<cDialogButton>("Save a Copy");
        getOkCancelPanel()->buttonPanelLayoutManager()->addComponent(mExtra, kBorderLeft);
    }

    std::shared_ptr<cLabel> mText;
    std::shared_ptr<cDialogButton> mExtra;
};

class NativeOKCancelFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    }
    void TearDown() override { cNativeComponentFactory::set(nullptr); }
};

GtkWidget* widgetOf(std::shared_ptr<cComponent> const& component)
{
    return component ? static_cast<GtkWidget*>(component->getNativeHandle()) : nullptr;
}

int countButtons(GtkWidget* widget)
{
    int count = GTK_IS_BUTTON(widget) ? 1 : 0;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
        count += countButtons(child);
    return count;
}

// What the dialog shows once on screen; its window gets a screenshot.
void inspect(cNoticeDialog const& dialog)
{
    auto const peer = std::dynamic_pointer_cast<cGtkModalFrame>(dialog.getNativeComponent());
    ASSERT_TRUE(peer && peer->getToolkitWindow());
    GtkWidget* const window = GTK_WIDGET(peer->getToolkitWindow()->gtkWindow());
    GtkWidget* const ok = widgetOf(dialog.getOKButton());
    ASSERT_TRUE(ok);
    ASSERT_TRUE(ui_test::waitUntilDrawn(ok));
    for (auto const& [name, component] :
         {std::pair<char const*, std::shared_ptr<cComponent>>{"OK", dialog.getOKButton()},
          {"Cancel", dialog.getCancelButton()},
          {"extra", dialog.mExtra},
          {"text", dialog.mText}})
    {
        GtkWidget* const widget = widgetOf(component);
        ASSERT_TRUE(widget) << name;
        EXPECT_TRUE(gtk_widget_get_mapped(widget)) << name;
        EXPECT_GT(gtk_widget_get_width(widget), 0) << name;
        EXPECT_GT(gtk_widget_get_height(widget), 0) << name;
    }
    EXPECT_TRUE(ui_test::findLabel(window, kNotice));
    EXPECT_EQ(countButtons(window), 3) << "OK, Cancel and the extra button, once each";
    ui_test::saveScreenshot(window, "ok_cancel_frame");
}

} // namespace

TEST_F(NativeOKCancelFrameTest, AFirstShowDrawsTheTextAndEveryButton)
{
    auto const dialog = std::make_shared<cNoticeDialog>();
    dialog->initialize();
    dialog->setCenterOnShow();
    bool shown = false;
    // Runs inside the dialog's nested loop once its window is on screen, and
    // ends the dialog whatever it found.
    ui_test::WhenShown const user(GTK_TYPE_WINDOW,
                                  [&]
                                  {
                                      shown = true;
                                      inspect(*dialog);
                                      dialog->getOKButton()->click();
                                  });
    EXPECT_EQ(dialog->showAndWait(), zopCore::kExitStatusOK);
    EXPECT_TRUE(shown);
}
