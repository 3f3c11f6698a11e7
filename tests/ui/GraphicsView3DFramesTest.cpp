#include "BuiltinScenes.h"
#include "GpuDevice.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cFont.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cSeparator.h"
#include "graphics/cTextRegion.h"
#include "graphics/cTriangleMeshNode.h"
#include "imaging/cImage.h"
#include "ui/cGraphicsView3D.h"
#include "ui/cWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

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
        QRX_SKIP_WITHOUT_GPU("no GPU device");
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
        QRX_SKIP_WITHOUT_GPU("no GPU device");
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
        QRX_SKIP_WITHOUT_GPU("no GPU device");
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
        QRX_SKIP_WITHOUT_GPU("no GPU device");
    EXPECT_EQ(view->mFrameSteps, 0);
    auto const frame = view->renderFrameToImage({64, 64});
    ASSERT_TRUE(frame);
    EXPECT_EQ(view->mFrameSteps, 1);
    EXPECT_GT(middle(*frame), 30) << "the frame steps drew the ball into the frame";
    EXPECT_EQ(middle(*frame), middle(*picture));
}

namespace
{
// Pixels of the rectangle whose colour differs between the two pictures.
int changedPixels(zopImaging::cImage const& a, zopImaging::cImage const& b, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            uint8_t const* p = a.getConstData() + y * a.getRowBytes() + x * 4;
            uint8_t const* q = b.getConstData() + y * b.getRowBytes() + x * 4;
            count += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
        }
    return count;
}

// Writes a text of its own into the view's text while drawing.
class cLabellingView : public cGraphicsView3D
{
public:
    void renderScene() override
    {
        cGraphicsView3D::renderScene();
        getTextRegion()->setText("Camera: front");
    }
};
} // namespace

// The view's own text is hidden at first; shown, every screen frame writes the
// renderer's time into it and draws it at the top right, where the ball does
// not reach, unless the view wrote a text of its own. Pictures asked for carry
// no such text.
TEST(GraphicsView3DFrames, ScreenFramesShowTheRenderTimeInTheViewsOwnText)
{
    auto const view = std::make_shared<cGraphicsView3D>();
    auto const window = showBall(view, "Timed");
    view->setBounds({0, 0, 200, 64});
    cGraphicsView3D::ImageSize const size{200, 64};
    auto const plain = view->renderFrameToImage(size);
    if (!plain)
        QRX_SKIP_WITHOUT_GPU("no GPU device");
    auto const& text = view->getTextRegion();
    EXPECT_FALSE(text->isVisible());
    EXPECT_EQ(text->getAlignment(), zopGraphics::kAlignRight | zopGraphics::kAlignTop);

    text->setVisible(true);
    auto const timed = view->renderFrameToImage(size);
    ASSERT_TRUE(timed);
    EXPECT_TRUE(std::regex_match(text->getText().toStdString(), std::regex(R"(Render time: \d+\.\d)")))
        << text->getText().toStdString();
    EXPECT_GT(changedPixels(*plain, *timed, 120, 0, 200, 20), 20) << "the text is drawn at the top right";
    EXPECT_EQ(changedPixels(*plain, *timed, 0, 0, 80, 64), 0) << "and nowhere at the left";
    EXPECT_EQ(changedPixels(*plain, *timed, 80, 24, 200, 64), 0) << "nor below the top";
    auto const picture = view->renderToImage(size);
    ASSERT_TRUE(picture);
    EXPECT_EQ(changedPixels(*plain, *picture, 0, 0, 200, 64), 0) << "a picture has no such text";

    auto const labelling = std::make_shared<cLabellingView>();
    auto const other = showBall(labelling, "Labelled");
    labelling->setBounds({0, 0, 200, 64});
    labelling->getTextRegion()->setVisible(true);
    ASSERT_TRUE(labelling->renderFrameToImage(size));
    EXPECT_EQ(labelling->getTextRegion()->getText(), "Camera: front");
}

namespace
{
// Draws regions of its own over every frame and picture, as a view with
// labels does.
class cOverlaidView : public cGraphicsView3D
{
public:
    void renderOverlays() override { renderTextOverlay(mRegions); }

    std::vector<std::shared_ptr<zopGraphics::cTextRegion>> mRegions;
};
} // namespace

