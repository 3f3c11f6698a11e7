/*
 * Drives mouse and gesture controllers through the producers they attach to and checks what
 * reaches them. Events are fired at a leaf, a bare gesture producer or a view, and small recording
 * subclasses keep what their overridden handlers receive. Attaching connects a controller to a
 * producer and attaching nullptr lets go again, while disabling leaves the connection in place.
 * The active state is shared between gesture producers: a touch down on one takes it from another.
 */
#include "UITestSupport.h"
#include "ui/cGestureController.h"
#include "ui/cGraphicsView.h"
#include "ui/cMouseController.h"
#include "utilities/cLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zopUI;

namespace
{
// Keeps event types in two lists, one for events that pass the filters and one for those turned
// away, so a test can tell a refused event from one that never arrived.
class cRecordingMouseController : public cMouseController
{
public:
    using cMouseController::cMouseController;
    void onMouseEvent(cMouseEvent const& event) override { matched.push_back(event.getType()); }
    void onUnmatchedMouseEvent(cMouseEvent const& event) override { unmatched.push_back(event.getType()); }
    std::vector<int> matched;
    std::vector<int> unmatched;
};

// Gives fixed answers that differ from the fallback answers 0 and false, so a test can see that a
// reply came from the controller.
class cRecordingGestureController : public cGestureController
{
public:
    using cGestureController::cGestureController;
    GestureEventAction onGestureEvent(cGestureEvent const& event, GestureEventAction&) override
    {
        ++gestures;
        return 7;
    }
    void onTapBehaviorRequest(cGestureEvent const&, int& behavior, zopMath::Inset<float>& bounds) override
    {
        // Adds its bit to the caller's value, so 1 comes back as 5; a plain assignment would hide
        // whether the incoming value got here.
        behavior |= 4;
        bounds.left = 3;
    }
    bool onGestureCaptureQuery(bool&) override { return true; }
    int gestures = 0;
};

class cView : public cGraphicsView
{
public:
    std::shared_ptr<cNativeComponent> createNativeComponent() override
    {
        return std::make_shared<cNativeComponent>(*this);
    }
};

class cLines : public zopUtilities::cLog
{
public:
    void log(zopCore::cString const& line) override { lines.push_back(line.getUTF8()); }
    std::vector<std::string> lines;
};

cMouseEvent press(int button, int modifiers = 0)
{
    return cMouseEvent(kMousePressed, {1, 1}, button, modifiers);
}
} // namespace

TEST(MouseController, FiltersSendTurnedAwayEventsToTheUnmatchedHandler)
{
    struct sCase
    {
        int buttonFilter, typeFilter, modifierFilter;
        cMouseEvent event;
        bool matched;
    };
    // kButtonNone and 0 switch a filter off: the first row passes though Shift is held. The
    // modifier filter compares the whole set, so Shift with Command is refused by a filter for
    // Shift alone.
    sCase const cases[] = {
        {kButtonNone, 0, 0, press(kButtonLeft, kModifierShift), true},
        {kButtonRight, 0, 0, press(kButtonLeft), false},
        {kButtonRight, 0, 0, press(kButtonRight), true},
        {kButtonNone, kMouseReleased, 0, press(kButtonLeft), false},
        {kButtonNone, 0, kModifierShift, press(kButtonLeft, kModifierShift | kModifierCommand), false},
        {kButtonNone, 0, kModifierShift, press(kButtonLeft, kModifierShift), true},
    };
    for (auto const& c : cases)
    {
        auto leaf = uitest::makeLeaf();
        cRecordingMouseController controller;
        controller.attach(leaf, true);
        controller.setButtonFilter(c.buttonFilter);
        controller.setTypeFilter(c.typeFilter);
        controller.setModifierFilter(c.modifierFilter);
        leaf->fireMouseEvent(c.event);
        EXPECT_EQ(controller.matched.size(), c.matched ? 1u : 0u);
        EXPECT_EQ(controller.unmatched.size(), c.matched ? 0u : 1u);
    }
}

