/*
 * Renders a body scene in a 3D view inside a real window, turns it with a simulated mouse drag,
 * and checks the result by comparing pixels. The test is one long sequence: show the view,
 * snapshot it, drag, snapshot again, then compare that picture with a still repaint and with an
 * off-screen render. Both snapshot helpers deliver four-byte pixels in the same channel order, so
 * one counting function can compare widget and image pictures. The steps are tied together by the
 * GL view's count of shown frames: a snapshot is taken once that count shows that the wanted frame
 * has arrived.
 */
#include "../PhantomBody.h"
#include "graphics/cMetalRenderer.h"
#include "imaging/cImage.h"
#include "platform/toolkit/GLView.h"
#include "platform/toolkit/SharedGLContext.h"
#include "ui/cGraphicsView3D.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeGraphicsView3D.h"

#include "GpuDevice.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

using namespace zopUI;

namespace
{
// Rows are downloaded tightly packed, with a stride of width times 4, so pixel (x, y) starts at
// byte (y * width + x) * 4. A widget that yields no snapshot gives an empty vector.
std::vector<uint8_t> pixelsOf(GtkWidget* widget)
{
    auto texture = platform::toolkit::snapshotWidget(widget);
    if (!texture)
        return {};
    int const width = gdk_texture_get_width(texture.get());
    int const height = gdk_texture_get_height(texture.get());
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    gdk_texture_download(texture.get(), pixels.data(), size_t(width) * 4);
    return pixels;
}

// The picture's pixels in the order GDK downloads a texture's (blue, green,
// red, alpha).
std::vector<uint8_t> pixelsOf(zopImaging::cImage const& image)
{
    std::vector<uint8_t> pixels;
    for (uint32_t row = 0; row < image.getHeight(); ++row)
        for (uint32_t column = 0; column < image.getWidth(); ++column)
        {
            // Rows are stepped by the image's own row size, which may be larger than width times
            // 4, so padding never reaches the result. A stored pixel 10, 20, 30, 255 is appended
            // as 30, 20, 10, 255.
            uint8_t const* pixel =
                image.getConstData() + size_t(row) * image.getRowBytes() + size_t(column) * 4;
            pixels.insert(pixels.end(), {pixel[2], pixel[1], pixel[0], pixel[3]});
        }
    return pixels;
}

// Sums the blue and green differences of each pixel and counts the pixel when the sum is above the
// tolerance. At the default 24, differences of 10 and 15 give 25 and count, while 12 and 12 do
// not; at 0, a difference of one counts. Pixels beyond the shorter buffer are not looked at.
size_t differingPixels(std::vector<uint8_t> const& a, std::vector<uint8_t> const& b, int tolerance = 24)
{
    size_t count = 0;
    for (size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4)
        count += std::abs(int(a[i]) - int(b[i])) + std::abs(int(a[i + 1]) - int(b[i + 1])) > tolerance;
    return count;
}
} // namespace