// The regions' drawing is kept between pictures, so each picture must still show
// the regions as they are now: a changed text, font or view size is drawn anew,
// and a region with nothing to draw leaves the picture as without it.
TEST(GraphicsView3DFrames, TextOverlaysShowTheRegionsAsTheyAreNow)
{
    auto const view = std::make_shared<cOverlaidView>();
    auto const window = showBall(view, "Overlaid");
    view->setBounds({0, 0, 200, 64});
    cGraphicsView3D::ImageSize const size{200, 64};
    auto const plain = view->renderToImage(size);
    if (!plain)
        QRX_SKIP_WITHOUT_GPU("no GPU device");

    auto const region = std::make_shared<zopGraphics::cTextRegion>(
        static_cast<zopGraphics::Alignment>(zopGraphics::kAlignLeft | zopGraphics::kAlignTop));
    region->setBounds({0, 0, 200, 64}, false);
    view->mRegions = {region};
    auto const empty = view->renderToImage(size);
    ASSERT_TRUE(empty);
    EXPECT_EQ(changedPixels(*plain, *empty, 0, 0, 200, 64), 0) << "an empty region draws nothing";

    region->setText("Left");
    auto const left = view->renderToImage(size);
    ASSERT_TRUE(left);
    EXPECT_GT(changedPixels(*plain, *left, 0, 0, 60, 24), 20) << "the text is drawn at the top left";
    auto const again = view->renderToImage(size);
    ASSERT_TRUE(again);
    EXPECT_EQ(changedPixels(*left, *again, 0, 0, 200, 64), 0) << "an unchanged region draws the same";

    region->setText("Left and more");
    auto const longer = view->renderToImage(size);
    ASSERT_TRUE(longer);
    EXPECT_GT(changedPixels(*left, *longer, 40, 0, 200, 24), 20) << "a changed text is drawn anew";

    auto const font = std::make_shared<zopGraphics::cFont>(*region->getFont());
    font->setSize(30);
    region->setFont(font);
    auto const bigger = view->renderToImage(size);
    ASSERT_TRUE(bigger);
    EXPECT_GT(changedPixels(*longer, *bigger, 0, 0, 200, 64), 20) << "a changed font is drawn anew";
    region->getFont()->setSize(12);
    auto const smaller = view->renderToImage(size);
    ASSERT_TRUE(smaller);
    EXPECT_GT(changedPixels(*bigger, *smaller, 0, 0, 200, 64), 20) << "so is a font changed in place";

    region->setAlignment(
        static_cast<zopGraphics::Alignment>(zopGraphics::kAlignRight | zopGraphics::kAlignTop));
    region->setBounds({0, 0, 100, 64}, false);
    view->setBounds({0, 0, 100, 64});
    auto const narrow = view->renderToImage({100, 64});
    ASSERT_TRUE(narrow);
    auto const narrowPlain = [&]
    {
        view->mRegions.clear();
        return view->renderToImage({100, 64});
    }();
    ASSERT_TRUE(narrowPlain);
    EXPECT_GT(changedPixels(*narrowPlain, *narrow, 50, 0, 100, 24), 20)
        << "a smaller view draws at its own size";
}

// The centre-of-rotation marker: a red sphere (the caller's pointers receive
// its shape and material) under the parent, hidden until a centre is set and
// then drawn there.
TEST(GraphicsView3DFrames, TheCentreOfRotationMarkerIsARedSphereAtTheNewCentre)
{
    sBallView balls;
    auto const parent = std::make_shared<zopGraphics::cSeparator>();
    balls.view->getSceneRoot()->addNode(parent);
    std::shared_ptr<zopGraphics::cNode> shape;
    std::shared_ptr<zopGraphics::cMaterial> material;
    balls.view->addCenterOfRotationMarker(parent, shape, material);
    ASSERT_TRUE(std::dynamic_pointer_cast<zopGraphics::cSphere>(shape));
    ASSERT_TRUE(material);
    EXPECT_EQ(material->getDiffuseColor(), (zopMath::Color3<float>{1, 0, 0}));
    EXPECT_FLOAT_EQ(std::static_pointer_cast<zopGraphics::cSphere>(shape)->getRadius(), 0.5f);
    ASSERT_EQ(parent->getNodes().count(), 1u);
    auto const marker = std::dynamic_pointer_cast<zopGraphics::cSeparator>(parent->getNodes()[0]);
    ASSERT_TRUE(marker);
    ASSERT_EQ(marker->getNodes().count(), 3u) << "placement, material, shape";
    EXPECT_EQ(marker->getNodes()[1], material);
    EXPECT_EQ(marker->getNodes()[2], shape);

    auto const redPixels = [](zopImaging::cImage const& image)
    {
        int count = 0;
        for (uint32_t y = 0; y < image.getHeight(); ++y)
            for (uint32_t x = 0; x < image.getWidth(); ++x)
            {
                uint8_t const* pixel = image.getConstData() + y * image.getRowBytes() + x * 4;
                count += pixel[0] > 120 && pixel[1] < 60 && pixel[2] < 60;
            }
        return count;
    };
    balls.view->setBounds({0, 0, 64, 64});
    auto const before = balls.view->renderToImage({64, 64});
    if (!before)
        QRX_SKIP_WITHOUT_GPU("no GPU device");
    EXPECT_EQ(redPixels(*before), 0) << "hidden until a centre is set";
    balls.view->setInteractiveCenterOfRotationEnabled(true);
    balls.view->setInteractiveCenterOfRotation({0, 0, 1.2f});
    auto const shown = balls.view->renderToImage({64, 64});
    ASSERT_TRUE(shown);
    EXPECT_GT(redPixels(*shown), 50) << "a red sphere 20 points across in front of the ball";
}