TEST(MouseController, DisabledHearsNothingUnlessItIgnoresTheFlagAndDetachingOrDyingLetsGo)
{
    auto leaf = uitest::makeLeaf();
    cRecordingMouseController plain;
    // The true makes this controller keep listening after setEnabled(false).
    cRecordingMouseController ignoring(true);
    plain.attach(leaf, true);
    ignoring.attach(leaf, true);
    plain.setEnabled(false);
    ignoring.setEnabled(false);
    leaf->fireMouseEvent(press(kButtonLeft));
    leaf->fireMouseWheelEvent(cMouseEvent(kScrollChanged, {0, 1}, false, {1, 1}, 0));
    EXPECT_TRUE(plain.matched.empty());
    EXPECT_EQ(ignoring.matched.size(), 2u) << "mouse and wheel events";

    ignoring.attach(nullptr, true);
    leaf->fireMouseEvent(press(kButtonLeft));
    EXPECT_EQ(ignoring.matched.size(), 2u);
    {
        // The inner scope ends the controller's life while it still holds the capture; its
        // destructor has to give back both the capture and the connection.
        cRecordingMouseController transient;
        transient.attach(leaf, false);
        ASSERT_TRUE(transient.captureMouse());
    }
    EXPECT_FALSE(leaf->hasMouseCapture()) << "a controller that dies gives its capture back";
    // The plain controller is disabled, not detached, so its connection still counts.
    EXPECT_TRUE(leaf->mouseListeners.hasConnections()) << "only the plain controller is left";
    plain.attach(nullptr, true);
    EXPECT_FALSE(leaf->mouseListeners.hasConnections());
}

TEST(MouseController, FirstAttachedRunsAheadAndACaptureTakesEveryEventUntilReleased)
{
    auto leaf = uitest::makeLeaf();
    // Declared before the controllers, which hold a reference to it, so it outlives them.
    std::vector<std::string> order;
    struct cNamed : cMouseController
    {
        cNamed(std::vector<std::string>& heard, std::string label) : mHeard(heard), mLabel(std::move(label))
        {
        }
        void onMouseEvent(cMouseEvent const& event) override
        {
            mHeard.push_back(mLabel + ":" + std::to_string(event.getType()));
        }
        std::vector<std::string>& mHeard;
        std::string mLabel;
    };
    cNamed later(order, "later");
    cNamed ahead(order, "ahead");
    cNamed capturer(order, "capturer");
    // True puts a controller in front of those already attached, false behind them.
    later.attach(leaf, false);
    ahead.attach(leaf, true);
    capturer.attach(leaf, false);
    leaf->fireMouseEvent(cMouseEvent(kMouseMoved, {4, 4}, kButtonNone, 0));
    EXPECT_EQ(order, (std::vector<std::string>{"ahead:6", "later:6", "capturer:6"}));

    order.clear();
    ASSERT_TRUE(capturer.captureMouse());
    EXPECT_FALSE(later.captureMouse()) << "one capture at a time";
    EXPECT_TRUE(capturer.hasMouseCapture());
    EXPECT_FALSE(leaf->isMouseOver());
    leaf->fireMouseEvent(press(kButtonLeft));
    // Capturing already sends type 5 to the two controllers that lose the mouse and type 4 to the
    // capturer. The press itself adds just the last entry, type 7, which is why one fired event
    // leaves four entries.
    EXPECT_EQ(order, (std::vector<std::string>{"ahead:5", "later:5", "capturer:4", "capturer:7"}));

    order.clear();
    ASSERT_TRUE(capturer.releaseMouse());
    EXPECT_FALSE(capturer.releaseMouse());
    EXPECT_TRUE(leaf->isMouseOver());
    leaf->fireMouseEvent(press(kButtonLeft));
    // The release mirrors the capture: type 5 to the old capturer, type 4 to the other two. The
    // press then reaches all three again, in the order of the first event.
    EXPECT_EQ(order, (std::vector<std::string>{"capturer:5", "ahead:4", "later:4", "ahead:7", "later:7",
                                               "capturer:7"}));
}

