/*
 * Runs posted tasks and timers for an owner thread. Posting changes the shared queue or timer map
 * under mMutex and then wakes the loop. The work is done by step, used by runOnce and by run
 * without a hook: it moves due timers into the queue, takes the first task whose modes fit, and
 * executes it with the mutex released. Nested runs form a stack of frames, of which stop ends the
 * innermost.
 */
#include "platform/foundation/MainLoop.h"

#include "platform/foundation/SystemLog.h"
#include "platform/foundation/Thread.h"

#include <algorithm>
#include <exception>
#include <future>
#include <string>
#include <unistd.h>

namespace platform::foundation
{

// On Linux the first thread's id equals the process id, so getpid names the main thread whichever
// thread calls this first.
MainLoop& MainLoop::main()
{
    // Never destroyed: threads that outlive main() may still post while the
    // process's static objects are being destroyed.
    static MainLoop* const loop = new MainLoop(getpid());
    return *loop;
}

MainLoop::MainLoop(pid_t ownerThread) : mOwnerThread(ownerThread), mClock(std::make_shared<SteadyClock>()) {}

void MainLoop::post(Task task, unsigned modes)
{
    {
        std::lock_guard lock(mMutex);
        mQueue.push_back({std::move(task), modes, 0});
    }
    wake();
}

void MainLoop::postAndWait(Task task)
{
    // Waiting on the owner thread would block the loop that has to run the task, so it runs at
    // once, ahead of queued work.
    if (isOwnerThread())
    {
        task();
        return;
    }
    // Shared because a Task must be copyable (takeTask copies a repeating timer's), while a
    // std::promise can only be moved.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    post(
        [done, task = std::move(task)]
        {
            try
            {
                task();
                done->set_value();
            }
            catch (...)
            {
                done->set_exception(std::current_exception());
            }
        });
    finished.get();
}

MainLoop::TimerId MainLoop::postAfter(Duration delay, Task task, unsigned modes)
{
    return addTimer(delay, Duration::zero(), false, std::move(task), modes);
}

MainLoop::TimerId MainLoop::postRepeating(Duration interval, Task task, unsigned modes)
{
    return addTimer(interval, interval, true, std::move(task), modes);
}

MainLoop::TimerId MainLoop::addTimer(Duration delay, Duration interval, bool repeating, Task task,
                                     unsigned modes)
{
    TimerId id;
    {
        std::lock_guard lock(mMutex);
        id = ++mLastTimerId;
        mTimers.emplace(id, sTimer{mClock->now() + delay, interval, repeating, std::move(task), modes});
    }
    // A sleeping loop has set its deadline by the older timers and must wake to see an earlier
    // one.
    wake();
    return id;
}

bool MainLoop::cancel(TimerId id)
{
    std::unique_lock lock(mMutex);
    // A queued entry whose timer is gone is skipped by takeTask. A one-shot timer leaves the map
    // before its task runs, so cancelling it during the run returns false.
    bool const cancelled = mTimers.erase(id) > 0;
    // The owner thread does not wait, as a timer task cancelling itself would wait for its own
    // end. Another thread must not hold a lock that the task needs.
    if (!isOwnerThread())
        mTimerTaskEnded.wait(
            lock, [&]
            { return std::find(mRunningTimers.begin(), mRunningTimers.end(), id) == mRunningTimers.end(); });
    return cancelled;
}

void MainLoop::run(RunMode mode)
{
    sRunFrame frame;
    RunHook hook;
    {
        std::lock_guard lock(mMutex);
        mFrames.push_back(&frame);
        hook = mRunHook;
    }
    // The hook replaces the loop: run returns when the hook does. It learns of stop() through the
    // predicate, which refers to the local frame and must not be kept after run.
    if (hook)
        hook(mode,
             [this, &frame]
             {
                 std::lock_guard lock(mMutex);
                 return frame.mStopped;
             });
    else
        while (step(mode, std::nullopt, &frame))
        {
        }
    std::lock_guard lock(mMutex);
    std::erase(mFrames, &frame);
}

void MainLoop::stop()
{
    {
        std::lock_guard lock(mMutex);
        if (mFrames.empty())
            return;
        mFrames.back()->mStopped = true;
    }
    wake();
}

bool MainLoop::isRunning() const
{
    std::lock_guard lock(mMutex);
    return !mFrames.empty();
}

bool MainLoop::runOnce(RunMode mode, std::optional<Duration> timeout)
{
    sRunFrame const* frame = nullptr;
    {
        std::lock_guard lock(mMutex);
        if (!mFrames.empty())
            frame = mFrames.back();
    }
    return step(mode, timeout, frame);
}

size_t MainLoop::runUntilIdle(RunMode mode)
{
    size_t count = 0;
    while (runOnce(mode, Duration::zero()))
        ++count;
    return count;
}

