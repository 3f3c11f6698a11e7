/*
 * Sends mouse records and gestures through producers into a controller and checks what its
 * controls receive and what is left for other listeners. Time comes from a manual clock, so fades,
 * the tool tip delay and deferred removal advance when a test says so. The controller's hover
 * state ties much of this together: it starts the fades, takes and gives back the mouse capture
 * and starts the tool tip wait. Popups and an exclusive window change who may receive input, and
 * rendering follows the dirty region of the root container.
 */
#include "ExceptionMessage.h"
#include "ManualClockTest.h"
#include "OverlayTestSupport.h"

#include "ui/cGestureEventProducer.h"
#include "ui/cInputEventProducers.h"
#include "ui/overlay/cOverlayControlAnimator.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlWindow.h"
#include "ui/overlay/cOverlayController.h"

#include <gtest/gtest.h>

using namespace zopUI;
using namespace std::chrono_literals;

namespace
{
class cTestMouseProducer : public cMouseEventProducer
{
public:
    // Returns a default location, so the pointer position the tests rely on has to come from the
    // records they fire.
    Location getMousePosition() const override { return {}; }
};

// A controller over a recording surface (400 x 300) with two top-level probes
// and a mouse producer with a second listener, as a 3D view would have.
struct ControllerFixture : cManualClockTest
{
    std::shared_ptr<cRecordingSurface> surface = std::make_shared<cRecordingSurface>();
    std::shared_ptr<cOverlayController> controller = std::make_shared<cOverlayController>();
    std::shared_ptr<cTestMouseProducer> producer = std::make_shared<cTestMouseProducer>();
    std::shared_ptr<cProbeControl> left =
        std::make_shared<cProbeControl>(zopMath::Rectangle<int>{10, 10, 100, 50});
    std::shared_ptr<cProbeControl> right =
        std::make_shared<cProbeControl>(zopMath::Rectangle<int>{200, 10, 100, 50});
    std::vector<int> others;

    ControllerFixture()
    {
        controller->getRootContainer()->setOverlayController(controller);
        controller->setRenderer(std::make_shared<cOverlayControlRenderer>(surface));
        controller->setSize({400, 300});
        controller->setMouseEventProducer(producer);
        // Stands for a listener behind the controller: others lists the types of the records that
        // get past it, along with the exits and entries caused by the capture.
        producer->mouseListeners.connect(this,
                                         [this](cMouseEvent const& e) { others.push_back(e.getType()); });
        controller->addOverlayControl(left);
        controller->addOverlayControl(right);
    }
    // The listener holds a pointer to the fixture, and the producer is shared, so it is
    // disconnected before the fixture goes.
    ~ControllerFixture() override { producer->mouseListeners.disconnect(this); }

    void mouse(int type, int x, int y, int button = kButtonLeft)
    {
        producer->fireMouseEvent(cMouseEvent(type, {x, y}, button, 0));
    }
    void move(int x, int y) { mouse(kMouseMoved, x, y, kButtonNone); }
};

std::shared_ptr<cOverlayControlContainer> popupOf(zopMath::Rectangle<int> const& bounds)
{
    return std::make_shared<cOverlayControlContainer>(bounds);
}
} // namespace

TEST_F(ControllerFixture, ControlsStartDimmedLightUpUnderThePointerAndDimAgainWhenItLeaves)
{
    EXPECT_EQ(left->getAlpha(), 0.25f);
    move(20, 20);
    advance(100ms);
    // The fade takes 200 ms from 0.25 to 1.0, so after 100 ms it has covered half of 0.75: 0.25 +
    // 0.375 = 0.625.
    EXPECT_NEAR(left->getAlpha(), 0.625f, 0.01f) << "half way after one tick";
    advance(100ms);
    EXPECT_EQ(left->getAlpha(), 1.0f);
    move(150, 150);
    advance(200ms);
    EXPECT_EQ(left->getAlpha(), 0.25f);
    EXPECT_EQ(right->getAlpha(), 0.25f);

    // A fade re-targeted midway from an arbitrary alpha still ends exactly.
    move(20, 20);
    advance(100ms);
    // The pointer leaving the surface counts as leaving the control, so the fade turns back from
    // about 0.625.
    mouse(kMouseExited, -1, 0, kButtonNone);
    // Longer than the 200 ms of a fade, because the timer stops on a tick after the last animation
    // has ended.
    advance(400ms);
    EXPECT_EQ(left->getAlpha(), 0.25f);
    EXPECT_FALSE(controller->getAnimator()->isRunning()) << "the animator stops once all fades completed";
}

