#include "BuiltinScenes.h"
#include "graphics/cCamera.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cSeparator.h"
#include "graphics/cTriangleMeshNode.h"
#include "imaging/cImage.h"
#include "ui/cGraphicsView3D.h"
#include "ui/cWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace zopUI;

// A view whose peer shows frames drawn off screen makes a target per frame; the
// meshes and programs of the first frame must still be there in the second, even
// when nothing but the view itself holds the GPU device.
TEST(GraphicsView3DFrames, TheSecondOffscreenFrameDrawsWhatTheFirstDrew)
{
    auto const window = cFrame::create("Ball");
    auto const view = std::make_shared<cGraphicsView3D>();
    window->addComponent(view);
    window->setBounds({0, 0, 64, 64});
    std::shared_ptr<zopGraphics::cRenderer> renderer(zopGraphics::cMetalRenderer::make());
    renderer->setHeadlightEnabled(true);
    view->setRenderer(renderer);
    view->getSceneRoot()->addNode(
        std::make_shared<zopGraphics::cTriangleMeshNode>(zopRenderTool::makeSphereMesh(200), "ball"));
    auto const camera = std::make_shared<zopGraphics::cCamera>(zopGraphics::cCamera::Perspective, "camera");
    camera->setPosition({0, 0, 4});
    camera->lookAt({0, 0, 0});
    view->setCamera(camera);

    auto const first = view->renderToImage({64, 64});
    if (!first)
        GTEST_SKIP() << "no GPU device";
    auto const second = view->renderToImage({64, 64});
    ASSERT_TRUE(second);
    uint8_t const* middle = first->getConstData() + 32 * first->getRowBytes() + 32 * 4;
    EXPECT_GT(middle[0] + middle[1] + middle[2], 30) << "the ball is lit in the middle";
    ASSERT_EQ(first->getDataSize(), second->getDataSize());
    EXPECT_TRUE(std::equal(first->getConstData(), first->getConstData() + first->getDataSize(),
                           second->getConstData()));
}
