/*
 * Feeds hand-made mouse, scroll and gesture events to a cManipulationEventProducer and checks the
 * records that come out of its signals. A press opens a contact, a drag then asks the listeners
 * what it should do, and their answer decides whether manipulation steps follow or the contact
 * ends as a plain touch. Listeners answer by changing the argument they receive by reference, so
 * several tests connect a slot that refuses, rotates or filters. sRecorder gathers the results,
 * and cLines gathers the text written to the event log. Listeners have to be connected before the
 * events are sent, because the producer fires while it handles them.
 */
#include "platform/foundation/MainLoop.h"
#include "ui/cManipulationEventProducer.h"
#include "utilities/cLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zopUI;
using namespace std::chrono_literals;

namespace
{
// The defaults describe a plain left-button event, so a test names only what it varies. Moves and
// exits pass kButtonNone, as no button is held then.
cMouseEvent mouse(int type, int x, int y, int button = kButtonLeft, int modifiers = 0)
{
    return cMouseEvent(type, {x, y}, button, modifiers);
}

struct sRecorder
{
    // The slots capture this, so the recorder must stay at its address for as long as the producer
    // fires.
    explicit sRecorder(cManipulationEventProducer& producer)
    {
        producer.manipulationEvent.connect(this,
                                           [this](ManipulationEventArg const& m) { steps.push_back(m); });
        producer.touchEvent.connect(this, [this](TouchEventArg const& t) { touches.push_back(t); });
        // Takes the request by mutable reference but leaves it alone, so a test with no other drag
        // listener gets the producer's own choice, a translation.
        producer.dragEvent.connect(this, [this](DragNotificationEventArg&) { ++drags; });
    }
    std::vector<ManipulationEventArg> steps;
    std::vector<TouchEventArg> touches;
    int drags = 0;
};

class cLines : public zopUtilities::cLog
{
public:
    void log(zopCore::cString const& line) override { lines.push_back(line.getUTF8()); }
    std::vector<std::string> lines;
};
} // namespace

// Every record fired is first written as one line: a press, an accepted drag
// and its release, a hover with Shift and the exit, a touch-down of two
// fingers; tap-behaviour requests and scroll steps write nothing.
TEST(ManipulationEventProducer, TheEventLogHasALineForEachRecordFired)
{
    cManipulationEventProducer producer;
    auto const log = std::make_shared<cLines>();
    producer.setEventLog(log);
    producer.onMouseEvent(mouse(kMousePressed, 10, 10));
    producer.onMouseEvent(mouse(kMouseDragged, 15, 12));
    // Releasing where the last drag ended gives a closing step with delta (0, 0), while the net
    // stays at (5, 2).
    producer.onMouseEvent(mouse(kMouseReleased, 15, 12));
    producer.onMouseEvent(mouse(kMouseMoved, 3, 4, kButtonNone, kModifierShift));
    producer.onMouseEvent(mouse(kMouseExited, 3, 4, kButtonNone));
    producer.onMouseEvent(cMouseEvent(kScrollBegan, {0, 1}, false, {3, 4}, 0));
    int behavior = kDisableTaps;
    zopMath::Inset<float> bounds{};
    producer.onTapBehaviorRequest(cGestureEvent::tap({5, 6}), behavior, bounds);
    // The fractional position is logged as (5, 6): fractions are dropped, since rounding would
    // turn 5.7 into 6.
    producer.onGestureEvent(cGestureEvent::touchDown({5.7f, 6.2f}, 2));

    std::string const manipulation = "Manipulation Event: Mouse\tLocation: (15, 12)\tMouse Button Type: Left";
    // Comparing the whole list also pins the order and shows that nothing extra was written. The
    // exit at (3, 4) appears as (-1, 0).
    EXPECT_EQ(
        log->lines,
        (std::vector<std::string>{
            "Touch Event: Mouse\tLocation: (10, 10)\tMouse Button Type: Left\tAction: Contact"
            "\tContact Time: 0.00",
            "Drag Notification Event: Mouse\tLocation: (10, 10)\tMouse Button Type: Left"
            "\tTarget Action: Translate\tRotate Origin: (10, 10)",
            manipulation + "\tDelta Translation: (5, 2)\tDelta Rotate Angle: 0.00\tDelta Scale: 1.00"
                           "\tNet Translation: (5, 2)\tnetRotateAngle: 0.00\tnetScale: 1.00",
            manipulation + "\tDelta Translation: (0, 0)\tDelta Rotate Angle: 0.00\tDelta Scale: 1.00"
                           "\tNet Translation: (5, 2)\tnetRotateAngle: 0.00\tnetScale: 1.00",
            "Hit Test Event\tLocation: (3, 4)\tModifier Keys: \u21e7\tSourceEventType: Mouse",
            "Hit Test Event\tLocation: (-1, 0)\tModifier Keys: \tSourceEventType: Mouse",
            "Hit Test Event\tLocation: (5, 6)\tModifier Keys: \tSourceEventType: Gesture",
            "Touch Event: Gesture\tLocation: (5, 6)\tFinger Count: 2\tAction: Contact\tContact Time: 0.00",
            "FingerCountChangedEvent: \tFilter Type: None\tFilter Value: 0"}));
}

