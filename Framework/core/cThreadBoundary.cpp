#include "core/cThreadBoundary.h"

#include "core/cApplication.h"
#include "core/cSystem.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"

#include <atomic>

namespace zopCore
{

namespace
{
std::atomic<int> gMainThreadWaits{0};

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
#ifndef NDEBUG
        if (gMainThreadWaits > 0)
            platform::foundation::writeSystemLog(
                "cThreadBoundary: callAndWait while the main thread waits for workers; this may deadlock");
#endif
        platform::foundation::MainLoop::main().postAndWait(std::move(function));
    }
}

cMainThreadWaitScope::cMainThreadWaitScope() : mOnMainThread(cSystem::isMainThread())
{
    if (mOnMainThread)
        ++gMainThreadWaits;
}

cMainThreadWaitScope::~cMainThreadWaitScope()
{
    if (mOnMainThread)
        --gMainThreadWaits;
}

} // namespace zopCore
