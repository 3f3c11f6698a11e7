/*
 * Drives a popup both through its model and through GTK, and checks that the two stay in step. The
 * fixture shows a frame whose button owns and anchors the popup, and leaves the popup displayable
 * but not visible, so its peer exists before a test body starts. The tests then read placement
 * from the popover and visibility from the model, and check that the owner gets its events back
 * once the popup is gone.
 */
#include "ui/cButton.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/cLabel.h"
#include "ui/cPopupWindow.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cGtkPopupWindow.h"
#include "ui/native/cNativeFrame.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zopUI;

namespace
{
class NativePopupWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
        frame = cFrame::create("Planes");
        auto layout = std::make_shared<cCustomLayoutManager>();
        frame->setLayoutManager(layout);
        owner = std::make_shared<cButton>("Planes");
        layout->addComponent(owner, Bounds{20, 20, 120, 32});
        frame->setBounds({0, 0, 420, 320});
        frame->setDisplayable(true);
        // A failure here ends SetUp before the popup is made. The test body is then skipped but
        // TearDown still runs, where resetting a null popup does nothing.
        ASSERT_TRUE(ui_test::waitUntilDrawn(static_cast<GtkWidget*>(owner->getNativeHandle())));

        popup = cPopupWindow::make(owner, true, true, false);
        popup->setAttachComponent(owner);
        popup->setPreferredAlignment(kPopupBelow);
        popup->setLayoutManager(std::make_shared<cCustomLayoutManager>());
        auto label = std::make_shared<cLabel>("Sagittal plane");
        std::static_pointer_cast<cCustomLayoutManager>(popup->getLayoutManager())
            ->addComponent(label, Bounds{10, 10, 160, 24});
        popup->setBounds({0, 0, 180, 60});
        popup->setDisplayable(true);
    }
    void TearDown() override
    {
        // The popup is released before the frame that holds its anchor; the factory is cleared
        // last.
        popup.reset();
        frame->setDisplayable(false);
        frame.reset();
        cNativeComponentFactory::set(nullptr);
    }

    std::shared_ptr<cGtkPopupWindow> peer() const
    {
        return std::dynamic_pointer_cast<cGtkPopupWindow>(popup->getNativeComponent());
    }
    // Needs a live popover: getPopover() is null once the popup is no longer displayable, so that
    // state has to be checked through peer().
    GtkWidget* popover() const { return peer()->getPopover()->widget(); }

    std::shared_ptr<cFrame> frame;
    std::shared_ptr<cButton> owner;
    std::shared_ptr<cPopupWindow> popup;
};
} // namespace

TEST_F(NativePopupWindowTest, ShownBelowItsAnchorWhileVisibleWithTheOwnerDisabled)
{
    ASSERT_TRUE(peer());
    EXPECT_FALSE(peer()->isShown());
    popup->setVisible(true);
    EXPECT_TRUE(peer()->isShown());
    ASSERT_TRUE(ui_test::waitUntil([&] { return gtk_widget_get_mapped(popover()); }));
    EXPECT_FALSE(owner->areEventsEnabled());
    EXPECT_EQ(gtk_popover_get_position(GTK_POPOVER(popover())), GTK_POS_BOTTOM);
    EXPECT_TRUE(gtk_popover_get_autohide(GTK_POPOVER(popover())));
    GdkRectangle target{};
    // GTK returns true only when a rectangle was set explicitly. Otherwise it fills in the
    // parent's bounds, and the size checks below would prove nothing about the anchor.
    ASSERT_TRUE(gtk_popover_get_pointing_to(GTK_POPOVER(popover()), &target));
    // The button is never lower than the desktop's button.
    EXPECT_EQ(target.width, 120);
    EXPECT_EQ(target.height, owner->getBounds().height);
    ASSERT_TRUE(ui_test::waitUntilDrawn(popover()));
    ui_test::saveScreenshot(popover(), "native-popup-window");

    popup->setAutoClose(false);
    EXPECT_FALSE(gtk_popover_get_autohide(GTK_POPOVER(popover())));
    EXPECT_TRUE(popup->isVisible()) << "a change of the flag is not a close";
    EXPECT_TRUE(ui_test::waitUntilDrawn(popover())) << "the popover stays on screen";

    popup->setVisible(false);
    EXPECT_FALSE(peer()->isShown());
    EXPECT_TRUE(owner->areEventsEnabled());
    ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover()); }));
}

TEST_F(NativePopupWindowTest, ClosedByTheDesktopTheModelFollows)
{
    popup->setVisible(true);
    ASSERT_TRUE(ui_test::waitUntil([&] { return gtk_widget_get_mapped(popover()); }));
    // Closes from GTK's side, past the model. The checks follow without a wait, so model and owner
    // must be up to date when this call returns.
    gtk_popover_popdown(GTK_POPOVER(popover()));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(peer()->isShown());
    EXPECT_TRUE(owner->areEventsEnabled());

    // Shown again as often as the popup becomes visible; gone with displayability.
    popup->setVisible(true);
    EXPECT_TRUE(peer()->isShown());
    // Taken down while still visible: the owner must get its events back on this path too, with no
    // setVisible(false) before it.
    popup->setDisplayable(false);
    EXPECT_EQ(peer()->getPopover(), nullptr);
    EXPECT_TRUE(owner->areEventsEnabled());
}

// A toolbar's popup points at the top of its window's content, which the title
// bar makes lower than the window's bounds.
TEST_F(NativePopupWindowTest, AttachedToAWindowItPointsIntoTheContent)
{
    // The rectangle must reach GTK unshifted, as x 100 and y 0; a y moved by the title bar's
    // height would fail.
    popup->setAttachComponent(frame, Bounds{100, 0, 44, 1});
    popup->setVisible(true);
    ASSERT_TRUE(ui_test::waitUntil([&] { return gtk_widget_get_mapped(popover()); }));
    GdkRectangle target{};
    ASSERT_TRUE(gtk_popover_get_pointing_to(GTK_POPOVER(popover()), &target));
    EXPECT_EQ(target.x, 100);
    EXPECT_EQ(target.y, 0);
    EXPECT_TRUE(ui_test::waitUntilDrawn(popover()));
    EXPECT_GT(gtk_widget_get_height(popover()), 0);
}
