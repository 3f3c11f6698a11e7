#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "utilities/cTimer.h"

#include <chrono>

namespace zopUtilities
{

// Drives a progress from 0 to 1 over a duration with a repeating main-loop timer.
// Each tick computes g = elapsed / duration (clamped to 0..1) and sets the
// progress to the eased value of g. When g reaches 1 the animator stops, or with
// hold-at-end enters its held state.
class cTimerAnimator
{
public:
    enum State
    {
        kIdle = 0,
        kRunning = 1,
        kHeld = 2,
        kStopped = 3,
    };

    // Easing modes: 1 g², 2 1 − (1 − g)², 3 g² / (2g² − 2g + 1), any other g.
    static float ease(int mode, float g);

    cTimerAnimator(int timerIntervalMilliseconds, zopCore::cString const& name);

    // Fires the duration event when the value changes.
    void setDuration(int milliseconds);
    int getDuration() const { return mDuration; }
    void setEasing(int mode) { mEasing = mode; }
    int getEasing() const { return mEasing; }
    void setHoldAtEnd(bool hold) { mHoldAtEnd = hold; }
    bool getHoldAtEnd() const { return mHoldAtEnd; }

    // Sets the progress back to 0 and runs.
    void start();
    void stop();
    State getState() const { return mState; }

    // Fires the progress event when the value changes.
    void setProgress(float progress);
    float getProgress() const { return mProgress; }

    zopCore::EventBase<float>& getProgressEvent() { return mProgressEvent; }
    zopCore::EventBase<int>& getDurationEvent() { return mDurationEvent; }

private:
    void tick();

    cTimer mTimer;
    std::chrono::steady_clock::time_point mStart;
    int mDuration = 0;
    int mEasing = 0;
    bool mHoldAtEnd = false;
    State mState = kIdle;
    float mProgress = 0.0f;
    zopCore::EventBase<float> mProgressEvent;
    zopCore::EventBase<int> mDurationEvent;
};

} // namespace zopUtilities