TEST(ManipulationEventProducer, AnAcceptedTranslateDragReportsDeltasNetsAndStates)
{
    cManipulationEventProducer producer;
    sRecorder record(producer);
    producer.onMouseEvent(mouse(kMousePressed, 10, 10));
    producer.onMouseEvent(mouse(kMouseDragged, 15, 12));
    producer.onMouseEvent(mouse(kMouseDragged, 20, 10));
    producer.onMouseEvent(mouse(kMouseReleased, 20, 10));

    struct sStep
    {
        float dx, dy, nx, ny;
        int state;
    };
    // Deltas count from the previous event and nets from the press. The second drag goes from (15,
    // 12) to (20, 10), so its delta is (5, -2), and measured from (10, 10) its net is (10, 0).
    std::vector<sStep> const expected{{5, 2, 5, 2, kManipulationBegan},
                                      {5, -2, 10, 0, kManipulationChanged},
                                      {0, 0, 10, 0, kManipulationEnded}};
    ASSERT_EQ(record.steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(record.steps[i].deltaTranslation.x, expected[i].dx);
        EXPECT_FLOAT_EQ(record.steps[i].deltaTranslation.y, expected[i].dy);
        EXPECT_FLOAT_EQ(record.steps[i].netTranslation.x, expected[i].nx);
        EXPECT_FLOAT_EQ(record.steps[i].netTranslation.y, expected[i].ny);
        EXPECT_EQ(record.steps[i].state, expected[i].state);
    }
    // Once accepted, the drag is not put to the listeners again, although two drag events arrived.
    EXPECT_EQ(record.drags, 1);
    ASSERT_EQ(record.touches.size(), 1u); // the contact only: a drag ends without a released touch
    EXPECT_EQ(record.touches[0].action, kTouchContact);
    EXPECT_EQ(producer.getPressedButton(), kButtonNone);
}

TEST(ManipulationEventProducer, ARefusedDragAsksAgainAndEndsWithARelease)
{
    cManipulationEventProducer producer;
    sRecorder record(producer);
    // The recorder's slot never writes targetAction, so the refusal stands whichever of the two
    // slots runs first.
    producer.dragEvent.connect(nullptr,
                               [](DragNotificationEventArg& drag) { drag.targetAction = kDragNone; });
    producer.onMouseEvent(mouse(kMousePressed, 0, 0));
    producer.onMouseEvent(mouse(kMouseDragged, 3, 0));
    producer.onMouseEvent(mouse(kMouseDragged, 6, 0));
    producer.onMouseEvent(mouse(kMouseReleased, 6, 0));
    // A refusal holds for one drag event only: two events, two questions. With no manipulation
    // begun, the release is reported as a touch.
    EXPECT_EQ(record.drags, 2);
    EXPECT_TRUE(record.steps.empty());
    ASSERT_EQ(record.touches.size(), 2u);
    EXPECT_EQ(record.touches[1].action, kTouchReleased);
}

