/*
 * Runs a runnable on its own thread and reports the end of the run through a completion event. The
 * cThread object and its worker meet only in a reference-counted shared state, so either may go
 * first. The state moves from not started through started and running, possibly by way of a
 * requested stop, to finished; changes that waiters depend on are signalled through one condition
 * variable.
 */
#include "core/cThread.h"

#include "core/FrameworkThreads.h"
#include "core/cThreadBoundary.h"
#include "core/cThreadCompletion.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/Thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace zopCore
{

// mMutex guards mState, mStopping and mDestroyed. The runnable, the name and the notify flag are
// set before the worker exists and stay unchanged, so they are read without the lock.
struct cThread::sShared
{
    std::shared_ptr<cRunnable> mRunnable;
    bool mNotifyInMainThread;
    cString mName;
    CompletionEvent mCompletion;

    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    State mState = kNotStarted;
    bool mStopping = false;
    bool mDestroyed = false;

    bool isRunningLocked() const { return mState != kNotStarted && mState != kFinished; }
};

namespace
{
// Turns whatever the runnable throws into a failure status, because an exception leaving a
// thread's function would terminate the process.
std::pair<ExitStatus, cExceptionBase> runGuarded(cRunnable& runnable)
{
    try
    {
        runnable.run();
        return {runnable.getExitStatus(), cExceptionBase(cString())};
    }
    catch (...)
    {
        return {kExitStatusFailure, currentExceptionAsBase()};
    }
}
} // namespace

cThread::cThread(std::shared_ptr<cRunnable> runnable, bool notifyInMainThread, cString name)
{
    if (!runnable)
        throw cExceptionBase(cString("Runnable must not be null."));
    mShared = std::make_shared<sShared>();
    mShared->mRunnable = std::move(runnable);
    mShared->mNotifyInMainThread = notifyInMainThread;
    mShared->mName = std::move(name);
}

cThread::~cThread()
{
    bool mustStop = false;
    {
        std::lock_guard lock(mShared->mMutex);
        mShared->mDestroyed = true;
        if (mShared->isRunningLocked())
        {
            mShared->mStopping = true;
            mustStop = true;
        }
    }
    mShared->mCompletion.clear();
    if (mustStop)
    {
        mShared->mRunnable->setStopRequested(true);
        wait(kStopWaitTicks);
    }
    if (!mThread.joinable())
        return;
    // The state is already kFinished when a completion listener runs on the worker, so the thread
    // ids are compared too: a thread cannot join itself.
    if (!isRunning() && mThread.get_id() != std::this_thread::get_id())
    {
        mThread.join();
        return;
    }
    // A run that outlasted the wait (or this object destroyed by its own
    // completion listener) goes on with the shared state; shutdown joins it.
    std::weak_ptr<sShared> const shared = mShared;
    // The worker holds a reference while it runs, so an expired pointer also means that the run is
    // over.
    adoptFrameworkThread(std::move(mThread),
                         [shared]
                         {
                             auto state = shared.lock();
                             if (!state)
                                 return true;
                             std::lock_guard lock(state->mMutex);
                             return !state->isRunningLocked();
                         });
}

void cThread::start()
{
    // The worker takes this lock before it runs anything, so its run cannot end
    // (nor a completion listener destroy this object) before mThread is set.
    std::lock_guard lock(mShared->mMutex);
    if (mShared->mState != kNotStarted)
        return;
    mThread = std::thread(&cThread::work, mShared);
    mShared->mState = kStarted;
}

void cThread::work(std::shared_ptr<sShared> shared)
{
    platform::foundation::setCurrentThreadName(shared->mName.toStdString());
    {
        std::lock_guard lock(shared->mMutex);
        // The object was destroyed before the run began: the runnable is skipped, but waiters
        // still have to be woken.
        if (shared->mStopping)
        {
            shared->mState = kFinished;
            shared->mChanged.notify_all();
            return;
        }
        // A requestStop that came first has set kStopRequested, which must not be overwritten; the
        // runnable still runs and can see its stop flag.
        if (shared->mState == kStarted)
            shared->mState = kRunning;
    }
    auto [status, exception] = runGuarded(*shared->mRunnable);
    bool deliver;
    {
        std::lock_guard lock(shared->mMutex);
        shared->mState = kFinished;
        // Read under the same lock that sets kFinished: the destructor either marked the run as
        // stopping before this, which suppresses the completion, or finds it ended and does not
        // wait.
        deliver = !shared->mStopping;
        shared->mChanged.notify_all();
    }
    if (!deliver)
        return;
    if (shared->mNotifyInMainThread)
    {
        // The captured state keeps the event alive until delivery; mDestroyed is checked only
        // then, since the object may go while the call is queued.
        deliverThreadCompletion(
            [shared, status = status, exception = exception]
            {
                {
                    std::lock_guard lock(shared->mMutex);
                    if (shared->mDestroyed)
                        return;
                }
                shared->mCompletion.fire(status, exception);
            });
        return;
    }
    try
    {
        shared->mCompletion.fire(status, exception);
    }
    catch (...)
    {
        platform::foundation::writeSystemLog("A completion listener of thread " +
                                             shared->mName.toStdString() + " failed");
    }
}

void cThread::requestStop()
{
    {
        std::lock_guard lock(mShared->mMutex);
        if (mShared->mState == kStarted || mShared->mState == kRunning)
            mShared->mState = kStopRequested;
    }
    // Called without the lock, because listeners of the stop event may ask for the state, which
    // takes the same non-recursive mutex.
    mShared->mRunnable->setStopRequested(true);
}

bool cThread::isRunning() const
{
    std::lock_guard lock(mShared->mMutex);
    return mShared->isRunningLocked();
}

cThread::State cThread::getState() const
{
    std::lock_guard lock(mShared->mMutex);
    return mShared->mState;
}

bool cThread::wait(long ticks) const
{
    std::unique_lock lock(mShared->mMutex);
    // Evaluated with the lock held, hence not isRunning(), which would lock again. A thread that
    // was never started counts as ended, so wait returns true at once.
    auto const ended = [this] { return !mShared->isRunningLocked(); };
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (ticks >= 0)
        deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(ticks);
    return waitServingMainThread(lock, mShared->mChanged, ended, deadline);
}

cString const& cThread::getName() const
{
    return mShared->mName;
}

std::shared_ptr<cRunnable> const& cThread::getRunnable() const
{
    return mShared->mRunnable;
}

cThread::CompletionEvent& cThread::getCompletionEvent()
{
    return mShared->mCompletion;
}

} // namespace zopCore
