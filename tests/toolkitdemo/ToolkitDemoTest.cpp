/*
 * Drives the demo window with simulated pointer input and compares the pixels of its GL view
 * between steps: a drag must change the yaw, a slider click the plane offset and a list click the
 * highlighted row. Each step waits for the window's state to report the change, then for a newer
 * frame, and only then reads the pixels. The steps build on each other, so their order matters.
 */
#include "DemoWindow.h"

#include "platform/toolkit/MainLoopSource.h"
#include "platform/toolkit/Snapshot.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
// The pixels the widget shows now.
std::vector<uint8_t> pixelsOf(GtkWidget* widget)
{
    auto texture = platform::toolkit::snapshotWidget(widget);
    if (!texture)
        return {};
    int const width = gdk_texture_get_width(texture.get());
    // Four bytes a pixel and no padding between rows: a view 200 wide takes 800 bytes a row, the
    // same stride the download below is given.
    std::vector<uint8_t> pixels(size_t(width) * gdk_texture_get_height(texture.get()) * 4);
    gdk_texture_download(texture.get(), pixels.data(), size_t(width) * 4);
    return pixels;
}

// Searches depth first, the root included, and returns the first label whose text matches exactly,
// or null.
GtkWidget* findLabel(GtkWidget* root, std::string const& text)
{
    if (GTK_IS_LABEL(root) && text == gtk_label_get_text(GTK_LABEL(root)))
        return root;
    for (GtkWidget* child = gtk_widget_get_first_child(root); child;
         child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = findLabel(child, text))
            return found;
    return nullptr;
}

class ToolkitDemoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        char const* phantom = std::getenv("QRX_PHANTOM_DIR");
        // A fatal failure here returns before the window is made, and the test body is then not
        // run, so demo is never used while null.
        ASSERT_NE(phantom, nullptr) << "QRX_PHANTOM_DIR is not set";
        demo = std::make_unique<zopRenderTool::cDemoWindow>(std::string(phantom) + "/datasets/phantom-body");
    }

    // Waits for the condition and then for a frame drawn after it held.
    bool waitForFrameAfter(std::function<bool()> const& condition)
    {
        if (!ui_test::waitUntil(condition, 240s))
            return false;
        // The count is read before the frame is requested, so a frame already on screen does not
        // satisfy the wait. Both waits have their own limit of 240 seconds.
        uint64_t const shown = demo->getGLView().framesShown();
        demo->getGLView().requestFrame();
        return ui_test::waitUntil(
            [&] { return demo->getGLView().framesShown() > shown && demo->isSceneSettled(); }, 240s);
    }

    // Declared before demo and so destroyed after it.
    platform::toolkit::MainLoopSource loopSource;
    std::unique_ptr<zopRenderTool::cDemoWindow> demo;
};
} // namespace

TEST_F(ToolkitDemoTest, DragTurnsTheBodySliderMovesThePlaneListHighlights)
{
    GtkWidget* window = GTK_WIDGET(demo->getWindow().gtkWindow());
    GtkWidget* gl = demo->getGLView().widget();
    demo->show();
    ASSERT_TRUE(waitForFrameAfter([&] { return demo->isSceneSettled() && demo->isAnswerShown(); }));
    ui_test::saveScreenshot(window, "demo-1-ready");
    auto const front = pixelsOf(gl);

    ui_test::XInput input;
    input.moveTo(gl, 200, 200);
    input.button(1, true);
    // Six moves of 20 pixels, from 220 to 320, so the view sees a gradual drag and not one jump.
    for (int x = 220; x <= 320; x += 20)
        input.moveTo(gl, x, 205);
    input.button(1, false);
    ASSERT_TRUE(waitForFrameAfter([&] { return demo->getYaw() > 1.0f; }));
    ui_test::saveScreenshot(window, "demo-2-turned");
    auto const turned = pixelsOf(gl);
    EXPECT_TRUE(turned != front) << "the body did not turn";

    GtkWidget* slider = demo->getSlider().widget();
    input.click(slider, gtk_widget_get_width(slider) * 0.85, gtk_widget_get_height(slider) / 2.0);
    ASSERT_TRUE(waitForFrameAfter([&] { return demo->getPlaneOffset() > 0.4f; }));
    ui_test::saveScreenshot(window, "demo-3-plane-moved");
    auto const moved = pixelsOf(gl);
    EXPECT_TRUE(moved != turned) << "the plane did not move";

    // The model returns a reference the caller owns, hence adopt(). The model gives the row's text
    // but not its widget, so the label to click is then searched by that text.
    auto item = platform::toolkit::ObjectRef<GObject>::adopt(static_cast<GObject*>(g_list_model_get_item(
        G_LIST_MODEL(gtk_list_view_get_model(GTK_LIST_VIEW(demo->getList().widget()))), 3)));
    std::string const row = gtk_string_object_get_string(GTK_STRING_OBJECT(item.get()));
    GtkWidget* label = findLabel(demo->getList().widget(), row);
    ASSERT_NE(label, nullptr);
    input.click(label, 10, gtk_widget_get_height(label) / 2.0);
    ASSERT_TRUE(waitForFrameAfter([&] { return demo->getHighlightedRow() == 3; }));
    ui_test::saveScreenshot(window, "demo-4-highlighted");
    EXPECT_TRUE(pixelsOf(gl) != moved) << "the structure was not highlighted";
}
