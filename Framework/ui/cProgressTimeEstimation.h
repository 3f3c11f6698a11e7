#pragma once

#include "core/cProgress.h"
#include "core/cString.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace zopUtilities
{
class cTimer;
}

namespace zopUI
{

// Wraps the progress of a byte transfer and appends the amount done, the rate
// and the remaining time to its message. Samples are taken on the source's
// changes and, with the timer, every 2 s; a new rate is computed at most once
// per second of the main loop's monotonic clock. Source events on a worker and
// timer ticks on the main thread may both run calculate: it holds a lock. It may
// be destroyed on any thread: the timer is stopped on the main thread first.
class cProgressTimeEstimation : public zopCore::cProgress
{
public:
    using ProgressPtr = std::shared_ptr<zopCore::cProgress>;

    static constexpr int kTimerInterval = 2000;

    explicit cProgressTimeEstimation(bool withTimer);
    cProgressTimeEstimation(ProgressPtr source, int64_t totalSize, bool withTimer);
    ~cProgressTimeEstimation() override;

    // Forwards to the source; nothing without one.
    void cancel() override;

    ProgressPtr progress() const { return mSource; }
    void setProgress(ProgressPtr source);
    using zopCore::cProgress::setProgress;
    int64_t totalSize() const { return mTotal; }
    void setTotalSize(int64_t total) { mTotal = total; }
    zopCore::cString getTimeEstimationString() const;
    void setTimeEstimationString(zopCore::cString const& suffix);

    // Takes a sample and rebuilds the suffix.
    void calculate();
    // Forgets the estimate: the next sample starts a new one.
    void reset();

    // Read by tests.
    float rate() const;
    bool isStarted() const;
    bool hasTimer() const { return mTimer != nullptr; }
    // On the main thread.
    bool isTimerRunning() const;

private:
    void disconnectSource();
    void rebuildMessage();
    void runTimer(bool run);
    void calculateLocked();
    void resetLocked();

    ProgressPtr mSource;
    int64_t mTotal = 0;
    // Monotonic milliseconds; empty before the first sample.
    std::optional<int64_t> mStartTime;
    int64_t mLastSampleTime = 0;
    float mLastFraction = 0.0f;
    float mRate = 0.0f;
    int mUnchangedSamples = 0;
    zopCore::cString mSuffix;
    std::shared_ptr<zopUtilities::cTimer> mTimer;
    mutable std::recursive_mutex mMutex;
};

} // namespace zopUI
