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

bool canPost()
{
    if (cApplication::existingApplication())
        return true;
    platform::foundation::writeSystemLog("cThreadBoundary: no application exists, the function does not run");
    return false;
}
} // namespace

void cThreadBoundary::call(std::function<void()> function)
{
    if (cSystem::isMainThread())
        function();
    else if (canPost())
        platform::foundation::MainLoop::main().post(std::move(function));
}

void cThreadBoundary::callAndWait(std::function<void()> function)
{
    if (cSystem::isMainThread())
        function();
    else if (canPost())
    {
        auto call = std::make_shared<sWaitedCall>();
        call->mFunction = std::move(function);
        std::future<void> done = call->mDone.get_future();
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
        done.get();
    }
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
    for (;;)
    {
        if (ready())
            return true;
        auto const now = std::chrono::steady_clock::now();
        if (deadline && now >= *deadline)
            return false;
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
