#include "ManualClockTest.h"

#include "ui/overlay/cOverlayControlAnimator.h"
#include "ui/overlay/cOverlayControlContainer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zopUI;
using namespace std::chrono_literals;

namespace
{
// An animator over one control on the test's clock; the completions are counted.
class OverlayAnimator : public cManualClockTest
{
protected:
    std::shared_ptr<cOverlayControlAnimator> animator = std::make_shared<cOverlayControlAnimator>();
    std::shared_ptr<cOverlayControlContainer> control =
        std::make_shared<cOverlayControlContainer>(zopMath::Rectangle<int>{10, 20, 100, 40});
    int completions = 0;
    cOverlayControlAnimator::Completion const count = [this] { ++completions; };
};
} // namespace

// Every 100 ms tick moves the value by the share of 0.2 s gone; the target is
// reached at 0.2 s, the completion runs once and the animation is gone.
TEST_F(OverlayAnimator, AFadeReachesItsTargetInTwoTenthsOfASecond)
{
    animator->animateAlpha(control, count, 0.0f);
    EXPECT_EQ(control->getAlpha(), 1.0f) << "nothing moves before the first tick";
    ASSERT_NE(animator->findAnimation(control), nullptr);
    advance(100ms);
    EXPECT_NEAR(control->getAlpha(), 0.5f, 1e-3f);
    EXPECT_EQ(completions, 0);
    advance(100ms);
    EXPECT_EQ(control->getAlpha(), 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(animator->findAnimation(control), nullptr);
    advance(300ms);
    EXPECT_EQ(completions, 1) << "a completed animation never runs again";
    EXPECT_FALSE(animator->isRunning()) << "the tick after the last animation stops the timer";
}

// A new target for a running fade keeps one animation per control and runs
// the new completion; a cancelled one stops where it is, with no completion.
TEST_F(OverlayAnimator, ANewTargetReplacesTheRunningOneAndACancelStopsSilently)
{
    animator->animateAlpha(control, count, 0.0f);
    advance(100ms);
    int replaced = 0;
    animator->animateAlpha(
        control, [&] { ++replaced; }, 1.0f);
    advance(300ms);
    EXPECT_EQ(control->getAlpha(), 1.0f);
    EXPECT_EQ(completions + replaced, 1) << "one animation per control completes once";
    EXPECT_EQ(replaced, 1) << "the new completion runs";

    animator->animateBounds(control, {10, 20, 100, 80}, count);
    advance(100ms);
    EXPECT_GT(control->getBounds().height, 40);
    EXPECT_LT(control->getBounds().height, 80) << "half way";
    animator->cancelAnimation(control);
    int const stopped = control->getBounds().height;
    advance(300ms);
    EXPECT_EQ(control->getBounds().height, stopped);
    EXPECT_EQ(completions, 0);
}
