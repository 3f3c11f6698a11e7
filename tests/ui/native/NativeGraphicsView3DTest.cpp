#include "../PhantomBody.h"
#include "graphics/cMetalRenderer.h"
#include "platform/toolkit/GLView.h"
#include "ui/cGraphicsView3D.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeGraphicsView3D.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

using namespace zopUI;

namespace
{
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

size_t differingPixels(std::vector<uint8_t> const& a, std::vector<uint8_t> const& b)
{
    size_t count = 0;
    for (size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4)
        count += std::abs(int(a[i]) - int(b[i])) + std::abs(int(a[i + 1]) - int(b[i + 1])) > 24;
    return count;
}
} // namespace

TEST(NativeGraphicsView3D, ShowsTheBodyInAWindowAndADragTurnsIt)
{
    ui_test::initToolkit();
    sPhantomBody phantom;
    if (std::string const skip = loadPhantomBody(phantom); !skip.empty())
        GTEST_SKIP() << skip;
    ASSERT_TRUE(phantom.mScene);
    zopRenderTool::cDatasetScene& scene = *phantom.mScene;

    cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    {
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
        view->willRender.connect(&scene, [&] { scene.prepareFrame(*view->getCamera()); });
        platform::toolkit::releaseForeignGLContext();

        window->setDisplayable(true);
        auto const peer = std::dynamic_pointer_cast<cNativeGraphicsView3D>(view->getNativeComponent());
        ASSERT_NE(peer, nullptr);
        GtkWidget* const widget = peer->getGLView()->widget();
        ASSERT_TRUE(ui_test::waitUntilDrawn(widget));
        ASSERT_TRUE(ui_test::waitUntil([&] { return peer->getGLView()->framesShown() >= 1; }));
        auto const before = pixelsOf(widget);
        ui_test::saveScreenshot(widget, "native-3d-view-before-drag");

        uint64_t const shown = peer->getGLView()->framesShown();
        auto const orientation = view->getCamera()->getOrientation();
        // As the application's views do: a manipulation that moved the camera repaints.
        view->manipulationEvent.connect(&scene, [&](ManipulationEventArg const&) { view->repaint(); });
        ui_test::XInput input;
        input.moveTo(widget, 100, 150);
        input.button(1, true);
        for (int x = 104; x <= 160; x += 8)
        {
            input.moveTo(widget, x, 150);
            ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(20)); // lets the motion arrive
        }
        input.button(1, false);
        EXPECT_GT(std::abs(view->getCamera()->getOrientation().y - orientation.y), 0.05f);
        ASSERT_TRUE(ui_test::waitUntil([&] { return peer->getGLView()->framesShown() > shown; }));
        ASSERT_TRUE(ui_test::waitUntilDrawn(widget));
        auto const after = pixelsOf(widget);
        ui_test::saveScreenshot(widget, "native-3d-view-after-drag");
        EXPECT_GT(differingPixels(before, after), before.size() / 4 / 50);

        window->setDisplayable(false);
        view->willRender.disconnect(&scene);
        view->manipulationEvent.disconnect(&scene);
    }
    cNativeComponentFactory::set(nullptr);
}
