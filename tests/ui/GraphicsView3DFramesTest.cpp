#include "BuiltinScenes.h"
#include "graphics/TransformNodes.h"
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

namespace
{
// Puts the view into a 64 x 64 window and shows it a lit ball from the front;
// the window keeps the view displayable.
std::shared_ptr<cFrame> showBall(std::shared_ptr<cGraphicsView3D> const& view, char const* title)
{
    auto window = cFrame::create(title);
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
    return window;
}
} // namespace

// A view whose peer shows frames drawn off screen makes a target per frame; the
// meshes and programs of the first frame must still be there in the second, even
// when nothing but the view itself holds the GPU device.
TEST(GraphicsView3DFrames, TheSecondOffscreenFrameDrawsWhatTheFirstDrew)
{
    auto const view = std::make_shared<cGraphicsView3D>();
    auto const window = showBall(view, "Ball");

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

namespace
{

// Middle pixel brightness (sum of the colour channels).
int middle(zopImaging::cImage const& image)
{
    uint8_t const* pixel =
        image.getConstData() + image.getHeight() / 2 * image.getRowBytes() + image.getWidth() / 2 * 4;
    return pixel[0] + pixel[1] + pixel[2];
}

struct sBallView
{
    sBallView()
    {
        window->addComponent(view);
        window->setBounds({0, 0, 64, 64});
        renderer->setHeadlightEnabled(true);
        view->setRenderer(renderer);
        camera->setPosition({0, 0, 4});
        camera->lookAt({0, 0, 0});
        view->setCamera(camera);
    }

    std::shared_ptr<cFrame> window = cFrame::create("Balls");
    std::shared_ptr<cGraphicsView3D> view = std::make_shared<cGraphicsView3D>();
    std::shared_ptr<zopGraphics::cRenderer> renderer{zopGraphics::cMetalRenderer::make()};
    std::shared_ptr<zopGraphics::cCamera> camera =
        std::make_shared<zopGraphics::cCamera>(zopGraphics::cCamera::Perspective, "camera");
};

} // namespace

// "View all" brings what the scene draws into the picture and turns about it.
TEST(GraphicsView3DFrames, ViewAllFramesWhatTheSceneDraws)
{
    sBallView balls;
    auto const away = std::make_shared<zopGraphics::cTranslation>();
    away->setTranslation({40, 0, 0});
    balls.view->getSceneRoot()->addNodes(
        {away, std::make_shared<zopGraphics::cTriangleMeshNode>(zopRenderTool::makeSphereMesh(200), "ball")});
    auto const before = balls.view->renderToImage({64, 64});
    if (!before)
        GTEST_SKIP() << "no GPU device";
    EXPECT_LT(middle(*before), 10);
    balls.view->viewAll();
    auto const after = balls.view->renderToImage({64, 64});
    ASSERT_TRUE(after);
    EXPECT_GT(middle(*after), 30);
    EXPECT_NEAR(balls.view->getRotationCenter().x, 40.0f, 0.01f);
}

// A screen frame uploads within the view's budget and asks for the next frame
// until every mesh is on the GPU; a picture asked for draws everything at once.
TEST(GraphicsView3DFrames, ScreenFramesUploadWithinTheBudgetAndAskForMore)
{
    sBallView balls;
    balls.view->setUploadBudget(1);
    for (float x : {-1.0f, 1.0f})
    {
        auto const group = std::make_shared<zopGraphics::cSeparator>();
        auto const place = std::make_shared<zopGraphics::cTranslation>();
        place->setTranslation({x, 0, 0});
        group->addNodes({place, std::make_shared<zopGraphics::cTriangleMeshNode>(
                                    zopRenderTool::makeSphereMesh(200), "ball")});
        balls.view->getSceneRoot()->addNode(group);
    }
    if (!balls.view->renderFrameToImage({64, 64}))
        GTEST_SKIP() << "no GPU device";
    int const oneBall = balls.renderer->getTriangleStatistic(0);
    EXPECT_GT(oneBall, 0);
    EXPECT_TRUE(balls.view->isFrameRequested());
    EXPECT_TRUE(balls.view->renderFrameToImage({64, 64}));
    EXPECT_EQ(balls.renderer->getTriangleStatistic(0), 2 * oneBall);
    EXPECT_FALSE(balls.view->isFrameRequested());
    EXPECT_EQ(balls.renderer->getUploadBudget(), 0u) << "the renderer's own budget is back";
}

namespace
{
// Counts its frame steps and draws the scene through the base.
class cCountingView : public cGraphicsView3D
{
public:
    void renderScene() override
    {
        ++mFrameSteps;
        cGraphicsView3D::renderScene();
    }
    int mFrameSteps = 0;
};
} // namespace

// A screen frame drawn off screen for the peer runs the view's own frame steps,
// drawing what they draw; a picture asked for draws the scene alone.
TEST(GraphicsView3DFrames, ScreenFramesRunTheViewsFrameStepsAndPicturesDoNot)
{
    auto const view = std::make_shared<cCountingView>();
    auto const window = showBall(view, "Counted");

    auto const picture = view->renderToImage({64, 64});
    if (!picture)
        GTEST_SKIP() << "no GPU device";
    EXPECT_EQ(view->mFrameSteps, 0);
    auto const frame = view->renderFrameToImage({64, 64});
    ASSERT_TRUE(frame);
    EXPECT_EQ(view->mFrameSteps, 1);
    EXPECT_GT(middle(*frame), 30) << "the frame steps drew the ball into the frame";
    EXPECT_EQ(middle(*frame), middle(*picture));
}