TEST(ManipulationEventProducer, ARotateDragThroughItsOriginTurnsByNothing)
{
    cManipulationEventProducer producer;
    sRecorder record(producer);
    // Moves the origin away from the press point, where it lies by default, so that the pointer
    // has a direction from it to turn.
    producer.dragEvent.connect(nullptr,
                               [](DragNotificationEventArg& drag)
                               {
                                   drag.targetAction = kDragRotate;
                                   drag.rotateOrigin = {0, 0};
                               });
    producer.onMouseEvent(mouse(kMousePressed, 10, 0));
    producer.onMouseEvent(mouse(kMouseDragged, 0, 10)); // a quarter turn
    producer.onMouseEvent(mouse(kMouseDragged, 0, 0));  // over the origin
    ASSERT_EQ(record.steps.size(), 2u);
    // The angle is counted in quarter turns: from (10, 0) to (0, 10) is 1. The absolute value
    // leaves the sign open.
    EXPECT_FLOAT_EQ(std::abs(record.steps[0].deltaRotateAngle), 1.0f);
    // At the origin the pointer has no direction, so the step must give 0 and not an arbitrary
    // angle. The net reads 0 too, not the 1 that adding up the deltas would give.
    EXPECT_FLOAT_EQ(record.steps[1].deltaRotateAngle, 0.0f);
    EXPECT_FLOAT_EQ(record.steps[1].netRotateAngle, 0.0f);
}

TEST(ManipulationEventProducer, ScrollPhasesRunTheirOwnNetTranslation)
{
    cManipulationEventProducer producer;
    sRecorder record(producer);
    int phase = kScrollBegan;
    // phase++ steps through three scroll phases, so their constants must stay consecutive from
    // kScrollBegan. The nets add up as 1, 1 + 2 = 3 and 3 + 3 = 6.
    for (float dy : {1.0f, 2.0f, 3.0f})
        producer.onMouseEvent(cMouseEvent(phase++, {0, dy}, false, {4, 4}, 0));
    // An event without a phase yields no step, so its 9 reaches neither the count nor a net.
    producer.onMouseEvent(cMouseEvent(kScrollNone, {0, 9}, false, {4, 4}, 0));
    ASSERT_EQ(record.steps.size(), 3u);
    EXPECT_FLOAT_EQ(record.steps[0].netTranslation.y, 1);
    EXPECT_FLOAT_EQ(record.steps[1].netTranslation.y, 3);
    EXPECT_FLOAT_EQ(record.steps[2].netTranslation.y, 6);
    EXPECT_TRUE(record.steps[2].isHover());
}

TEST(ManipulationEventProducer, ContactTimesFollowTheMonotonicClockInMilliseconds)
{
    auto clock = std::make_shared<platform::foundation::ManualClock>();
    // The main loop is shared by the whole process. The clock is taken out again before the first
    // ASSERT, which would leave the test early on failure and pass the manual clock on to later
    // tests.
    platform::foundation::MainLoop::main().setClock(clock);
    cManipulationEventProducer producer;
    sRecorder record(producer);
    producer.onMouseEvent(mouse(kMousePressed, 1, 1));
    clock->advance(250ms);
    producer.onMouseEvent(mouse(kMouseClicked, 1, 1));
    platform::foundation::MainLoop::main().setClock(nullptr);
    ASSERT_EQ(record.touches.size(), 2u);
    EXPECT_EQ(record.touches[1].action, kTouchTapped);
    // The 250 ms advance is reported in seconds, as 0.25.
    EXPECT_NEAR(record.touches[1].contactTime, 0.25f, 1e-3f);
}

TEST(ManipulationEventProducer, TheExitHitTestLiesOutsideAndANoTapMustPassTheFilter)
{
    cManipulationEventProducer producer;
    std::vector<HitTestEventArg> hits;
    producer.hitTestEvent.connect(nullptr, [&](HitTestEventArg const& h) { hits.push_back(h); });
    // The real position (30, 40) is replaced by (-1, 0), so the exit can't hit anything at the
    // place the pointer left.
    producer.onMouseEvent(mouse(kMouseExited, 30, 40, kButtonNone));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].location, (zopMath::Point2<int>{-1, 0}));
    EXPECT_FALSE(hits[0].pointerPresent);

    sRecorder record(producer);
    // Asks for two fingers. The one-finger touch-down still reports its contact, but the no-tap
    // that follows fails the filter and adds no second touch.
    producer.fingerCountEvent.connect(nullptr,
                                      [](FingerCountChangedEventArg& c) { c.setRequiredFingerCount(2); });
    producer.onGestureEvent(cGestureEvent::touchDown({5, 5}, 1));
    producer.onGestureEvent(cGestureEvent::noTap({5, 5}));
    ASSERT_EQ(record.touches.size(), 1u);
    EXPECT_EQ(record.touches[0].action, kTouchContact);
}