TEST(NativeGraphicsView3D, ShowsTheBodyInAWindowAndADragTurnsIt)
{
    ui_test::initToolkit();
    // As in the application: the GPU device lives on the toolkit's context and
    // the view draws straight into GTK's framebuffer.
    ASSERT_TRUE(platform::toolkit::useToolkitGLForDevices());
    sPhantomBody phantom;
    // The loader answers with a reason for skipping, and an empty text means that the phantom was
    // loaded.
    if (std::string const skip = loadPhantomBody(phantom); !skip.empty())
        QRX_SKIP_WITHOUT_GPU(skip);
    ASSERT_TRUE(phantom.mScene);
    zopRenderTool::cDatasetScene& scene = *phantom.mScene;

    cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    {
        // The inner scope makes the local window, view and renderer go away before the component
        // factory is removed at the end, while the phantom, declared outside, outlives them.
        zopRenderTool::sRenderSettings settings;
        settings.width = 240;
        settings.height = 300;
        auto const window = cFrame::create("Body");
        auto const view = std::make_shared<cGraphicsView3D>();
        window->addComponent(view);
        window->setBounds({0, 0, 240, 300});
        std::shared_ptr<zopGraphics::cRenderer> renderer(zopGraphics::cMetalRenderer::make());
        renderer->setHeadlightEnabled(true);
        view->setRenderer(renderer);
        view->getSceneRoot()->addNode(scene.getRoot());
        view->setCamera(
            std::make_shared<zopGraphics::cCamera>(scene.makeCamera(*phantom.mHeadless, settings)));
        view->setRotationCenter({0, 0, 0}, false);
        // The scene is prepared with the view's current camera, not the starting one, so frames
        // drawn after a turn match the new orientation. The scene's address is the key by which
        // the handler is disconnected later.
        view->willRender.connect(&scene, [&] { scene.prepareFrame(*view->getCamera()); });
        platform::toolkit::releaseForeignGLContext();

        window->setDisplayable(true);
        auto const peer = std::dynamic_pointer_cast<cNativeGraphicsView3D>(view->getNativeComponent());
        ASSERT_NE(peer, nullptr);
        ASSERT_TRUE(peer->getGLView()->isDirect());
        GtkWidget* const widget = peer->getGLView()->widget();
        ASSERT_TRUE(ui_test::waitUntilDrawn(widget));
        ASSERT_TRUE(ui_test::waitUntil([&] { return peer->getGLView()->framesShown() >= 1; }));
        auto const before = pixelsOf(widget);
        ui_test::saveScreenshot(widget, "native-3d-view-before-drag");

        // A copy, because the drag changes the view's camera and the old value is needed for
        // comparison.
        auto const orientation = view->getCamera()->getOrientation();
        // As the application's views do: a manipulation that moved the camera
        // repaints. The frames shown by the time the button's release arrives
        // may have been drawn while moving.
        std::optional<uint64_t> shownAtRelease;
        view->manipulationEvent.connect(&scene,
                                        [&](ManipulationEventArg const& event)
                                        {
                                            view->repaint();
                                            if (event.state == kManipulationEnded)
                                                shownAtRelease = peer->getGLView()->framesShown();
                                        });
        ui_test::XInput input;
        input.moveTo(widget, 100, 150);
        input.button(1, true);
        // Eight moves from x = 104 to x = 160 at a fixed height, so the drag is purely horizontal
        // and should show in the orientation's y component.
        for (int x = 104; x <= 160; x += 8)
        {
            input.moveTo(widget, x, 150);
            ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(20)); // lets the motion arrive
        }
        input.button(1, false);
        EXPECT_GT(std::abs(view->getCamera()->getOrientation().y - orientation.y), 0.05f);
        // The optional stays empty until the manipulation has ended, so this waits first for the
        // release to be handled and then for a frame newer than those counted at that moment.
        ASSERT_TRUE(ui_test::waitUntil(
            [&] { return shownAtRelease && peer->getGLView()->framesShown() > *shownAtRelease; }));
        ASSERT_TRUE(ui_test::waitUntilDrawn(widget));
        auto const after = pixelsOf(widget);
        ui_test::saveScreenshot(widget, "native-3d-view-after-drag");
        // Four bytes make a pixel, so the limit is one fiftieth of the picture: for 240 by 300
        // pixels that is 72000 / 50 = 1440 changed pixels.
        EXPECT_GT(differingPixels(before, after), before.size() / 4 / 50);

        // The frame that ends the drag is whole, as a still frame of the same
        // camera is, pixel for pixel; the frames drawn while moving are not.
        uint64_t const afterDrag = peer->getGLView()->framesShown();
        view->repaint();
        ASSERT_TRUE(ui_test::waitUntil([&] { return peer->getGLView()->framesShown() > afterDrag; }));
        ASSERT_TRUE(ui_test::waitUntilDrawn(widget));
        EXPECT_EQ(differingPixels(after, pixelsOf(widget), 0), 0u);
        // And it is the picture of the view drawn off screen at its size.
        std::unique_ptr<zopImaging::cImage> picture;
        // The callback's result reports whether a picture was made; the picture itself leaves
        // through the captured pointer and is checked afterwards. Its size is read from the
        // widget, so both buffers cover the same pixels.
        platform::toolkit::runOutsideToolkitGL(
            [&]
            {
                picture = view->renderToImage(
                    {uint32_t(gtk_widget_get_width(widget)), uint32_t(gtk_widget_get_height(widget))});
                return picture != nullptr;
            });
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(differingPixels(after, pixelsOf(*picture), 0), 0u);

        window->setDisplayable(false);
        // Both handlers capture locals of this scope by reference, so they are disconnected before
        // those locals end.
        view->willRender.disconnect(&scene);
        view->manipulationEvent.disconnect(&scene);
    }
    cNativeComponentFactory::set(nullptr);
}
