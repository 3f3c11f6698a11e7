#include "core/cThreadPool.h"

#include "core/cThreadBoundary.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/Thread.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace zopCore
{

namespace
{
thread_local bool tOnPoolThread = false;

// Gives the calling thread a name for the scope's lifetime.
class cThreadNameScope
{
public:
    explicit cThreadNameScope(std::string const& name) : mPrevious(platform::foundation::currentThreadName())
    {
        if (!name.empty())
            platform::foundation::setCurrentThreadName(name);
        mRenamed = !name.empty();
    }
    ~cThreadNameScope()
    {
        if (mRenamed)
            platform::foundation::setCurrentThreadName(mPrevious);
    }
    cThreadNameScope(cThreadNameScope const&) = delete;
    cThreadNameScope& operator=(cThreadNameScope const&) = delete;

private:
    std::string mPrevious;
    bool mRenamed;
};
} // namespace

bool cThreadPool::cTicket::cancel()
{
    {
        std::lock_guard lock(mMutex);
        if (mState != kPending)
            return false;
        mState = kCancelled;
        mJob = nullptr;
    }
    mChanged.notify_all();
    return true;
}

bool cThreadPool::cTicket::claim()
{
    std::lock_guard lock(mMutex);
    if (mState != kPending)
        return false;
    mState = kRunning;
    return true;
}

void cThreadPool::cTicket::execute()
{
    std::optional<cExceptionBase> failure;
    {
        cThreadNameScope const named(mRunName);
        try
        {
            mJob();
        }
        catch (...)
        {
            failure = currentExceptionAsBase();
        }
    }
    {
        std::lock_guard lock(mMutex);
        mJob = nullptr;
        mFailure = std::move(failure);
        mState = kFinished;
    }
    mChanged.notify_all();
}

void cThreadPool::cTicket::wait()
{
    if (isPoolThread() && claim())
    {
        execute();
        return;
    }
    std::unique_lock lock(mMutex);
    waitServingMainThread(lock, mChanged, [this] { return mState == kFinished || mState == kCancelled; });
}

cThreadPool::cTicket::State cThreadPool::cTicket::getState() const
{
    std::lock_guard lock(mMutex);
    return mState;
}

std::optional<cExceptionBase> cThreadPool::cTicket::getFailure() const
{
    std::lock_guard lock(mMutex);
    return mFailure;
}

cThreadPool::cThreadPool(int maxWorkers) : mMaxWorkers(maxWorkers), mWorkerLimit(maxWorkers)
{
    if (maxWorkers < 1)
        throw cExceptionBase(cString("A thread pool needs at least one worker."));
}

cThreadPool::~cThreadPool()
{
    stopAndJoin();
}

cThreadPool& cThreadPool::shared()
{
    // Never destroyed: idle workers may still wait on it while static objects go.
    static cThreadPool* const pool =
        new cThreadPool(std::max(8, static_cast<int>(std::thread::hardware_concurrency())));
    return *pool;
}

cThreadPool::Ticket cThreadPool::submit(Job job, std::string runName)
{
    auto ticket = std::make_shared<cTicket>();
    ticket->mJob = std::move(job);
    ticket->mRunName = std::move(runName);
    {
        std::lock_guard lock(mMutex);
        if (mStopping)
        {
            // Submitted while the pool stops: it never runs.
            ticket->mState = cTicket::kCancelled;
            ticket->mJob = nullptr;
            return ticket;
        }
        if (!mControlThread.joinable())
            mControlThread = std::thread(&cThreadPool::controlLoop, this);
        mQueue.push_back(ticket);
    }
    mWork.notify_one();
    mControl.notify_one();
    return ticket;
}

void cThreadPool::stopAndJoin()
{
    std::deque<Ticket> pending;
    std::thread control;
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
        pending.swap(mQueue);
        control = std::move(mControlThread);
    }
    mWork.notify_all();
    mControl.notify_all();
    for (auto& ticket : pending)
        ticket->cancel();
    // The control thread adds no worker once it saw the stop; after joining it
    // the worker list is final.
    if (control.joinable())
        control.join();
    {
        std::lock_guard lock(mMutex);
        workers.swap(mWorkers);
    }
    for (auto& worker : workers)
        worker.join();
    std::lock_guard lock(mMutex);
    mIdle = 0;
    mStopping = false;
}

int cThreadPool::getWorkerCount() const
{
    std::lock_guard lock(mMutex);
    return static_cast<int>(mWorkers.size());
}

bool cThreadPool::isPoolThread()
{
    return tOnPoolThread;
}

void cThreadPool::controlLoop()
{
    platform::foundation::setCurrentThreadName("ThreadPoolControl");
    std::unique_lock lock(mMutex);
    for (;;)
    {
        mControl.wait(lock,
                      [this]
                      {
                          return mStopping || (static_cast<int>(mQueue.size()) > mIdle &&
                                               static_cast<int>(mWorkers.size()) < mWorkerLimit);
                      });
        if (mStopping)
            return;
        int const index = static_cast<int>(mWorkers.size());
        ++mIdle; // counted from now, so that one waiting job adds one worker
        try
        {
            mWorkers.emplace_back(&cThreadPool::workerLoop, this, index);
        }
        catch (std::system_error const& failure)
        {
            // The system refuses more threads: go on with the workers there are,
            // and without any, end the waiting jobs as cancelled.
            --mIdle;
            mWorkerLimit = index;
            platform::foundation::writeSystemLog(std::string("The thread pool cannot add a worker: ") +
                                                 failure.what());
            if (mWorkers.empty())
                for (auto& ticket : std::exchange(mQueue, {}))
                    ticket->cancel();
        }
    }
}

void cThreadPool::workerLoop(int index)
{
    tOnPoolThread = true;
    platform::foundation::setCurrentThreadName("ThreadPool" + std::to_string(index));
    std::unique_lock lock(mMutex);
    for (;;)
    {
        mWork.wait(lock, [this] { return mStopping || !mQueue.empty(); });
        if (mStopping)
            return;
        Ticket ticket = std::move(mQueue.front());
        mQueue.pop_front();
        --mIdle;
        lock.unlock();
        if (ticket->claim())
            ticket->execute();
        ticket.reset();
        lock.lock();
        ++mIdle;
        if (static_cast<int>(mQueue.size()) > mIdle)
            mControl.notify_one();
    }
}

} // namespace zopCore
