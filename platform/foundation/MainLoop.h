#pragma once

#include "platform/foundation/Clock.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace platform::foundation
{

using Task = std::function<void()>;

// Modes of a run. An entry posted for a set of modes is handled only by runs in
// one of them; the framework posts everything for the common modes.
enum RunMode : unsigned
{
    kDefaultMode = 1,
    kModalMode = 2,
    kEventTrackingMode = 4,
};
constexpr unsigned kCommonModes = kDefaultMode | kModalMode | kEventTrackingMode;

// The main thread's run loop: a FIFO of tasks and a set of timers on a clock.
//
// Any thread may post; only the owner thread runs the loop. Each step handles one
// event: timers that have come due join the back of the task queue, then the
// first queued task for the step's mode runs. A task posted with delay 0 while
// another one runs is therefore handled in a later step.
//
// Runs nest: a task may call run() again (a modal session); stop() ends only the
// innermost run. A task that throws is reported in the system log and the loop goes on.
class MainLoop
{
public:
    using TimerId = uint64_t;
    using Duration = Clock::Duration;
    using TimePoint = Clock::TimePoint;

    // The loop of the process's main thread.
    static MainLoop& main();

    // A loop run by the thread with the given kernel identifier.
    explicit MainLoop(pid_t ownerThread);

    void post(Task task, unsigned modes = kCommonModes);

    // Runs the task on the owner thread and returns after it ran, rethrowing what
    // it threw. On the owner thread the task runs at once.
    void postAndWait(Task task);

    // Runs the task once after the delay; the identifier cancels it.
    TimerId postAfter(Duration delay, Task task, unsigned modes = kCommonModes);
    // Runs the task every interval until cancelled.
    TimerId postRepeating(Duration interval, Task task, unsigned modes = kCommonModes);
    // Answers whether a pending timer was cancelled. Called off the owner thread
    // while a task of the timer runs, it returns after that task ended, so that
    // the task's captured owner may be destroyed right after. On the owner thread
    // (inside the task itself) it does not wait.
    bool cancel(TimerId id);

    // Handles events until stop() ends this run.
    void run(RunMode mode = kDefaultMode);
    // Ends the innermost run; nothing when the loop does not run.
    void stop();
    bool isRunning() const;

    // Handles one event, waiting at most the timeout for one (no timeout: without
    // limit). Answers whether an event was handled.
    bool runOnce(RunMode mode, std::optional<Duration> timeout);
    // Handles events until none is ready; answers how many ran.
    size_t runUntilIdle(RunMode mode = kDefaultMode);

    // Installs the timers' clock; null restores the steady clock.
    void setClock(std::shared_ptr<Clock const> clock);
    TimePoint now() const;
    // When the earliest timer comes due, for a windowing layer's poll timeout.
    std::optional<TimePoint> nextTimerDue() const;
    // The same among the timers a run of the mode handles.
    std::optional<TimePoint> nextTimerDue(RunMode mode) const;

    // Called on the posting thread whenever the loop has new work or was stopped,
    // so that a windowing layer blocked in its own poll can wake up.
    void setWakeUpHook(Task hook);

    // Answers whether a task for the mode is queued or a timer has come due, so
    // that a windowing layer knows whether to dispatch the loop.
    bool hasReadyWork(RunMode mode) const;

    // A windowing layer that owns the thread's event loop runs the loop's runs:
    // run() calls the hook with the run's mode and a test of whether this run was
    // stopped, and returns when the hook returns. The hook keeps handling the
    // layer's own events and this loop's work until the test answers true. Null
    // restores the loop's own waiting.
    using RunHook = std::function<void(RunMode mode, std::function<bool()> const& stopped)>;
    void setRunHook(RunHook hook);

    bool isOwnerThread() const;

private:
    struct sEntry
    {
        Task mTask;
        unsigned mModes;
        TimerId mTimer; // 0 for a posted task
    };
    struct sTimer
    {
        TimePoint mDue;
        Duration mInterval;
        bool mRepeating;
        Task mTask;
        unsigned mModes;
        bool mQueued = false;
    };
    struct sRunFrame
    {
        bool mStopped = false;
    };

    TimerId addTimer(Duration delay, Duration interval, bool repeating, Task task, unsigned modes);
    bool step(RunMode mode, std::optional<Duration> timeout, sRunFrame const* frame);
    void enqueueDueTimers();
    Task takeNext(RunMode mode, TimerId& timer);
    Task takeTask(sEntry& entry);
    std::optional<TimePoint> nextDueLocked(unsigned modes = ~0u) const;
    void wake();
    static void execute(Task const& task);

    pid_t const mOwnerThread;
    mutable std::mutex mMutex;
    std::condition_variable mCondition;
    // Timers whose task runs now (more than one in nested runs), and the
    // condition that announces the end of such a task.
    std::vector<TimerId> mRunningTimers;
    std::condition_variable mTimerTaskEnded;
    std::deque<sEntry> mQueue;
    std::map<TimerId, sTimer> mTimers;
    TimerId mLastTimerId = 0;
    std::vector<sRunFrame*> mFrames;
    std::shared_ptr<Clock const> mClock;
    Task mWakeUpHook;
    RunHook mRunHook;
};

} // namespace platform::foundation
