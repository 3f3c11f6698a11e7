#pragma once

#include "core/cMutexBase.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace zopCore
{

// A recursive lock that knows its owner thread. requestAccess waits until the
// caller owns it (re-entry by the owner only counts up); releaseAccess counts
// down and the last release frees it. A release from a thread that does not own
// the lock is ignored (and logged in debug builds). Several objects may share one
// lock through a shared pointer.
class cMutex : public cMutexBase
{
public:
    void requestAccess() override;
    void releaseAccess() override;

private:
    std::mutex mMutex;
    std::condition_variable mReleased;
    std::thread::id mOwner;
    unsigned mCount = 0;
};

} // namespace zopCore
