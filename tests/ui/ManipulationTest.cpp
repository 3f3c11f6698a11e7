#include "platform/foundation/MainLoop.h"
#include "ui/cManipulationEventProducer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zopUI;
using namespace std::chrono_literals;

namespace
{
cMouseEvent mouse(int type, int x, int y, int button = kButtonLeft, int modifiers = 0)
{
    return cMouseEvent(type, {x, y}, button, modifiers);
}

struct sRecorder
{
    explicit sRecorder(cManipulationEventProducer& producer)
    {
        producer.manipulationEvent.connect(this,
                                           [this](ManipulationEventArg const& m) { steps.push_back(m); });
        producer.touchEvent.connect(this, [this](TouchEventArg const& t) { touches.push_back(t); });
        producer.dragEvent.connect(this, [this](DragNotificationEventArg&) { ++drags; });
    }
    std::vector<ManipulationEventArg> steps;
    std::vector<TouchEventArg> touches;
    int drags = 0;
};
} // namespace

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
    EXPECT_EQ(record.drags, 1);
    ASSERT_EQ(record.touches.size(), 1u); // the contact only: a drag ends without a released touch
    EXPECT_EQ(record.touches[0].action, kTouchContact);
    EXPECT_EQ(producer.getPressedButton(), kButtonNone);
}

TEST(ManipulationEventProducer, ARefusedDragAsksAgainAndEndsWithARelease)
{
    cManipulationEventProducer producer;
    sRecorder record(producer);
    producer.dragEvent.connect(nullptr,
                               [](DragNotificationEventArg& drag) { drag.targetAction = kDragNone; });
    producer.onMouseEvent(mouse(kMousePressed, 0, 0));
    producer.onMouseEvent(mouse(kMouseDragged, 3, 0));
    producer.onMouseEvent(mouse(kMouseDragged, 6, 0));
    producer.onMouseEvent(mouse(kMouseReleased, 6, 0));
    EXPECT_EQ(record.drags, 2);
    EXPECT_TRUE(record.steps.empty());
    ASSERT_EQ(record.touches.size(), 2u);
    EXPECT_EQ(record.touches[1].action, kTouchReleased);
}

TEST(ManipulationEventProducer, ARotateDragThroughItsOriginTurnsByNothing)
{
    cManipulationEventProducer producer;
    sRecorder record(producer);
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
    EXPECT_FLOAT_EQ(std::abs(record.steps[0].deltaRotateAngle), 1.0f);
    EXPECT_FLOAT_EQ(record.steps[1].deltaRotateAngle, 0.0f);
    EXPECT_FLOAT_EQ(record.steps[1].netRotateAngle, 0.0f);
}

TEST(ManipulationEventProducer, ScrollPhasesRunTheirOwnNetTranslation)
{
    cManipulationEventProducer producer;
    sRecorder record(producer);
    int phase = kScrollBegan;
    for (float dy : {1.0f, 2.0f, 3.0f})
        producer.onMouseEvent(cMouseEvent(phase++, {0, dy}, false, {4, 4}, 0));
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
    platform::foundation::MainLoop::main().setClock(clock);
    cManipulationEventProducer producer;
    sRecorder record(producer);
    producer.onMouseEvent(mouse(kMousePressed, 1, 1));
    clock->advance(250ms);
    producer.onMouseEvent(mouse(kMouseClicked, 1, 1));
    platform::foundation::MainLoop::main().setClock(nullptr);
    ASSERT_EQ(record.touches.size(), 2u);
    EXPECT_EQ(record.touches[1].action, kTouchTapped);
    EXPECT_NEAR(record.touches[1].contactTime, 0.25f, 1e-3f);
}

TEST(ManipulationEventProducer, TheExitHitTestLiesOutsideAndANoTapMustPassTheFilter)
{
    cManipulationEventProducer producer;
    std::vector<HitTestEventArg> hits;
    producer.hitTestEvent.connect(nullptr, [&](HitTestEventArg const& h) { hits.push_back(h); });
    producer.onMouseEvent(mouse(kMouseExited, 30, 40, kButtonNone));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].location, (zopMath::Point2<int>{-1, 0}));
    EXPECT_FALSE(hits[0].pointerPresent);

    sRecorder record(producer);
    producer.fingerCountEvent.connect(nullptr,
                                      [](FingerCountChangedEventArg& c) { c.setRequiredFingerCount(2); });
    producer.onGestureEvent(cGestureEvent::touchDown({5, 5}, 1));
    producer.onGestureEvent(cGestureEvent::noTap({5, 5}));
    ASSERT_EQ(record.touches.size(), 1u);
    EXPECT_EQ(record.touches[0].action, kTouchContact);
}
