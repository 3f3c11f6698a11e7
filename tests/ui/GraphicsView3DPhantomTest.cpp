/*
 * Checks a 3D view on the GPU with the scene of a loaded phantom: a mouse drag must turn the
 * camera, and frames drawn during a drag must be coarser than the finished picture. Both tests
 * hang the scene's root into a view inside a window, give the view a renderer and a camera, and
 * then send it mouse events. The results are judged by counting pixels in the rendered pictures,
 * which are also saved. The scene is prepared for the view's current camera before rendering, so a
 * drag calls for a new prepareFrame.
 */
#include "GpuDevice.h"
#include "PhantomBody.h"
#include "graphics/cMetalRenderer.h"
#include "imaging/ImageFiles.h"
#include "ui/cGraphicsView3D.h"
#include "ui/cWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace zopUI;

namespace
{
// The number of pixels whose colour differs between two pictures of one size.
size_t differingPixels(zopImaging::cImage const& a, zopImaging::cImage const& b)
{
    size_t count = 0;
    for (uint32_t y = 0; y < a.getHeight(); ++y)
    {
        // Rows are located by getRowBytes and not by 4 * width, as a row may be padded at its end.
        // Both loops take their limits from a, so b must be at least as large. A difference in the
        // fourth byte of a pixel does not count.
        uint8_t const* rowA = a.getConstData() + size_t(y) * a.getRowBytes();
        uint8_t const* rowB = b.getConstData() + size_t(y) * b.getRowBytes();
        for (uint32_t x = 0; x < a.getWidth(); ++x)
            count += std::memcmp(rowA + 4 * x, rowB + 4 * x, 3) != 0 ? 1 : 0;
    }
    return count;
}

// Counts the pixels clearly brighter than black: the first three bytes must add up to more than
// 30. A pixel of 10, 10, 10 is not counted, one of 11, 10, 10 is.
size_t litPixels(zopImaging::cImage const& image)
{
    size_t count = 0;
    for (uint32_t y = 0; y < image.getHeight(); ++y)
    {
        uint8_t const* row = image.getConstData() + size_t(y) * image.getRowBytes();
        for (uint32_t x = 0; x < image.getWidth(); ++x)
            count += row[4 * x] + row[4 * x + 1] + row[4 * x + 2] > 30 ? 1 : 0;
    }
    return count;
}

void save(zopImaging::cImage const& image, char const* name)
{
    std::filesystem::create_directories(QRX_UI_PICTURE_DIR);
    zopImaging::writeImage(image, zopCore::cString((std::string(QRX_UI_PICTURE_DIR) + "/" + name).c_str()),
                           0);
}
} // namespace

TEST(GraphicsView3DPhantom, ADragTurnsTheCameraByTheManipulatorsStepAndTheBodyTurnsInThePicture)
{
    sPhantomBody phantom;
    // A non-empty string is the reason for skipping. Once loading reports none, a missing scene is
    // a failure and no longer a skip.
    if (std::string const skip = loadPhantomBody(phantom); !skip.empty())
        QRX_SKIP_WITHOUT_GPU(skip);
    ASSERT_TRUE(phantom.mScene);
    zopRenderTool::cDatasetScene& scene = *phantom.mScene;

    zopRenderTool::sRenderSettings settings;
    settings.width = 160;
    settings.height = 200;
    auto const window = cFrame::create("Body");
    auto const view = std::make_shared<cGraphicsView3D>();
    window->addComponent(view);
    window->setBounds({0, 0, 160, 200});
    std::shared_ptr<zopGraphics::cRenderer> renderer(zopGraphics::cMetalRenderer::make());
    renderer->setHeadlightEnabled(true);
    view->setRenderer(renderer);
    view->getSceneRoot()->addNode(scene.getRoot());
    view->setCamera(std::make_shared<zopGraphics::cCamera>(scene.makeCamera(*phantom.mHeadless, settings)));
    view->setRotationCenter({0, 0, 0}, false);

    scene.prepareFrame(*view->getCamera());
    auto const before = view->renderToImage({160, 200});
    ASSERT_NE(before, nullptr);
    save(*before, "body-before-drag.png");
    // At least 1600 of the 32000 pixels must be lit, or the comparison after the drag could be
    // between two nearly empty pictures.
    EXPECT_GT(litPixels(*before), 160u * 200u / 20);

    // The step the manipulator itself takes for the same drag.
    zopGraphics::cSceneManipulator3D expected;
    // The camera is copied because a shared one would also be turned by the view's own drag, and
    // the orientations below would then agree whatever the view did.
    expected.setCamera(std::make_shared<zopGraphics::cCamera>(*view->getCamera()));
    expected.setRotationCenter(view->getRotationCenter(), false);
    ManipulationEventArg step{PointerEventInfo(cMouseEvent(kMouseDragged, {120, 100}, kButtonLeft, 0))};
    // The same distance as the mouse events below: 120 - 80 = 40 across and 100 - 100 = 0 down.
    step.deltaTranslation = {40, 0};
    step.netTranslation = {40, 0};
    step.state = kManipulationBegan;
    expected.onDrag(step, true, {160, 200});

    view->fireMouseEvent(cMouseEvent(kMousePressed, {80, 100}, kButtonLeft, 0));
    view->fireMouseEvent(cMouseEvent(kMouseDragged, {120, 100}, kButtonLeft, 0));
    view->fireMouseEvent(cMouseEvent(kMouseReleased, {120, 100}, kButtonLeft, 0));

    auto const turned = view->getCamera()->getOrientation();
    auto const wanted = expected.getCamera()->getOrientation();
    EXPECT_NEAR(turned.x, wanted.x, 1e-5f);
    EXPECT_NEAR(turned.y, wanted.y, 1e-5f);
    EXPECT_NEAR(turned.z, wanted.z, 1e-5f);
    EXPECT_NEAR(turned.w, wanted.w, 1e-5f);
    EXPECT_GT(std::abs(turned.y), 0.05f); // a turn about the vertical axis

    scene.prepareFrame(*view->getCamera());
    auto const after = view->renderToImage({160, 200});
    ASSERT_NE(after, nullptr);
    save(*after, "body-after-drag.png");
    // More than 640 of the 32000 pixels must change, so a turned camera that never reaches the
    // picture fails here.
    EXPECT_GT(differingPixels(*before, *after), 160u * 200u / 50);
}

