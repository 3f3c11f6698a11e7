#include "core/cThreadBoundary.h"

#include "core/cApplication.h"
#include "core/cSystem.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"

#include <atomic>
#include <deque>
#include <exception>
#include <future>
#include <memory>

namespace zopCore
{

namespace
{
// A function a worker waits for: run once, by the main loop or by a waiting main
// thread, whichever comes first.
struct sWaitedCall
{
    std::function<void()> mFunction;
    std::atomic<bool> mTaken{false};
    std::promise<void> mDone;

    void runOnce()
    {
        if (mTaken.exchange(true))
            return;
        try
        {
            mFunction();
            mDone.set_value();
        }
        catch (...)
        {
            mDone.set_exception(std::current_exception());
        }
    }
};

std::mutex gWaitedMutex;
// How deep the main thread is in waitServingMainThread; changed under gWaitedMutex.
int gServingDepth = 0;

std::deque<std::shared_ptr<sWaitedCall>>& waitedCalls()
{
    // Never destroyed: workers may still hand over calls while statics go.
    static auto* const calls = new std::deque<std::shared_ptr<sWaitedCall>>();
    return *calls;
}

void forget(std::shared_ptr<sWaitedCall> const& call)
{
    std::lock_guard lock(gWaitedMutex);
    std::erase(waitedCalls(), call);
}

void runWaitedCalls()
{
    std::deque<std::shared_ptr<sWaitedCall>> calls;
    {
        std::lock_guard lock(gWaitedMutex);
        calls.swap(waitedCalls());
    }
    for (auto const& call : calls)
        call->runOnce();
}

void logNotRun()
{
    platform::foundation::writeSystemLog("cThreadBoundary: no application exists, the function does not run");
}

// Queues the call for a main thread that is waiting for workers; it runs every
// queued call before it stops serving. Answers false when the main thread is not
// serving.
bool queueForServingMainThread(std::shared_ptr<sWaitedCall> const& call)
{
    std::lock_guard lock(gWaitedMutex);
    if (gServingDepth == 0)
        return false;
    waitedCalls().push_back(call);
    return true;
}

// Marks the main thread as serving while it waits for workers. It leaves only
// when no handed-over call is left that nothing else would run (without an
// application, queued calls have no main loop to run them).
class cServingScope
{
public:
    // adopt: the depth was counted already (by a cMainThreadServing that ends).
    explicit cServingScope(bool adopt = false)
    {
        if (adopt)
            return;
        std::lock_guard lock(gWaitedMutex);
        ++gServingDepth;
    }
    ~cServingScope()
    {
        if (mServing)
        {
            std::lock_guard lock(gWaitedMutex);
            --gServingDepth;
        }
    }
    cServingScope(cServingScope const&) = delete;
    cServingScope& operator=(cServingScope const&) = delete;

    bool tryLeave()
    {
        std::lock_guard lock(gWaitedMutex);
        if (gServingDepth == 1 && !waitedCalls().empty() && !cApplication::existingApplication())
            return false;
        --gServingDepth;
        mServing = false;
        return true;
    }

private:
    bool mServing = true;
};
} // namespace

cMainThreadServing::cMainThreadServing() : mServing(cSystem::isMainThread())
{
    if (!mServing)
        return;
    std::lock_guard lock(gWaitedMutex);
    ++gServingDepth;
}

cMainThreadServing::~cMainThreadServing()
{
    if (!mServing)
        return;
    cServingScope leaving(true);
    while (!leaving.tryLeave())
        runWaitedCalls();
}

void cThreadBoundary::call(std::function<void()> function)
{
    if (cSystem::isMainThread())
        function();
    else if (cApplication::existingApplication())
        platform::foundation::MainLoop::main().post(std::move(function));
    else
    {
        auto call = std::make_shared<sWaitedCall>();
        call->mFunction = std::move(function);
        if (!queueForServingMainThread(call))
            logNotRun();
    }
}

void cThreadBoundary::callAndWait(std::function<void()> function)
{
    if (cSystem::isMainThread())
    {
        function();
        return;
    }
    auto call = std::make_shared<sWaitedCall>();
    call->mFunction = std::move(function);
    std::future<void> done = call->mDone.get_future();
    if (cApplication::existingApplication())
    {
        {
            std::lock_guard lock(gWaitedMutex);
            waitedCalls().push_back(call);
        }
        platform::foundation::MainLoop::main().post(
            [call]
            {
                forget(call);
                call->runOnce();
            });
    }
    else if (!queueForServingMainThread(call))
    {
        logNotRun();
        return;
    }
    done.get();
}

bool waitServingMainThread(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                           std::function<bool()> const& ready,
                           std::optional<std::chrono::steady_clock::time_point> deadline)
{
    if (!cSystem::isMainThread())
    {
        if (!deadline)
        {
            changed.wait(lock, ready);
            return true;
        }
        return changed.wait_until(lock, *deadline, ready);
    }
    constexpr auto kServeInterval = std::chrono::milliseconds(1);
    cServingScope serving;
    for (;;)
    {
        bool const isReady = ready();
        auto const now = std::chrono::steady_clock::now();
        bool const expired = deadline && now >= *deadline;
        if ((isReady || expired) && serving.tryLeave())
            return isReady;
        lock.unlock();
        runWaitedCalls();
        lock.lock();
        auto wakeAt = now + kServeInterval;
        if (deadline)
            wakeAt = std::min(wakeAt, *deadline);
        changed.wait_until(lock, wakeAt);
    }
}

} // namespace zopCore
