/*
 * Drives an off-screen overlay view end to end: controls are rendered into an image, that image
 * becomes the texture of a quad in a 3D scene, and hits on the quad are turned back into view
 * positions. The fixture wires one controller, one block and one view together and logs the events
 * the view sends. Tests feed pointer states in and compare the log and the returned flag. Two
 * coordinate systems meet here: view units run from the top left downwards, while the quad's local
 * units start at its centre with y upwards. The texture has two pixels per view unit.
 */
#include "graphics/AppearanceNodes.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cSeparator.h"
#include "graphics/cTexture.h"
#include "imaging/cImage.h"
#include "ui/overlay/cOffscreenOverlayControlGraphicsView2D.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zopUI;
using View = cOffscreenOverlayControlGraphicsView2D;

namespace
{

// A 400 x 300 view at scale factor 2 over a real off-screen surface, with one
// opaque block at (20, 20, 100, 50); the view's mouse and scroll events are
// recorded as short words ("press 10,10", "scroll 1 0,3").
struct OffscreenView : ::testing::Test
{
    // Controller and block are declared before the view, so the view is destroyed first and the
    // controller it was built on is still there at that moment.
    std::shared_ptr<cOverlayController> controller = std::make_shared<cOverlayController>(false);
    std::shared_ptr<cOverlayControlColoredBackgroundContainer> block =
        std::make_shared<cOverlayControlColoredBackgroundContainer>(zopMath::Rectangle<int>{20, 20, 100, 50});
    std::shared_ptr<View> view;
    std::vector<std::string> events;

    OffscreenView()
    {
        cOverlayControlMacTheme::useDefaultTheme();
        controller->getRootContainer()->setOverlayController(controller);
        block->setBackgroundColor({0.2f, 0.4f, 0.8f, 1});
        controller->addOverlayControl(block);
        // The size is in view units; the factor 2 applies to the bitmap alone, so positions and
        // events stay within 400 x 300.
        view = std::make_shared<View>(controller, zopMath::Dimension2<int>{400, 300}, 2.0f);
        // The fixture's address is the key of both connections, and the destructor disconnects by
        // the same key.
        view->mouseListeners.connect(this, [this](cMouseEvent const& e) { record(e); });
        view->wheelListeners.connect(this, [this](cMouseEvent const& e) { record(e); });
    }
    // The body of the destructor runs before the members go, so no listener can write into the
    // event list after it is destroyed.
    ~OffscreenView() override
    {
        view->mouseListeners.disconnect(this);
        view->wheelListeners.disconnect(this);
    }

    void record(cMouseEvent const& e)
    {
        // Indexed by the numeric event type, so the order of the words must follow the enum; a new
        // type needs its word at the matching index.
        static char const* const kNames[] = {"",     "click", "double", "drag",    "enter", "exit",
                                             "move", "press", "held",   "release", "scroll"};
        std::string word = kNames[e.getType()];
        // Scrolls are logged by phase and delta instead of position. The deltas are cut to whole
        // numbers, so 0.9 would be logged as 0.
        if (e.getType() == kMouseScroll)
            word += " " + std::to_string(e.getScrollPhase()) + " " + std::to_string(int(e.getDelta().x)) +
                    "," + std::to_string(int(e.getDelta().y));
        else
            word += " " + std::to_string(e.getPoint().x) + "," + std::to_string(e.getPoint().y);
        events.push_back(word);
    }
    // Returns the log and leaves it empty, so each check sees just the events since the previous
    // one.
    std::vector<std::string> take() { return std::exchange(events, {}); }
    // Sends a pointer state, not an event: the view derives press, drag or release by comparing it
    // with the state before. The result tells whether the view took the input.
    bool input(int x, int y, bool pressed, float scrollY = 0)
    {
        return view->sendPointerInput({x, y}, pressed, {0, scrollY});
    }
};

} // namespace

