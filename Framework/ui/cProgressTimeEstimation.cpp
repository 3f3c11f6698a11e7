/*
 * Mirrors a source progress and adds a second line to its message with the amount done, the rate
 * and the time left. Source events copy the source's state into this object and, like the timer
 * ticks, lead to calculate, which takes a sample under the lock. The first sample only sets a
 * baseline and starts the timer; later ones update a smoothed rate and the suffix. A new suffix
 * goes through setTimeEstimationString to rebuildMessage, which joins it to the source's message.
 * Finishing or reset ends the estimate and stops the timer.
 */
#include "ui/cProgressTimeEstimation.h"

#include "core/Number.h"
#include "core/cNativeLocalization.h"
#include "core/cSystem.h"
#include "core/cThreadBoundary.h"
#include "core/cTime.h"
#include "platform/foundation/MainLoop.h"
#include "utilities/cTimer.h"

#include <chrono>

namespace zopUI
{
namespace
{

constexpr char kLineSeparator[] = "\n";
constexpr int kTextEstimating = 403;
constexpr int kTextDone = 404;
constexpr int kTextRemaining = 405;
constexpr int kTextUnderAMinute = 406;
constexpr int kTextOf = 446;
constexpr int kTextPerSecond = 447;
constexpr int64_t kMillisecondsPerMinute = 60'000;
constexpr int64_t kMillisecondsPerHour = 3'600'000;

zopCore::cString text(int id)
{
    return zopCore::cNativeLocalization::getString(id);
}

zopCore::cString amount(double bytes)
{
    return zopCore::toDownloadFormattedString(bytes, 0, true);
}

// The main loop's monotonic clock, which tests can set.
int64_t monotonicMilliseconds()
{
    auto const since = platform::foundation::MainLoop::main().now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

// From one hour on the hours are shown too; below one minute a fixed text replaces the figures.
// For example, 90000 uses the minutes pattern for one minute and thirty seconds, while 59999 gives
// the fixed text.
zopCore::cString remainingText(int64_t milliseconds)
{
    if (milliseconds >= kMillisecondsPerMinute)
    {
        zopCore::cTime time;
        time.setMillisecondsOfDay(milliseconds);
        zopCore::cString const pattern = milliseconds >= kMillisecondsPerHour ? "h:mm:ss " : "mm:ss ";
        return zopCore::cString(" - ") + time.format(pattern, true) + text(kTextRemaining);
    }
    return zopCore::cString(" - ") + text(kTextUnderAMinute);
}

} // namespace

cProgressTimeEstimation::cProgressTimeEstimation(bool withTimer)
    : cProgressTimeEstimation(nullptr, 0, withTimer)
{
}

cProgressTimeEstimation::cProgressTimeEstimation(ProgressPtr source, int64_t totalSize, bool withTimer)
    : mTotal(totalSize)
{
    if (withTimer)
    {
        mTimer = std::make_shared<zopUtilities::cTimer>(0, kTimerInterval, false, "progressEstimationTimer");
        mTimer->getFireEvent().connect(this, [this](zopUtilities::cTimer&) { calculate(); });
    }
    setProgress(std::move(source));
}

// The timer ticks and the relayed source's changes arrive on the main thread, so
// they are cut off there: once that ran, none of them is running or can start,
// and the object may go on whichever thread let go of it last.
cProgressTimeEstimation::~cProgressTimeEstimation()
{
    auto detach = [this]
    {
        disconnectSource();
        if (!mTimer)
            return;
        mTimer->stop();
        mTimer->getFireEvent().disconnect(this);
    };
    if (zopCore::cSystem::isMainThread())
        detach();
    else
        zopCore::cThreadBoundary::callAndWait(detach);
}

void cProgressTimeEstimation::cancel()
{
    if (mSource)
        mSource->cancel();
}

void cProgressTimeEstimation::disconnectSource()
{
    if (!mSource)
        return;
    mSource->getProgressEvent().disconnect(this);
    mSource->getIndeterminateEvent().disconnect(this);
    mSource->getCancellableEvent().disconnect(this);
    mSource->getMessageEvent().disconnect(this);
}

void cProgressTimeEstimation::setProgress(ProgressPtr source)
{
    disconnectSource();
    mSource = std::move(source);
    // Without a source the object returns to zero progress with an empty message, and the timer
    // has nothing to sample.
    if (!mSource)
    {
        cProgress::setProgress(0.0f);
        setIndeterminate(false);
        setCancellable(false);
        setMessage(zopCore::cString());
        runTimer(false);
        return;
    }
    mSource->getProgressEvent().connect(this,
                                        [this](float fraction)
                                        {
                                            // The fraction is stored before the sample is taken,
                                            // because calculateLocked reads it back through
                                            // getProgress.
                                            cProgress::setProgress(fraction);
                                            calculate();
                                        });
    mSource->getIndeterminateEvent().connect(this,
                                             [this](bool indeterminate)
                                             {
                                                 setIndeterminate(indeterminate);
                                                 calculate();
                                             });
    mSource->getCancellableEvent().connect(this, [this](bool cancellable) { setCancellable(cancellable); });
    mSource->getMessageEvent().connect(this, [this](zopCore::cString const&) { rebuildMessage(); });
    sync(*mSource);
}

zopCore::cString cProgressTimeEstimation::getTimeEstimationString() const
{
    std::lock_guard lock(mMutex);
    return mSuffix;
}

void cProgressTimeEstimation::setTimeEstimationString(zopCore::cString const& suffix)
{
    // The mutex has to be recursive: calculateLocked arrives here with it held, and rebuildMessage
    // takes it once more through getTimeEstimationString.
    std::lock_guard lock(mMutex);
    if (suffix == mSuffix)
        return;
    mSuffix = suffix;
    rebuildMessage();
}

void cProgressTimeEstimation::rebuildMessage()
{
    // The local pointer keeps the source alive while its message is read.
    ProgressPtr source = mSource;
    setMessage(source ? source->getMessage() + getTimeEstimationString() : getTimeEstimationString());
}

void cProgressTimeEstimation::runTimer(bool run)
{
    if (!mTimer)
        return;
    // The lambda holds the timer and not this, so running it on the main thread does not depend on
    // this object still existing.
    auto apply = [timer = mTimer, run] { run ? timer->start() : timer->stop(); };
    if (zopCore::cSystem::isMainThread())
        apply();
    else
        zopCore::cThreadBoundary::call(apply);
}

float cProgressTimeEstimation::rate() const
{
    std::lock_guard lock(mMutex);
    return mRate;
}

bool cProgressTimeEstimation::isStarted() const
{
    std::lock_guard lock(mMutex);
    return mStartTime.has_value();
}

bool cProgressTimeEstimation::isTimerRunning() const
{
    return mTimer && mTimer->isRunning();
}

void cProgressTimeEstimation::reset()
{
    std::lock_guard lock(mMutex);
    resetLocked();
}

void cProgressTimeEstimation::resetLocked()
{
    // An empty start time makes the next sample a baseline. mRate keeps its last value until that
    // sample clears it.
    mStartTime.reset();
    mLastSampleTime = 0;
    runTimer(false);
}

void cProgressTimeEstimation::calculate()
{
    std::lock_guard lock(mMutex);
    calculateLocked();
}

void cProgressTimeEstimation::calculateLocked()
{
    if (isFinished())
    {
        setTimeEstimationString(zopCore::cString(kLineSeparator) + text(kTextDone));
        if (mStartTime)
            resetLocked();
        return;
    }
    int64_t const now = monotonicMilliseconds();
    float const p = getProgress();
    // One sample gives no rate, so the first only records time and fraction and shows the
    // estimating text.
    if (!mStartTime)
    {
        mStartTime = mLastSampleTime = now;
        mLastFraction = p;
        mRate = 0.0f;
        mUnchangedSamples = 0;
        setTimeEstimationString(zopCore::cString(kLineSeparator) + text(kTextEstimating));
        runTimer(true);
        return;
    }
    int64_t const elapsed = now - mLastSampleTime;
    // An early sample leaves the state untouched, so its time counts towards the next one: after
    // calls at 400 and 900 ms, a call at 1100 ms measures the whole 1100 ms.
    if (elapsed < 1000)
        return;
    auto const bytes = static_cast<int64_t>(float(mTotal) * (p - mLastFraction));
    // The rate is in bytes per millisecond. With a total of 10000000, going from 0.20 to 0.25 in
    // 2000 ms gives about 500000 bytes and a rate of 250.
    float const instant = float(bytes) / float(elapsed);
    bool restart = mRate == 0.0f;
    if (p != mLastFraction)
        mUnchangedSamples = 0;
    else
        restart = restart || mUnchangedSamples++ >= 3;
    // Smoothing keeps the display steady: a rate of 250 and an instant rate of 350 give 251.
    mRate = restart ? instant : mRate * 0.99f + instant * 0.01f;

    zopCore::cString remaining;
    // A rate of 0 gives no remaining time and must not be divided by. At 0.25 of 10000000 bytes
    // and a rate of 250, the result is 30000 ms, shown as under a minute.
    if (mRate > 0.0f)
    {
        auto const remainingBytes = static_cast<int64_t>(float(mTotal) * (1.0f - p));
        remaining = remainingText(static_cast<int64_t>(float(remainingBytes) / mRate));
    }
    setTimeEstimationString(zopCore::cString(kLineSeparator) + amount(double(p) * double(mTotal)) + " " +
                            text(kTextOf) + " " + amount(double(mTotal)) + " (" +
                            amount(double(mRate) * 1000.0) + text(kTextPerSecond) + ")" + remaining);
    mLastFraction = p;
    mLastSampleTime = now;
}

} // namespace zopUI
