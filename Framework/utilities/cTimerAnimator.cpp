/*
 * Animates by the time elapsed since start(), not by counting ticks, so a late tick jumps ahead
 * and does not slow the animation. The repeating timer calls tick(), which eases the time
 * fraction, publishes it through setProgress() and ends the run when the fraction reaches 1.
 */
#include "utilities/cTimerAnimator.h"

#include "platform/foundation/MainLoop.h"

#include <algorithm>

namespace zopUtilities
{

using platform::foundation::MainLoop;

// Each mode maps 0 to 0 and 1 to 1; in between, g = 0.25 gives 0.0625, 0.4375 and 0.1 in modes 1,
// 2 and 3.
float cTimerAnimator::ease(int mode, float g)
{
    switch (mode)
    {
    case 1:
        return g * g;
    case 2:
        return 1.0f - (1.0f - g) * (1.0f - g);
    case 3:
        return g * g / (2.0f * g * g - 2.0f * g + 1.0f);
    default:
        return g;
    }
}

cTimerAnimator::cTimerAnimator(int timerIntervalMilliseconds, zopCore::cString const& name)
    : mTimer(0, timerIntervalMilliseconds, false, name)
{
    mTimer.getFireEvent().connect(this, [this](cTimer&) { tick(); });
}

void cTimerAnimator::setDuration(int milliseconds)
{
    if (milliseconds == mDuration)
        return;
    mDuration = milliseconds;
    mDurationEvent.fire(milliseconds);
}

void cTimerAnimator::start()
{
    setProgress(0.0f);
    mStart = MainLoop::main().now();
    mState = kRunning;
    mTimer.restart();
}

void cTimerAnimator::stop()
{
    mTimer.stop();
    mState = kStopped;
}

void cTimerAnimator::setProgress(float progress)
{
    if (progress == mProgress)
        return;
    mProgress = progress;
    mProgressEvent.fire(progress);
}

void cTimerAnimator::tick()
{
    // Stays 1 for a duration of 0 or less, which avoids the division and ends the run at the first
    // tick.
    float g = 1.0f;
    if (mDuration > 0)
    {
        std::chrono::duration<float, std::milli> const elapsed = MainLoop::main().now() - mStart;
        g = std::clamp(elapsed.count() / static_cast<float>(mDuration), 0.0f, 1.0f);
    }
    setProgress(ease(mEasing, g));
    if (g < 1.0f)
        return;
    mTimer.stop();
    mState = mHoldAtEnd ? kHeld : kStopped;
}

} // namespace zopUtilities