TEST_F(OffscreenView, BuildsItsBranchAndSizesImageControllerAndQuad)
{
    auto const& nodes = view->getRootNode()->getNodes();
    // An assertion that stops the test, because the lines below index the nodes up to 3.
    ASSERT_EQ(nodes.count(), 4u);
    EXPECT_EQ(view->getRootNode()->getRenderPhase(), zopGraphics::kRenderPhaseTransparent);
    EXPECT_TRUE(std::dynamic_pointer_cast<zopGraphics::cTransform>(nodes[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<zopGraphics::cFaceRenderOption>(nodes[1]));
    EXPECT_EQ(nodes[2], view->getTexture());
    EXPECT_EQ(view->getTexture()->getName(), zopCore::cString("ColorImage"));
    auto quad = std::dynamic_pointer_cast<zopGraphics::cRectangle>(nodes[3]);
    ASSERT_TRUE(quad);
    // Half of 400 x 300. The negative height turns the quad over, so that the image's first row
    // lies at the top while local y points up.
    EXPECT_EQ(quad->getHalfExtents(), (zopMath::Vector2<float>{200, -150}));
    // The image is sized in pixels, 400 * 2 by 300 * 2, whereas the controller below keeps the
    // unscaled size.
    EXPECT_EQ(view->getTexture()->getImage()->getWidth(), 800u);
    EXPECT_EQ(view->getTexture()->getImage()->getHeight(), 600u);
    EXPECT_EQ(controller->getBounds(), (zopMath::Rectangle<int>{0, 0, 400, 300}));
    EXPECT_EQ(view->getSize().width, 400);
    EXPECT_EQ(view->getSize().height, 300);
    EXPECT_FALSE(controller->isFadeEnabled());
}

// The controls reach the texture; the hit tests read its alpha, so the pointer
// passes through transparent places; a render with nothing dirty changes nothing.
TEST_F(OffscreenView, RenderFillsTheTextureAndHitTestsReadItsAlpha)
{
    view->render();
    zopImaging::cImage const& image = *view->getTexture()->getImage();
    ASSERT_EQ(image.getWidth(), 800u);
    // Reads the fourth byte of a pixel, in image pixels; hence the factor 2 at the calls. It goes
    // through the image reference taken above, so later calls see what later renders wrote there.
    auto alpha = [&](int x, int y)
    { return image.getConstData()[size_t(y) * image.getRowBytes() + x * 4 + 3]; };
    EXPECT_EQ(alpha(2 * 70, 2 * 45), 255);
    EXPECT_EQ(alpha(2 * 300, 2 * 200), 0);

    zopMath::Vector2<int> at;
    // The local origin is the middle of the view. Nothing is drawn there, so it is no hit, yet the
    // position is still filled in.
    EXPECT_FALSE(view->hitTestLocalPoint(at, {0, 0}));
    EXPECT_EQ(at, (zopMath::Vector2<int>{200, 150}));
    // View (70, 45) is local (70 - 200, 150 - 45).
    EXPECT_TRUE(view->hitTestLocalPoint(at, {-130, 105}));
    EXPECT_EQ(at, (zopMath::Vector2<int>{70, 45}));
    // Local x -201 is view x -1, one unit beyond the left edge.
    EXPECT_FALSE(view->hitTestLocalPoint(at, {-201, 0}));

    struct sCase
    {
        float mZ;
        float mMaximum;
        int mResult;
    };
    // A positive z within the maximum is in front; zero and below count as behind. Z 2 exceeds the
    // maximum of 1. Comparisons with NaN are false, so a NaN maximum admits not even distance 0.
    for (sCase c :
         {sCase{0, 1, View::kHitBehind}, sCase{0.5f, 1, View::kHitInFront}, sCase{-0.5f, 1, View::kHitBehind},
          sCase{2, 1, View::kNoHit}, sCase{0, std::nanf(""), View::kNoHit}})
    {
        SCOPED_TRACE(c.mZ);
        EXPECT_EQ(view->hitTestPoint({-130, 105, c.mZ}, at, c.mMaximum), c.mResult);
    }

    float t = -1;
    // The second argument is a point, not a direction: z runs 4 + t * (2 - 4) and reaches the
    // plane at t = 2, which is past that second point and still a hit.
    EXPECT_TRUE(view->hitTestRay({-130, 105, 4}, {-130, 105, 2}, t, at));
    EXPECT_FLOAT_EQ(t, 2);
    EXPECT_EQ(at, (zopMath::Vector2<int>{70, 45}));
    // The plane lies behind the start, or the line runs parallel to it.
    EXPECT_FALSE(view->hitTestRay({-130, 105, 4}, {-130, 105, 6}, t, at));
    EXPECT_FALSE(view->hitTestRay({-130, 105, 4}, {0, 0, 4}, t, at));

    // Moving the quad moves the hits with it.
    zopMath::TransformT<float> moved;
    moved.setTranslation({0, 0, 10});
    view->setTransform(moved);
    EXPECT_EQ(view->hitTestPoint({-130, 105, 10}, at, 1), View::kHitBehind);
    EXPECT_EQ(view->getTransform().getTranslation(), (zopMath::Vector3<float>{0, 0, 10}));

    bool changed = false;
    // The handler writes to a local variable by reference, so it must be disconnected before the
    // test returns.
    view->getTexture()->getImage()->mChangedEvent.connect(this, [&](zopImaging::cImage*, unsigned, unsigned)
                                                          { changed = true; });
    view->render();
    EXPECT_FALSE(changed);
    // A redraw of another control keeps the block drawn before.
    auto other = std::make_shared<cOverlayControlColoredBackgroundContainer>(
        zopMath::Rectangle<int>{250, 150, 60, 60});
    other->setBackgroundColor({0.9f, 0.1f, 0.1f, 1});
    controller->addOverlayControl(other);
    view->render();
    EXPECT_TRUE(changed);
    EXPECT_EQ(alpha(2 * 280, 2 * 180), 255);
    EXPECT_EQ(alpha(2 * 70, 2 * 45), 255);
    view->getTexture()->getImage()->mChangedEvent.disconnect(this);
}

TEST_F(OffscreenView, PointerInputBecomesMouseEvents)
{
    struct sStep
    {
        int mX, mY;
        bool mPressed;
        bool mTaken;
        std::vector<std::string> mEvents;
    };
    struct sCase
    {
        char const* mName;
        std::vector<sStep> mSteps;
    };
    // The click tolerance is 25 on each axis: a move of (25, 25) still clicks although it is about
    // 35 long, and 26 on one axis does not. A press keeps the input with the view outside its
    // bounds, and the drag to x -20 still ends in a click because it is exactly 25. Afterwards the
    // first unpressed input outside sends the exit but reports false.
    for (sCase const& c :
         std::vector<sCase>{{"click within 25",
                             {{10, 10, true, true, {"enter 10,10", "press 10,10"}},
                              {35, 35, false, true, {"release 35,35", "click 35,35"}}}},
                            {"no click at 26",
                             {{10, 10, true, true, {"enter 10,10", "press 10,10"}},
                              {36, 10, false, true, {"release 36,10"}}}},
                            {"a drag leaves the view and comes back to exit",
                             {{5, 5, false, true, {"enter 5,5", "move 5,5"}},
                              {5, 5, true, true, {"press 5,5"}},
                              {-20, 5, true, true, {"drag -20,5"}},
                              {-20, 5, false, true, {"release -20,5", "click -20,5"}},
                              {-30, 5, false, false, {"exit -30,5"}},
                              {-40, 5, false, false, {}}}},
                            {"outside without a press sends nothing", {{500, 10, false, false, {}}}}})
    {
        SCOPED_TRACE(c.mName);
        // A fresh view for each case, since the view remembers whether the pointer is inside and
        // pressed. The first case ends inside; with the same view the second would get no enter
        // event.
        view = std::make_shared<View>(controller, zopMath::Dimension2<int>{400, 300}, 2.0f);
        view->mouseListeners.connect(this, [this](cMouseEvent const& e) { record(e); });
        take();
        for (sStep const& step : c.mSteps)
        {
            EXPECT_EQ(input(step.mX, step.mY, step.mPressed), step.mTaken);
            EXPECT_EQ(take(), step.mEvents);
        }
    }
}

TEST_F(OffscreenView, ScrollBeginsChangesAndEnds)
{
    // Brings the pointer into the view first, so that the enter event is out of the log before
    // scrolling starts.
    input(10, 10, false);
    take();
    std::vector<std::vector<std::string>> seen;
    // The input has no phases, so the view derives them: the first non-zero delta gives a begin
    // (0) with no movement plus a change (1), the next one a change alone, and the first zero
    // after them an end (2). Further zeros are silent.
    for (float dy : {0.0f, 3.0f, 2.0f, 0.0f, 0.0f})
    {
        input(10, 10, false, dy);
        std::vector<std::string> scrolls;
        // Keeps the words starting with "scroll"; other events sent for the same input are not the
        // subject here.
        for (std::string const& e : take())
            if (e.rfind("scroll", 0) == 0)
                scrolls.push_back(e);
        seen.push_back(scrolls);
    }
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{
                        {}, {"scroll 0 0,0", "scroll 1 0,3"}, {"scroll 1 0,2"}, {"scroll 2 0,0"}, {}}));
}

// Attached, the view's events reach the controller as any mouse producer's do.
TEST_F(OffscreenView, AttachedControllerSeesThePointerOverItsControls)
{
    view->attachToOverlayController();
    view->render();
    input(300, 200, false);
    EXPECT_FALSE(controller->isPointerOverControl());
    input(70, 45, false);
    EXPECT_TRUE(controller->isPointerOverControl());
    // Detaches the view while both objects still exist; the fixture destroys the view before the
    // controller.
    controller->setMouseEventProducer(nullptr);
}
