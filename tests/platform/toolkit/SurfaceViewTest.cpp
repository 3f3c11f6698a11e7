/*
 * Shows GLView and CairoView in windows, has their callbacks paint known colours, and reads single
 * pixels back to check size and orientation. Frames take one of two paths: a provider fills an
 * sFrame in memory, or a drawer paints into a framebuffer it is handed. Either way a test asks for
 * a frame, runs the main loop until framesShown() moves, and only then looks at pixels. The
 * fixture's tests share one small window, while the direct drawing test builds its own after
 * routing devices to the toolkit's GL context.
 */
#include "platform/gpu/Device.h"
#include "platform/gpu/GLContext.h"
#include "platform/toolkit/CairoView.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/GLView.h"
#include "platform/toolkit/SharedGLContext.h"
#include "platform/toolkit/Snapshot.h"
#include "platform/toolkit/Window.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <EGL/egl.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using namespace platform::toolkit;

namespace
{
using Pixel = std::array<uint8_t, 4>; // B, G, R, A as GDK downloads them

// Renders the widget afresh through snapshotWidget and copies the whole image out, so x and y
// count from the widget's top-left corner. They must lie inside the widget, as the index is not
// checked. Without a texture it records a failure and answers four zero bytes, which match none of
// the opaque colours expected here.
Pixel pixelAt(GtkWidget* widget, int x, int y)
{
    auto texture = snapshotWidget(widget);
    EXPECT_TRUE(texture);
    if (!texture)
        return {};
    int const width = gdk_texture_get_width(texture.get());
    std::vector<uint8_t> data(size_t(width) * gdk_texture_get_height(texture.get()) * 4);
    // The last argument is the stride in bytes, so rows lie back to back. In a 160 wide image
    // pixel (80, 90) then starts at byte (90 * 160 + 80) * 4 = 57920.
    gdk_texture_download(texture.get(), data.data(), size_t(width) * 4);
    uint8_t const* p = data.data() + (size_t(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Red rows on top, blue below: rows top first.
bool halvesFrame(uint32_t width, uint32_t height, sFrame& frame)
{
    frame.mWidth = width;
    frame.mHeight = height;
    frame.mRowBytes = width * 4;
    // The green byte is not written below; it relies on the zeros that resize gives to new
    // elements.
    frame.mPixels.resize(frame.mRowBytes * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            uint8_t* p = &frame.mPixels[y * frame.mRowBytes + x * 4];
            bool const top = y < height / 2;
            // Frames are R, G, B, A while pixelAt answers B, G, R, A: red written as 255, 0, 0,
            // 255 is read back as 0, 0, 255, 255.
            p[0] = top ? 255 : 0;
            p[2] = top ? 0 : 255;
            p[3] = 255;
        }
    return true;
}

// Gives each test a fresh window that is not shown yet, so a view and its callbacks can be in
// place before the first drawing.
class SurfaceViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        window = std::make_unique<platform::toolkit::Window>();
        // The tests' pixel positions depend on this size: x 80 is the middle, and y 10 and y 90
        // fall into the upper and lower half of 100 rows.
        window->setContentSize({160, 100});
    }

    std::unique_ptr<platform::toolkit::Window> window;
};
} // namespace

TEST_F(SurfaceViewTest, GLViewShowsProvidedFramesTopRowFirstOnePerRequest)
{
    GLView view;
    window->setContentView(view);
    std::string error;
    auto context = platform::gpu::cHeadlessGLContext::make(error);
    ASSERT_TRUE(context) << error;
    int calls = 0;
    // The callback captures locals by reference, so it may run only while this test body is
    // active.
    view.setFrameProvider(
        [&](uint32_t width, uint32_t height, double scale, sFrame& frame)
        {
            ++calls;
            EXPECT_EQ(scale, 1.0);
            // A renderer draws with its own context, left current here on purpose:
            // the view must keep it from spoiling the toolkit's drawing.
            context->makeCurrent();
            // Without this check the later look for EGL_NO_CONTEXT would also pass if the context
            // had never been bound at all.
            EXPECT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT) << "the provider's context could not be bound";
            frame.mWidth = width;
            frame.mHeight = height;
            frame.mRowBytes = width * 4;
            frame.mPixels.resize(frame.mRowBytes * height);
            for (uint32_t y = 0; y < height; ++y)
                for (uint32_t x = 0; x < width; ++x)
                {
                    uint8_t* p = &frame.mPixels[y * frame.mRowBytes + x * 4];
                    bool const top = y < height / 2;
                    p[0] = top ? 255 : 0;
                    p[2] = top ? 0 : 255;
                    p[3] = 255;
                }
            return true;
        });
    window->show();
    ASSERT_TRUE(ui_test::waitUntilDrawn(view.widget()));
    // Two requests before the main loop runs must merge: one frame is shown and the provider is
    // called once.
    view.requestFrame();
    view.requestFrame();
    ASSERT_TRUE(ui_test::waitUntil([&] { return view.framesShown() == 1; }));
    EXPECT_EQ(calls, 1);
    // The provider left its context current, so finding none here shows that the binding did not
    // outlive the frame.
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    EXPECT_EQ(pixelAt(view.widget(), 80, 10), (Pixel{0, 0, 255, 255})) << "red on top";
    EXPECT_EQ(pixelAt(view.widget(), 80, 90), (Pixel{255, 0, 0, 255})) << "blue below";
    EXPECT_GT(view.lastLatency().count(), 0);
    ui_test::saveScreenshot(GTK_WIDGET(window->gtkWindow()), "toolkit-glview");

