/*
 * Builds a recursive lock from an owner and a count; the inner mutex guards these two and is not
 * held between calls.
 */
#include "core/cMutex.h"

#include "platform/foundation/SystemLog.h"

namespace zopCore
{

void cMutex::requestAccess()
{
    auto const self = std::this_thread::get_id();
    std::unique_lock lock(mMutex);
    if (mCount > 0 && mOwner == self)
    {
        ++mCount;
        return;
    }
    // The predicate covers spurious wake-ups and a newcomer taking the lock first.
    mReleased.wait(lock, [this] { return mCount == 0; });
    mOwner = self;
    mCount = 1;
}

void cMutex::releaseAccess()
{
    {
        std::lock_guard lock(mMutex);
        if (mCount == 0 || mOwner != std::this_thread::get_id())
        {
#ifndef NDEBUG
            platform::foundation::writeSystemLog(
                "cMutex: release by a thread that does not own the lock ignored");
#endif
            return;
        }
        if (--mCount > 0)
            return;
        mOwner = std::thread::id();
    }
    // Notifies after unlocking, so the woken thread need not wait for the inner mutex.
    mReleased.notify_one();
}

} // namespace zopCore