bool MainLoop::step(RunMode mode, std::optional<Duration> timeout, sRunFrame const* frame)
{
    // The timeout is measured in real time even when a manual clock drives the timers, so it still
    // expires while that clock stands still.
    auto const start = std::chrono::steady_clock::now();
    std::unique_lock lock(mMutex);
    for (;;)
    {
        if (frame && frame->mStopped)
            return false;
        enqueueDueTimers();
        TimerId timer = 0;
        if (Task task = takeNext(mode, timer))
        {
            // Recorded before the mutex is released, so that a cancel from another thread sees the
            // task as running.
            if (timer != 0)
                mRunningTimers.push_back(timer);
            lock.unlock();
            execute(task);
            if (timer != 0)
            {
                lock.lock();
                // Removes one entry only: a repeating timer can run again inside a nested loop,
                // and its id is then listed twice.
                mRunningTimers.erase(std::find(mRunningTimers.begin(), mRunningTimers.end(), timer));
                lock.unlock();
                mTimerTaskEnded.notify_all();
            }
            return true;
        }
        auto const now = std::chrono::steady_clock::now();
        auto wakeAt = std::chrono::steady_clock::time_point::max();
        if (timeout)
        {
            if (now - start >= *timeout)
                return false;
            wakeAt = start + *timeout;
        }
        // The time left is read from the timers' clock and added to real time, since the condition
        // variable waits on the steady clock.
        if (auto due = nextDueLocked())
            wakeAt = std::min(wakeAt, now + (*due - mClock->now()));
        mCondition.wait_until(lock, wakeAt);
    }
}

void MainLoop::enqueueDueTimers()
{
    auto const now = mClock->now();
    std::vector<std::pair<TimePoint, TimerId>> due;
    for (auto& [id, timer] : mTimers)
        if (!timer.mQueued && timer.mDue <= now)
            due.emplace_back(timer.mDue, id);
    // The pairs sort by due time, then by id, so of two timers due together the one added first
    // runs first.
    std::sort(due.begin(), due.end());
    for (auto const& [when, id] : due)
    {
        sTimer& timer = mTimers.at(id);
        timer.mQueued = true;
        mQueue.push_back({nullptr, timer.mModes, id});
    }
}

Task MainLoop::takeNext(RunMode mode, TimerId& timer)
{
    for (auto it = mQueue.begin(); it != mQueue.end();)
    {
        // Entries for other modes keep their place in the queue for a later run that admits them.
        if (!(it->mModes & mode))
        {
            ++it;
            continue;
        }
        sEntry entry = std::move(*it);
        it = mQueue.erase(it);
        if (Task task = takeTask(entry))
        {
            timer = entry.mTimer;
            return task;
        }
    }
    return nullptr;
}

Task MainLoop::takeTask(sEntry& entry)
{
    if (entry.mTimer == 0)
        return std::move(entry.mTask);
    auto it = mTimers.find(entry.mTimer);
    if (it == mTimers.end())
        return nullptr;
    sTimer& timer = it->second;
    if (!timer.mRepeating)
    {
        Task task = std::move(timer.mTask);
        mTimers.erase(it);
        return task;
    }
    timer.mQueued = false;
    // Missed intervals are not all made up: due at 10 with interval 10 and taken at 30, the timer
    // gets max(20, 30) = 30, runs once more, and is then due at 40.
    timer.mDue = std::max(timer.mDue + timer.mInterval, mClock->now());
    return timer.mTask;
}

std::optional<MainLoop::TimePoint> MainLoop::nextDueLocked(unsigned modes) const
{
    std::optional<TimePoint> earliest;
    for (auto const& [id, timer] : mTimers)
        if (!timer.mQueued && (timer.mModes & modes) && (!earliest || timer.mDue < *earliest))
            earliest = timer.mDue;
    return earliest;
}

std::optional<MainLoop::TimePoint> MainLoop::nextTimerDue() const
{
    std::lock_guard lock(mMutex);
    return nextDueLocked();
}

std::optional<MainLoop::TimePoint> MainLoop::nextTimerDue(RunMode mode) const
{
    std::lock_guard lock(mMutex);
    return nextDueLocked(mode);
}

void MainLoop::setClock(std::shared_ptr<Clock const> clock)
{
    std::lock_guard lock(mMutex);
    mClock = clock ? std::move(clock) : std::make_shared<SteadyClock>();
}

MainLoop::TimePoint MainLoop::now() const
{
    std::lock_guard lock(mMutex);
    return mClock->now();
}

void MainLoop::setWakeUpHook(Task hook)
{
    std::lock_guard lock(mMutex);
    mWakeUpHook = std::move(hook);
}

void MainLoop::setRunHook(RunHook hook)
{
    std::lock_guard lock(mMutex);
    mRunHook = std::move(hook);
}

bool MainLoop::hasReadyWork(RunMode mode) const
{
    std::lock_guard lock(mMutex);
    auto const now = mClock->now();
    for (auto const& entry : mQueue)
        if (entry.mModes & mode)
            return true;
    for (auto const& [id, timer] : mTimers)
        if (!timer.mQueued && (timer.mModes & mode) && timer.mDue <= now)
            return true;
    return false;
}

bool MainLoop::isOwnerThread() const
{
    return currentThreadId() == mOwnerThread;
}

void MainLoop::wake()
{
    Task hook;
    {
        std::lock_guard lock(mMutex);
        // Copied so that it can be called with the mutex released; the hook may then call the
        // loop's own locking methods.
        hook = mWakeUpHook;
    }
    mCondition.notify_all();
    if (hook)
        hook();
}

// Exceptions end here, so a failing task does not stop the loop, and step still removes the
// timer's id, for which a cancel may be waiting.
void MainLoop::execute(Task const& task)
{
    try
    {
        task();
    }
    catch (std::exception const& e)
    {
        writeSystemLog(std::string("A main-loop task failed: ") + e.what());
    }
    catch (std::string const& message)
    {
        writeSystemLog("A main-loop task failed: " + message);
    }
    catch (...)
    {
        writeSystemLog("A main-loop task failed with an unknown exception");
    }
}

} // namespace platform::foundation