TEST(GraphicsView3DPhantom, ScreenFramesDrawTheBodyCoarserWhileDraggedAndWholeOnceReleased)
{
    sPhantomBody phantom;
    if (std::string const skip = loadPhantomBody(phantom); !skip.empty())
        QRX_SKIP_WITHOUT_GPU(skip);
    ASSERT_TRUE(phantom.mScene);
    zopRenderTool::cDatasetScene& scene = *phantom.mScene;

    zopRenderTool::sRenderSettings settings;
    settings.width = 160;
    settings.height = 200;
    auto const window = cFrame::create("Body");
    auto const view = std::make_shared<cGraphicsView3D>();
    window->addComponent(view);
    window->setBounds({0, 0, 160, 200});
    std::shared_ptr<zopGraphics::cRenderer> renderer(zopGraphics::cMetalRenderer::make());
    renderer->setHeadlightEnabled(true);
    view->setRenderer(renderer);
    view->getSceneRoot()->addNode(scene.getRoot());
    view->setCamera(std::make_shared<zopGraphics::cCamera>(scene.makeCamera(*phantom.mHeadless, settings)));
    view->setRotationCenter({0, 0, 0}, false);

    // The button stays down until the pictures are taken, since the coarser drawing belongs to a
    // drag in progress.
    view->fireMouseEvent(cMouseEvent(kMousePressed, {80, 100}, kButtonLeft, 0));
    view->fireMouseEvent(cMouseEvent(kMouseDragged, {90, 100}, kButtonLeft, 0));
    scene.prepareFrame(*view->getCamera());
    // Both pictures are taken with one camera and one prepared scene, so what differs between them
    // comes from the way of drawing and not from the view point.
    auto const moving = view->renderFrameToImage({160, 200});
    // A picture asked for (an export) is always whole.
    auto const whole = view->renderToImage({160, 200});
    ASSERT_NE(moving, nullptr);
    ASSERT_NE(whole, nullptr);
    save(*moving, "body-while-dragged.png");
    EXPECT_GT(differingPixels(*moving, *whole), 0u);
    // The coarser body covers about as much of the picture.
    EXPECT_NEAR(double(litPixels(*moving)), double(litPixels(*whole)), 0.05 * double(litPixels(*whole)));

    // Released at the point of the last drag event, so that the camera keeps its place and the new
    // frame can be compared with the whole picture pixel by pixel.
    view->fireMouseEvent(cMouseEvent(kMouseReleased, {90, 100}, kButtonLeft, 0));
    // The release itself has to ask for a frame; otherwise the coarse body would stay on the
    // screen until something else changed.
    EXPECT_TRUE(view->isFrameRequested());
    auto const released = view->renderFrameToImage({160, 200});
    ASSERT_NE(released, nullptr);
    save(*released, "body-released.png");
    EXPECT_EQ(differingPixels(*released, *whole), 0u);
}
