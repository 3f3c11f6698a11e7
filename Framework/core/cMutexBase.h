#pragma once

namespace zopCore
{

// A lock reached through requestAccess/releaseAccess or, for std::lock_guard and
// friends, lock/unlock.
class cMutexBase
{
public:
    virtual ~cMutexBase() = default;

    virtual void requestAccess() = 0;
    virtual void releaseAccess() = 0;

    void lock() { requestAccess(); }
    void unlock() { releaseAccess(); }
};

} // namespace zopCore