TEST(GestureProducer, TouchDownsMoveTheActiveProducerAndConsumptionStopsTheWalk)
{
    cGestureEventProducer a;
    cGestureEventProducer b;
    std::vector<std::string> changes;
    a.activeChanged.connect(&changes,
                            [&](bool on) { changes.push_back(std::string("a") + (on ? "+" : "-")); });
    b.activeChanged.connect(&changes,
                            [&](bool on) { changes.push_back(std::string("b") + (on ? "+" : "-")); });
    auto const down = cGestureEvent::touchDown({2, 3}, 1);
    a.fireGestureEvent(down);
    a.fireGestureEvent(down);
    b.fireGestureEvent(down);
    // The second touch down on a reports nothing because a is already active. Touching b turns a
    // off before it turns b on, without a new event being fired at a.
    EXPECT_EQ(changes, (std::vector<std::string>{"a+", "a-", "b+"}));
    EXPECT_FALSE(a.isActive());
    EXPECT_TRUE(b.isActive());

    int calls = 0;
    a.gestureEvent.connect(&calls, [&](cGestureEvent const&, GestureEventAction& reply) { ++calls; });
    a.gestureEvent.connectAtEnd(&changes,
                                [&](cGestureEvent const& event, GestureEventAction& reply)
                                {
                                    ++calls;
                                    reply = 5;
                                    event.consume();
                                });
    // Reply 5 with a single call shows that the listener added by connectAtEnd runs first here,
    // and that consume keeps the other from being called.
    EXPECT_EQ(a.fireGestureEvent(cGestureEvent::tap({1, 1})), 5);
    EXPECT_EQ(calls, 1) << "the walk ends at the listener that consumed";

    a.disableGestureEvents();
    changes.clear();
    EXPECT_EQ(a.fireGestureEvent(down), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(changes.empty()) << "a disabled producer does not take the touch";

    cGestureEvent consumed = cGestureEvent::hold({1, 1});
    consumed.setIdentifier(9);
    consumed.consume();
    // A copy takes over the consumed flag but not the identifier: 9 becomes -1 again.
    cGestureEvent const copy(consumed);
    EXPECT_TRUE(copy.isConsumed());
    EXPECT_EQ(copy.getIdentifier(), -1);
}

TEST(GestureController, AnswersThroughItsOperationsAndADisabledOneAnswersZero)
{
    auto producer = std::make_shared<cGestureEventProducer>();
    cRecordingGestureController controller;
    controller.attach(producer, true);
    EXPECT_EQ(producer->fireGestureEvent(cGestureEvent::tap({0, 0})), 7);
    int behavior = 1;
    zopMath::Inset<float> bounds{};
    producer->fireTapBehaviorRequest(cGestureEvent::tap({0, 0}), behavior, bounds);
    EXPECT_EQ(behavior, 5);
    EXPECT_EQ(bounds.left, 3);
    EXPECT_TRUE(producer->queryGestureCapture());

    controller.setEnabled(false);
    // The disabled controller is still attached, but its handler is not called and the count stays
    // at 1.
    EXPECT_EQ(producer->fireGestureEvent(cGestureEvent::tap({0, 0})), 0);
    EXPECT_EQ(controller.gestures, 1);
    controller.attach(nullptr, true);
    EXPECT_FALSE(producer->queryGestureCapture());
}

TEST(GraphicsViewGestures, GesturesReachTheManipulationProducerAndStopWithTheViewsEvents)
{
    auto view = std::make_shared<cView>();
    int touches = 0;
    view->touchEvent.connect(&touches, [&](TouchEventArg const&) { ++touches; });
    // One touch down does two things: it is passed on as a touch event and it makes the view
    // active.
    view->fireGestureEvent(cGestureEvent::touchDown({5, 5}, 1));
    EXPECT_EQ(touches, 1);
    EXPECT_TRUE(view->isActive());
    int behavior = 0;
    zopMath::Inset<float> bounds{};
    int requests = 0;
    view->tapBehaviorEvent.connect(&requests, [&](TapBehaviorRequestArg& request) { ++requests; });
    view->fireTapBehaviorRequest(cGestureEvent::tap({5, 5}), behavior, bounds);
    EXPECT_EQ(requests, 1);

    view->setMouseOver(true);
    view->setMouseOver(false);
    EXPECT_FALSE(view->isActive()) << "the pointer left the view";

    view->disableEvents();
    // Gestures stop together with the view's other events, so the count holds at 1 until
    // enableEvents.
    view->fireGestureEvent(cGestureEvent::touchDown({5, 5}, 1));
    EXPECT_EQ(touches, 1);
    view->enableEvents();
    view->fireGestureEvent(cGestureEvent::touchUp({5, 5}, 1));
    EXPECT_EQ(touches, 2);

    auto lines = std::make_shared<cLines>();
    // One setEventLog call serves both producers of the view, which is why a single press writes
    // two lines.
    view->setEventLog(lines);
    view->fireMouseEvent(press(kButtonLeft));
    // The mouse producer's line, then the manipulation producer's touch.
    ASSERT_EQ(lines->lines.size(), 2u);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the line open.
    EXPECT_EQ(lines->lines[0].rfind("T0Mouse Event: pressed", 0), 0u) << lines->lines[0];
    EXPECT_EQ(lines->lines[1].rfind("T2Touch Event: Mouse", 0), 0u) << lines->lines[1];
}
