/*
 * Tests when a 3D view draws, asks for a repaint or leaves it, without a GPU and on a clock moved
 * by hand. A factory gives the view a context that counts finished frames and a peer that counts
 * repaint requests. By default that peer answers a request by drawing at once, so a timer that
 * fires shows up as a frame; with drawsAtOnce off, a request stays open until the test calls
 * draw(). The factory is global, so it is set just around the building of a view and cleared
 * afterwards.
 */
#include "UITestSupport.h"
#include "graphics/TransformNodes.h"
#include "graphics/cContext3D.h"
#include "graphics/cSeparator.h"
#include "platform/foundation/MainLoop.h"
#include "ui/cGraphicsView3D.h"
#include "ui/cGraphicsViewAnimator.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cWindow.h"

#include "ManualClockTest.h"
#include <gtest/gtest.h>

using namespace zopUI;
using platform::foundation::MainLoop;
using namespace std::chrono_literals;

namespace
{
// A context that always has a drawable and counts the frames it presented.
class cCountingContext : public zopGraphics::cOnscreenContext3D
{
public:
    bool queryCapability1() const override { return false; }
    bool queryCapability2() const override { return false; }
    bool queryCapability3() const override { return false; }
    // A true result lets the view go on with its frame; endFrame then counts it, so frames holds
    // completed frames and not attempts.
    bool beginFrame() override { return true; }
    void endFrame() override { ++frames; }
    void release() override {}
    void setClearDepth(float) override {}
    void update() override {}
    int frames = 0;
};

// A peer that draws at once when asked to repaint, as the platform view does
// on its next display pass, or (drawsAtOnce off) only counts the requests.
class cDrawingPeer : public cNativeComponent
{
public:
    using cNativeComponent::cNativeComponent;
    void repaint() override
    {
        // Counted before drawing, so the request is on record even if the draw that follows is put
        // off or skipped by the view.
        ++repaints;
        if (auto view = std::dynamic_pointer_cast<cGraphicsView3D>(getComponent()); view && drawsAtOnce)
            view->draw();
    }
    int repaints = 0;
    bool drawsAtOnce = true;
};

class cFactory : public cNativeComponentFactory
{
public:
    std::shared_ptr<cNativeComponent> createGraphicsView3D(cComponent& view) override
    {
        return std::make_shared<cDrawingPeer>(view);
    }
    std::shared_ptr<zopGraphics::cOnscreenContext3D> createOnscreenContext3D() override
    {
        return std::make_shared<cCountingContext>();
    }
};

class GraphicsView3D : public cManualClockTest
{
protected:
    GraphicsView3D()
    {
        cNativeComponentFactory::set(std::make_shared<cFactory>());
        window->addComponent(view);
        cNativeComponentFactory::set(nullptr);
    }
    // The static casts here and in peer() hold because the view's context and peer come from
    // cFactory; a view built without it must not be read this way.
    int frames() const { return static_cast<cCountingContext&>(*view->getContext3D()).frames; }
    cDrawingPeer& peer() const { return static_cast<cDrawingPeer&>(*view->getNativeComponent()); }

    std::shared_ptr<cFrame> window = cFrame::create("Window");
    std::shared_ptr<cGraphicsView3D> view = []
    {
        cNativeComponentFactory::set(std::make_shared<cFactory>());
        return std::make_shared<cGraphicsView3D>();
    }();
};
} // namespace

// The deferred frame comes 33 ms after the draw that was put off, not 33 ms after the last frame.
// With the first frame at 0, the early draw falls at 10 ms, nothing has happened at 42 ms, and the
// second frame appears at 43 ms. The further draw() in between neither adds a frame nor restarts
// the wait.
TEST_F(GraphicsView3D, TheFrameRateLimitDefersAnEarlyFrameToItsTimer)
{
    view->setFrameRateLimited(true);
    advance(1s);
    view->draw();
    EXPECT_EQ(frames(), 1);
    advance(10ms);
    view->draw();
    EXPECT_EQ(frames(), 1);
    view->draw(); // while the deferred frame is pending
    EXPECT_EQ(frames(), 1);
    advance(32ms);
    EXPECT_EQ(frames(), 1);
    advance(1ms);
    EXPECT_EQ(frames(), 2);
}