TEST_F(ControllerFixture, ThePointerOverAControlCapturesTheMouseAndConsumesClicks)
{
    // This point lies below both probes and between them, so the controller has no use for the
    // record and lets it through.
    move(150, 150);
    EXPECT_EQ(others, (std::vector<int>{kMouseMoved}));
    others.clear();

    move(20, 20);
    EXPECT_TRUE(controller->isPointerOverControl());
    EXPECT_TRUE(producer->hasMouseCapture());
    // The move that starts the capture still reaches the others after their exit. The press and
    // the move that follow do not.
    EXPECT_EQ(others, (std::vector<int>{kMouseExited, kMouseMoved})) << "others see the exit of the capture";
    others.clear();
    mouse(kMousePressed, 20, 20);
    mouse(kMouseMoved, 30, 20, kButtonNone);
    EXPECT_TRUE(others.empty());

    move(150, 150);
    EXPECT_FALSE(producer->hasMouseCapture());
    // The move that ends the capture appears to the others as an entry and not as a move.
    EXPECT_EQ(others, (std::vector<int>{kMouseEntered}));
}

TEST_F(ControllerFixture, ANeverCapturingControllerStillTracksHover)
{
    auto passive = std::make_shared<cOverlayController>(true);
    passive->setMouseEventProducer(producer);
    auto probe = std::make_shared<cProbeControl>(zopMath::Rectangle<int>{0, 0, 400, 300});
    passive->addOverlayControl(probe);
    // Takes the capturing controller off the producer, so that the passive one alone answers the
    // records below.
    controller->setMouseEventProducer(nullptr);
    move(20, 20);
    mouse(kMousePressed, 20, 20);
    EXPECT_TRUE(passive->isPointerOverControl());
    EXPECT_FALSE(producer->hasMouseCapture());
    // Both records pass although the pointer is over a control: this controller notes the hover
    // but withholds nothing.
    EXPECT_EQ(others, (std::vector<int>{kMouseMoved, kMousePressed}));
    // The producer outlives this local controller, so the connection is ended here.
    passive->setMouseEventProducer(nullptr);
}

TEST_F(ControllerFixture, AToolTipAppearsAfter900MillisecondsInsideTheRootAndAPressCancelsIt)
{
    right->setToolTip("A rather long tool tip text");
    move(290, 20);
    // One millisecond short of the delay; the next step reaches 900 exactly, which pins the limit
    // from both sides.
    advance(899ms);
    EXPECT_FALSE(controller->getToolTipRegion().isVisible());
    advance(1ms);
    EXPECT_TRUE(controller->getToolTipRegion().isVisible());
    controller->render({0, 0, 0, 0});
    auto const bounds = controller->getToolTipRegion().getBounds();
    // 27 characters of 8 pixels: placed at the pointer's x, then moved inside.
    EXPECT_EQ(bounds.x, 400 - 27 * 8);
    EXPECT_EQ(bounds.y, 60);

    mouse(kMousePressed, 290, 20);
    EXPECT_FALSE(controller->getToolTipRegion().isVisible());
    move(295, 20);
    // Going over to the other probe and back enters the right one afresh, so a new wait begins.
    // The press comes before any of it has passed, and the full second after it would be more than
    // enough for a tip.
    move(20, 20);
    move(290, 20);
    mouse(kMousePressed, 290, 20);
    advance(1s);
    EXPECT_FALSE(controller->getToolTipRegion().isVisible()) << "a press before 900 ms cancels the tip";
}