    // A request made after a frame was shown is not swallowed by the merging above; it brings a
    // second call and a second frame.
    view.requestFrame();
    ASSERT_TRUE(ui_test::waitUntil([&] { return view.framesShown() == 2; }));
    EXPECT_EQ(calls, 2);
}

TEST_F(SurfaceViewTest, CairoViewHandsItsAreaToTheDrawFunction)
{
    CairoView view;
    window->setContentView(view);
    int drawnWidth = 0;
    view.setDrawFunction(
        [&](cairo_t* cr, int width, int height)
        {
            // Doubles as the sign that the function ran, since the wait below looks for a value
            // above 0.
            drawnWidth = width;
            cairo_set_source_rgb(cr, 0, 1, 0);
            // Fills the left half only. At 160 wide the edge is at x = 80, so x = 10 must be green
            // and x = 150 must not.
            cairo_rectangle(cr, 0, 0, width / 2.0, height);
            cairo_fill(cr);
        });
    window->show();
    ASSERT_TRUE(ui_test::waitUntilDrawn(view.widget()));
    ASSERT_TRUE(ui_test::waitUntil([&] { return drawnWidth > 0; }));
    EXPECT_EQ(drawnWidth, 160);
    EXPECT_EQ(pixelAt(view.widget(), 10, 50), (Pixel{0, 255, 0, 255}));
    EXPECT_NE(pixelAt(view.widget(), 150, 50), (Pixel{0, 255, 0, 255}));
    ui_test::saveScreenshot(GTK_WIDGET(window->gtkWindow()), "toolkit-cairoview");
}

// The views of a process whose GPU device lives on the toolkit's own context:
// a drawer draws straight into GTK's framebuffer, and pixels from a provider
// are shown there upright.
TEST(DirectGLView, DrawersDrawIntoGTKsFramebufferAndProvidedPixelsShowUpright)
{
    ui_test::initToolkit();
    // Has to come before the device is created, because the device is then expected to sit on the
    // shared context.
    ASSERT_TRUE(useToolkitGLForDevices()) << "GDK makes an OpenGL 4.5 core context on this display";
    auto const device = platform::gpu::cDevice::createSystemDefaultDevice();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->context(), SharedGLContext::get());
    EXPECT_TRUE(isDirectGLDrawing());

    platform::toolkit::Window window;
    Box box(false, 0);
    GLView drawn;
    GLView shown;
    ASSERT_TRUE(drawn.isDirect());
    for (GLView* view : {&drawn, &shown})
    {
        // The views share a box, so each asks for its own 160 by 100; the pixel positions checked
        // below assume that size.
        gtk_widget_set_size_request(view->widget(), 160, 100);
        box.append(*view);
    }
    window.setContentView(box);
    int draws = 0;
    drawn.setFrameDrawer(
        [&](uint32_t width, uint32_t height, double, unsigned framebuffer)
        {
            ++draws;
            EXPECT_TRUE(SharedGLContext::get()->isCurrent());
            GLfloat const red[] = {1, 0, 0, 1};
            GLfloat const blue[] = {0, 0, 1, 1};
            // Clears everything to red first; the second clear is cut by the scissor box and
            // recolours only the lower half. For a height of 100 that is rows 0 to 49 counted from
            // the bottom.
            glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, red);
            // The framebuffer's row 0 is its bottom.
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, GLsizei(width), GLsizei(height / 2));
            glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, blue);
            // The scissor test belongs to the context, not to the framebuffer, so left on it would
            // clip whatever is drawn next with this context.
            glDisable(GL_SCISSOR_TEST);
            return true;
        });
    shown.setFrameProvider([](uint32_t width, uint32_t height, double, sFrame& frame)
                           { return halvesFrame(width, height, frame); });
    window.show();
    ASSERT_TRUE(ui_test::waitUntilDrawn(box.widget()));
    drawn.requestFrame();
    shown.requestFrame();
    // Lower bounds, as a view may be drawn more often than it was asked to.
    ASSERT_TRUE(ui_test::waitUntil([&] { return drawn.framesShown() >= 1 && shown.framesShown() >= 1; }));
    EXPECT_GE(draws, 1);
    ASSERT_TRUE(ui_test::waitUntilDrawn(box.widget()));
    // One view was painted bottom row first and the other filled top row first, yet both must read
    // the same: red above, blue below.
    for (GLView* view : {&drawn, &shown})
    {
        EXPECT_EQ(pixelAt(view->widget(), 80, 10), (Pixel{0, 0, 255, 255})) << "red on top";
        EXPECT_EQ(pixelAt(view->widget(), 80, 90), (Pixel{255, 0, 0, 255})) << "blue below";
    }
    EXPECT_GT(drawn.lastLatency().count(), 0);
    ui_test::saveScreenshot(GTK_WIDGET(window.gtkWindow()), "toolkit-glview-direct");
}
