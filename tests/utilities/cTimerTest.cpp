#include "utilities/cTimer.h"
#include "platform/foundation/MainLoop.h"
#include "utilities/cFutureAction.h"
#include "utilities/cTimerAnimator.h"

#include <gtest/gtest.h>

#include "ManualClockTest.h"
#include <vector>

using namespace zopUtilities;
using platform::foundation::MainLoop;
using namespace std::chrono_literals;

namespace
{
class MainLoopClockTest : public cManualClockTest
{
};
} // namespace

TEST_F(MainLoopClockTest, FutureActionsRunOnceAfterTheirDelay)
{
    std::vector<std::string> ran;
    cFutureAction::schedule([&] { ran.push_back("next turn"); });
    cFutureAction::schedule(200, [&] { ran.push_back("200 ms"); });
    cFutureAction::schedule([&] { ran.push_back("100 ms"); }, 100);
    auto cancelled = cFutureAction::schedule(50, [&] { ran.push_back("cancelled"); });
    EXPECT_TRUE(cFutureAction::cancel(cancelled));

    advance(0ms);
    EXPECT_EQ(ran, (std::vector<std::string>{"next turn"}));
    advance(100ms);
    advance(100ms);
    advance(1s);
    EXPECT_EQ(ran, (std::vector<std::string>{"next turn", "100 ms", "200 ms"}));
}

TEST_F(MainLoopClockTest, TimerModes)
{
    cTimer repeating(0, 100);
    cTimer once(1, 100, false, zopCore::cString("once"));
    cTimer modeTwo(2, 100);
    int repeatingTicks = 0;
    int onceTicks = 0;
    int modeTwoTicks = 0;
    repeating.getFireEvent().connect(this,
                                     [&](cTimer& timer)
                                     {
                                         EXPECT_EQ(&timer, &repeating);
                                         ++repeatingTicks;
                                     });
    once.getFireEvent().connect(this, [&](cTimer&) { ++onceTicks; });
    modeTwo.getFireEvent().connect(this, [&](cTimer&) { ++modeTwoTicks; });
    repeating.start();
    once.start();
    modeTwo.start();
    repeating.start(); // already running: nothing changes
    EXPECT_TRUE(once.isRunning());

    for (int i = 0; i < 3; ++i)
        advance(100ms);
    EXPECT_EQ(repeatingTicks, 3);
    EXPECT_EQ(onceTicks, 1);
    EXPECT_EQ(modeTwoTicks, 1);
    EXPECT_FALSE(once.isRunning());
    EXPECT_TRUE(repeating.isRunning());

    repeating.stop();
    EXPECT_FALSE(repeating.isRunning());
    advance(1s);
    EXPECT_EQ(repeatingTicks, 3);

    once.restart();
    advance(50ms);
    once.restart(); // starts its interval again
    advance(50ms);
    EXPECT_EQ(onceTicks, 1);
    advance(50ms);
    EXPECT_EQ(onceTicks, 2);
}

TEST(cTimerAnimatorTest, EasingTable)
{
    struct sCase
    {
        int mMode;
        float mG;
        float mExpected;
    };
    sCase const cases[] = {
        {1, 0.0f, 0.0f},     {1, 0.25f, 0.0625f}, {1, 0.5f, 0.25f},  {1, 1.0f, 1.0f}, {2, 0.0f, 0.0f},
        {2, 0.25f, 0.4375f}, {2, 0.5f, 0.75f},    {2, 1.0f, 1.0f},   {3, 0.0f, 0.0f}, {3, 0.25f, 0.1f},
        {3, 0.5f, 0.5f},     {3, 1.0f, 1.0f},     {0, 0.25f, 0.25f}, {7, 0.5f, 0.5f},
    };
    for (auto const& c : cases)
        EXPECT_FLOAT_EQ(cTimerAnimator::ease(c.mMode, c.mG), c.mExpected) << c.mMode << " at " << c.mG;
}

TEST_F(MainLoopClockTest, AnimatorRunsToItsEndAndHolds)
{
    cTimerAnimator animator(10, zopCore::cString("animator"));
    std::vector<float> progress;
    std::vector<int> durations;
    animator.getProgressEvent().connect(this, [&](float value) { progress.push_back(value); });
    animator.getDurationEvent().connect(this, [&](int value) { durations.push_back(value); });
    animator.setDuration(40);
    animator.setDuration(40);
    EXPECT_EQ(durations, (std::vector<int>{40}));
    animator.setEasing(1);
    animator.setHoldAtEnd(true);

    animator.start();
    EXPECT_EQ(animator.getState(), cTimerAnimator::kRunning);
    EXPECT_TRUE(progress.empty()); // already at 0
    for (int i = 0; i < 6; ++i)
        advance(10ms);
    EXPECT_EQ(progress, (std::vector<float>{0.0625f, 0.25f, 0.5625f, 1.0f}));
    EXPECT_EQ(animator.getState(), cTimerAnimator::kHeld);

    animator.setHoldAtEnd(false);
    animator.start(); // back to 0, with an event
    EXPECT_EQ(progress.back(), 0.0f);
    advance(40ms);
    EXPECT_EQ(animator.getState(), cTimerAnimator::kStopped);
    EXPECT_EQ(animator.getProgress(), 1.0f);

    animator.start();
    advance(10ms);
    animator.stop();
    EXPECT_EQ(animator.getState(), cTimerAnimator::kStopped);
    advance(100ms);
    EXPECT_EQ(animator.getProgress(), 0.0625f);
}