TEST_F(ControllerFixture, PopupsStackCloseUnrelatedOnesAndBlockInputOutside)
{
    auto root = controller->getRootContainer();
    auto p1 = popupOf({50, 100, 100, 100});
    auto inner = std::make_shared<cProbeControl>(zopMath::Rectangle<int>{10, 10, 20, 20});
    p1->addOverlayControl(inner);
    auto p2 = popupOf({200, 100, 50, 50});
    auto p3 = popupOf({0, 0, 10, 10});
    controller->showPopup(root, p1, kPopupDismissOnOutsideTap);
    // Opened from p1 and not from the root, so p1 stays open beneath it.
    controller->showPopup(p1, p2, kPopupBlocking);
    ASSERT_EQ(controller->getPopupCount(), 2u);
    EXPECT_EQ(p1->getParentContainer(), root);
    EXPECT_EQ(root->getCurrentPopup(), p1);

    controller->showPopup(root, p3, kPopupBlocking);
    // p3 belongs to the root, so neither p1 nor p2 is among its owners and both are closed. p2
    // loses its parent along with its place in the stack.
    EXPECT_EQ(controller->getPopupCount(), 1u);
    EXPECT_EQ(controller->getPopup(0), p3);
    EXPECT_FALSE(p1->isVisible());
    EXPECT_EQ(p2->getParentContainer(), nullptr);
    EXPECT_EQ(root->getCurrentPopup(), p3);

    // A blocking popup keeps pointer records and touches from the controls below.
    move(20, 20);
    // Handed to the controller directly, without the producer. The point lies outside p3, which
    // ends at (10, 10), and over the left probe, which must not even see the pointer enter.
    controller->onMouseEvent(cMouseEvent(kMousePressed, {20, 20}, kButtonLeft, 0));
    EXPECT_TRUE(left->events.empty());
    controller->hidePopup(p3);

    // A popup opened under a resting pointer is hovered at once.
    move(65, 115);
    controller->showPopup(root, p1, kPopupDismissOnOutsideTap);
    // In root coordinates inner starts at 50 + 10 and 100 + 10, so it covers (60, 110) to (79,
    // 129) and the pointer at (65, 115) is in it. No further move is needed for the hover.
    EXPECT_EQ(controller->getCurrentOverlayControl(), inner);
    EXPECT_EQ(inner->events.front(), "over");
    // A click outside a dismissible popup closes it.
    controller->onMouseEvent(cMouseEvent(kMouseClicked, {350, 250}, kButtonLeft, 0));
    // The click at (350, 250) is well outside p1, which ends at x 150 and y 200.
    EXPECT_EQ(controller->getPopupCount(), 0u);
}

TEST_F(ControllerFixture, ClosingDismissiblePopupsStopsAtTheFirstOneThatIsNot)
{
    auto root = controller->getRootContainer();
    auto base = popupOf({0, 0, 50, 50});
    auto a = popupOf({0, 0, 40, 40});
    auto b = popupOf({0, 0, 30, 30});
    controller->showPopup(root, base, kPopupBlocking);
    // The topmost popup is a blocking one, so nothing closes and the result says so.
    EXPECT_FALSE(controller->closeDismissiblePopups());
    controller->showPopup(base, a, kPopupDismissOnOutsideTap);
    controller->showPopup(a, b, kPopupDismissOnOutsideTap);
    EXPECT_TRUE(controller->closeDismissiblePopups());
    // Closing runs from the top: b goes, then a, and base ends it. The result is true because at
    // least one was closed.
    EXPECT_EQ(controller->getPopupCount(), 1u);
}

namespace
{
// A probe that takes gestures and asks to wait for a double tap.
class cGestureProbe : public cProbeControl
{
public:
    using cProbeControl::cProbeControl;
    // The answer true is what sets this probe apart from a plain one when the producer asks
    // whether its gestures are wanted.
    bool gestureEvent(bool&) override { return true; }
    void tapBehaviorRequest(TapBehaviorRequestArg& arg) override { arg.behavior = kWaitForDoubleTap; }
};
} // namespace

TEST_F(ControllerFixture, GesturesOfTheGestureProducerAreRoutedToTheControlUnderThem)
{
    auto gestures = std::make_shared<cGestureEventProducer>();
    auto taker = std::make_shared<cGestureProbe>(zopMath::Rectangle<int>{10, 100, 100, 50});
    controller->addOverlayControl(taker);
    std::vector<std::string> later;
    gestures->gestureEvent.connect(this, [&later](cGestureEvent const&, GestureEventAction&)
                                   { later.push_back("gesture"); });
    // The listener above was connected first, so the controller can keep gestures from it just by
    // being called ahead of it.
    controller->setGestureEventProducer(gestures, true);
    // Without this the tap would stop at clearing the focus and never show up in the probe's
    // events.
    left->keepsFocus = true;

    gestures->fireGestureEvent(cGestureEvent::touchDown({30.7f, 20.2f}, 1));
    gestures->fireGestureEvent(cGestureEvent::tap({30.7f, 20.2f}));
    // The fractions are dropped: 30.7 becomes 30, and 30 - 10 gives 20, where rounding would give
    // 21. The touch down brings hover, hit and contact, and the tap adds the last entry.
    EXPECT_EQ(left->events, (std::vector<std::string>{"over", "hit 20,10", "touch0 20,10", "touch3 20,10"}));
    EXPECT_TRUE(later.empty()) << "the controller consumes the gestures it routes";
    EXPECT_FALSE(gestures->queryGestureCapture()) << "a plain control takes no gestures";

    gestures->fireGestureEvent(cGestureEvent::touchDown({30, 120}, 1));
    EXPECT_TRUE(gestures->queryGestureCapture()) << "the control under the touch takes gestures";
    // Starts from a different value than the probe's answer, so the comparison shows that the
    // answer came back.
    int behavior = kEnableSingleTap;
    zopMath::Inset<float> bounds{};
    gestures->fireTapBehaviorRequest(cGestureEvent::touchDown({30, 120}, 1), behavior, bounds);
    EXPECT_EQ(behavior, kWaitForDoubleTap);

    controller->setGestureEventProducer(nullptr, false);
    size_t const heard = left->events.size();
    gestures->fireGestureEvent(cGestureEvent::touchDown({30, 20}, 1));
    gestures->fireGestureEvent(cGestureEvent::tap({30, 20}));
    EXPECT_EQ(left->events.size(), heard) << "a detached controller hears nothing";
    // Once the controller is detached, the same two gestures go through to the listener that heard
    // nothing before.
    EXPECT_EQ(later, (std::vector<std::string>{"gesture", "gesture"}));
    gestures->gestureEvent.disconnect(this);
}

