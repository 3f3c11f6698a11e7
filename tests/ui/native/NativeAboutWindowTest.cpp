/*
 * Drives an about window through its desktop peer and compares the model's state with that of the
 * GTK window behind it. The fixture builds the window under the GTK component factory, and its
 * helpers go from the model to the peer and on to the toolkit window, which exists only between
 * showing and hiding. One test covers the splash look and reopening, the other what happens when
 * the window stops being active.
 */
#include "core/cProgress.h"
#include "core/cVersion.h"
#include "graphics/cTextRegion.h"
#include "ui/cApplicationAboutWindow.h"
#include "ui/cButton.h"
#include "ui/cProgressImageViewer.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeAboutWindow.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zopUI;

namespace
{
// Gives a fixed version number, so the window does not depend on the one of the running program.
class cTestAboutWindow : public cApplicationAboutWindow
{
protected:
    zopCore::cVersion applicationVersion() const override { return zopCore::cVersion("2.4.0.118"); }
};

class NativeAboutWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
        window = cAboutWindow::create<cTestAboutWindow>();
    }
    // The window is hidden and released while the factory is still set.
    void TearDown() override
    {
        window->hide();
        window.reset();
        cNativeComponentFactory::set(nullptr);
    }

    // Null if the native component is of another class; gtkWindow() relies on it being this one.
    std::shared_ptr<cNativeAboutWindow> peer() const
    {
        return std::dynamic_pointer_cast<cNativeAboutWindow>(window->getNativeComponent());
    }
    GtkWindow* gtkWindow() const
    {
        // The peer outlives its toolkit window: after hide() the peer is still there and this
        // gives null.
        auto* const toolkit = peer()->getToolkitWindow();
        return toolkit ? toolkit->gtkWindow() : nullptr;
    }
    void showAndWait()
    {
        window->show();
        // Checked before the wait, as a window that was not made has no picture to be drawn.
        ASSERT_NE(gtkWindow(), nullptr);
        ASSERT_TRUE(
            ui_test::waitUntilDrawn(static_cast<GtkWidget*>(window->getPictureView()->getNativeHandle())));
    }

    std::shared_ptr<cApplicationAboutWindow> window;
};
} // namespace

TEST_F(NativeAboutWindowTest, SplashShowsPictureTextsAndProgressWithoutFrame)
{
    // The progress is handed over before showing and can be cancelled, which is the state in which
    // the stop button is expected on screen.
    auto progress = std::make_shared<zopCore::cProgress>();
    progress->setMessage("Loading the anatomy terms");
    progress->setProgress(0.4f);
    progress->setCancellable(true);
    window->setProgress(progress);
    window->getAdditionalText()->setText("An atlas of the human body in three dimensions.");
    showAndWait();

    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(gtk_window_get_decorated(gtkWindow()));
    EXPECT_FALSE(gtk_window_get_deletable(gtkWindow()));
    EXPECT_FALSE(gtk_window_get_resizable(gtkWindow()));
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(gtkWindow())));
    EXPECT_TRUE(gtk_widget_get_mapped(static_cast<GtkWidget*>(window->getStopButton()->getNativeHandle())));
    ui_test::saveScreenshot(GTK_WIDGET(gtkWindow()), "about-window-splash");

    // Hiding closes the window; showing makes a new one.
    window->hide();
    EXPECT_FALSE(window->isDisplayable());
    EXPECT_EQ(gtkWindow(), nullptr);
    window->setProgress(nullptr);
    // The new window has no progress, so its stop button must exist but stay unmapped.
    showAndWait();
    EXPECT_TRUE(window->isDisplayable());
    EXPECT_FALSE(gtk_widget_get_mapped(static_cast<GtkWidget*>(window->getStopButton()->getNativeHandle())));
}

TEST_F(NativeAboutWindowTest, LosingTheActiveStateHidesOnlyWhenAsked)
{
    showAndWait();
    window->setHidesWhenInactive(false);
    // The window is first made active, so that the next call is a real loss of that state.
    window->setActive(true);
    window->setActive(false);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(gtkWindow())));

    window->setHidesWhenInactive(true);
    window->setActive(true);
    window->setActive(false);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(gtkWindow())));
}