// Changes below the scene root ask for a frame; a burst of them, for one; the
// changes a frame makes while it is drawn (its preparation), for none.
TEST_F(GraphicsView3D, ChangesBelowTheSceneRootAskForOneFramePerBurst)
{
    // Requests now stay open, which is what lets a burst of changes fall into one of them.
    peer().drawsAtOnce = false;
    auto const group = std::make_shared<zopGraphics::cSeparator>();
    auto const moved = std::make_shared<zopGraphics::cTranslation>();
    group->addNode(moved);
    view->getSceneRoot()->addNode(group);
    int const first = peer().repaints;
    EXPECT_GE(first, 1);
    // The request made by adding the group is still unanswered, so a hundred moves add nothing to
    // the count.
    for (int step = 0; step < 100; ++step)
        moved->setTranslation({float(step), 0, 0});
    EXPECT_EQ(peer().repaints, first);
    EXPECT_TRUE(view->isFrameRequested());

    // This handler runs inside draw() and changes the scene there. If that counted as a new
    // change, each frame would ask for the next one without end.
    view->willRender.connect(this, [&] { moved->setTranslation({-1, 0, 0}); });
    view->draw();
    EXPECT_EQ(frames(), 1);
    EXPECT_FALSE(view->isFrameRequested());
    EXPECT_EQ(peer().repaints, first);
    view->willRender.disconnect(this);

    // The last draw() answered the open request, so this change has to raise a new one.
    group->setEnabled(false);
    EXPECT_EQ(peer().repaints, first + 1);
    // A new scene root is followed instead of the old one.
    view->draw();
    auto const root = std::make_shared<zopGraphics::cSeparator>();
    view->setSceneRoot(root);
    int const replaced = peer().repaints;
    // Answers any request left by the new root. Without it, the silence after the next change
    // could come from an open request and not from the old root being let go.
    view->draw();
    group->setEnabled(true);
    EXPECT_EQ(peer().repaints, replaced);
    root->addNode(group);
    EXPECT_EQ(peer().repaints, replaced + 1);

    // A hidden view's unanswered request does not swallow the next one.
    window->setVisible(false);
    group->setEnabled(false);
    // Nothing is drawn while the window is hidden, yet the call must close the open request; if it
    // stayed open, the change below would count as part of it and raise no repaint.
    view->draw();
    int const hidden = peer().repaints;
    group->setEnabled(true);
    EXPECT_EQ(peer().repaints, hidden + 1);
}

// The second draw() must stop before willRender, so that no preparation is done for a frame that
// will not be shown.
TEST_F(GraphicsView3D, AHiddenViewDrawsNothingAndWillRenderFiresPerFrame)
{
    int willRender = 0;
    view->willRender.connect(nullptr, [&] { ++willRender; });
    view->draw();
    window->setVisible(false);
    view->draw();
    EXPECT_EQ(frames(), 1);
    EXPECT_EQ(willRender, 1);
}

TEST_F(GraphicsView3D, AlternatingEyesSwitchEveryHundredMillisecondsOfTheMonotonicClock)
{
    struct cEyes : cGraphicsView3D
    {
        // The overrides note which eye was asked for in place of drawing it, so the string is the
        // order of the frames.
        void renderSceneLeftEye() override { eyes += "L"; }
        void renderSceneRightEye() override { eyes += "R"; }
        std::string eyes;
    };
    cNativeComponentFactory::set(std::make_shared<cFactory>());
    auto eyes = std::make_shared<cEyes>();
    window->addComponent(eyes);
    cNativeComponentFactory::set(nullptr);
    advance(1s);
    eyes->setAlternatingEyes(true);
    EXPECT_TRUE(eyes->isAnimated());
    eyes->setAnimated(false); // only the frames drawn here
    // Counted from the first frame, the draws fall at 0, 60, 120, 180 and 240 ms. With a switch at
    // 100 and at 200 ms that gives two left, two right and one left.
    for (int step = 0; step < 5; ++step)
    {
        eyes->draw();
        advance(60ms);
    }
    EXPECT_EQ(eyes->eyes, "LLRRL");
    eyes->setAlternatingEyes(false);
}

TEST_F(GraphicsView3D, ANotReplacedCentreCalculationStaysInsideTheTouchHandler)
{
    view->setInteractiveCenterOfRotationEnabled(true);
    view->onMouseEvent(cMouseEvent(kMousePressed, {5, 5}, kButtonLeft, 0));
    // With no replacement for the centre calculation, a failure in it must end inside the view's
    // handler and not reach the code that delivers mouse events.
    EXPECT_NO_THROW(view->onMouseEvent(cMouseEvent(kMouseDoubleClicked, {5, 5}, kButtonLeft, 0)));
    TapBehaviorRequestArg request;
    view->onTapBehavior(request);
    // The mask picks out one flag, so the view may set others beside it.
    EXPECT_EQ(request.behavior & kWaitForDoubleTap, kWaitForDoubleTap);
}

TEST_F(GraphicsView3D, TheAnimatorRepaintsRegisteredViewsUntilTheyGo)
{
    auto& animator = cGraphicsViewAnimator::get();
    // Registering twice must give one entry; otherwise the view would be repainted twice per tick
    // and one setAnimated(false) would not remove it.
    view->setAnimated(true);
    view->setAnimated(true);
    EXPECT_EQ(animator.getViewCount(), 1u);
    EXPECT_TRUE(animator.isRunning());
    int const before = peer().repaints;
    advance(33ms);
    advance(33ms);
    EXPECT_EQ(peer().repaints, before + 2);

    // Removing a view that was never registered must leave the others running.
    animator.removeView(std::make_shared<cGraphicsView3D>());
    EXPECT_TRUE(animator.isRunning());
    view->setAnimated(false);
    EXPECT_EQ(animator.getViewCount(), 0u);
    EXPECT_FALSE(animator.isRunning());

    // A view destroyed while registered leaves no entry behind.
    auto other = std::make_shared<cGraphicsView3D>();
    other->setAnimated(true);
    view->setAnimated(true);
    other.reset();
    EXPECT_EQ(animator.getViewCount(), 1u);
    // The animator is shared by the whole program, so the test takes its view out again and does
    // not hand a running timer to the next one.
    view->setAnimated(false);
}