TEST_F(ControllerFixture, ADuplicateControlIsRefusedBeforeAnythingChanges)
{
    EXPECT_EQ(messageOf([&] { controller->addOverlayControl(left); }), "Duplicate identifier not allowed");
    EXPECT_EQ(controller->getOverlayControls().size(), 2u);
    // The controller and its root container each keep a list of the controls, and a refusal must
    // leave both at two.
    EXPECT_EQ(controller->getRootContainer()->getOverlayControls().size(), 2u);
}

TEST_F(ControllerFixture, ControlsThatOutliveTheControllerNoLongerReachIt)
{
    // Puts the pointer over the control first, so it is hovered and has a fade under way when the
    // controller goes.
    move(20, 20);
    controller->setMouseEventProducer(nullptr);
    controller.reset();
    // The fixture still owns the control. Changes of hover and visibility concern the controller
    // too, and here they have to get by without one; reaching the end is the test.
    left->setMouseOver(false);
    left->setVisible(false);
    SUCCEED();
}

TEST_F(ControllerFixture, AWindowIsTheExclusiveControlAndLeavesOneTurnAfterHide)
{
    auto window = std::make_shared<cOverlayControlWindow>(zopMath::Rectangle<int>{0, 0, 100, 50}, controller);
    window->setCentered(true);
    window->show();
    EXPECT_EQ(controller->getExclusiveControl(), window);
    // (400 - 100) / 2 = 150 and (300 - 50) / 2 = 125.
    EXPECT_EQ(window->getBounds(), (zopMath::Rectangle<int>{150, 125, 100, 50}));
    controller->setSize({501, 301});
    // The window is centred again on a resize, and odd remainders are dropped: 401 / 2 gives 200
    // and 251 / 2 gives 125.
    EXPECT_EQ(window->getBounds(), (zopMath::Rectangle<int>{200, 125, 100, 50}));
    window->hide();
    // Still counted next to the two probes, since hiding does not take the window out at once.
    // Advancing by 0 ms runs the pending removal without letting time pass.
    EXPECT_EQ(controller->getOverlayControls().size(), 3u);
    advance(0ms);
    EXPECT_EQ(controller->getExclusiveControl(), nullptr);
    EXPECT_EQ(controller->getOverlayControls().size(), 2u);
}

TEST_F(ControllerFixture, RenderClipsToTheDirtyRegionAndPaintsOnlyWhatMeetsIt)
{
    // The first render paints everything pending from the set-up, one draw for each probe, so what
    // follows comes from the repaint alone.
    controller->render({0, 0, 0, 0});
    surface->calls.clear();
    right->repaint();
    controller->render({0, 0, 0, 0});
    // 200 - 1 and 10 - 1 for the corner, 100 + 2 and 50 + 2 for the size.
    EXPECT_EQ(surface->calls.front(), "clip 199 9 102 52") << "the right probe grown by one pixel";
    EXPECT_EQ(left->draws, 1);
    EXPECT_EQ(right->draws, 2);
    EXPECT_TRUE(controller->getRootContainer()->getDirtyRegion().isEmpty());

    controller->setOverlayVisible(false);
    surface->calls.clear();
    controller->render({0, 0, 0, 0});
    // A hidden overlay still clears the surface, but no control is painted and no clip is set.
    EXPECT_EQ(surface->calls, (std::vector<std::string>{"clear 0"}));
}
