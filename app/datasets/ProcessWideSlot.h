#pragma once

#include <memory>
#include <mutex>

namespace Quoravex
{

// One process-wide object of a kind, replaceable at any time; readers get a
// shared pointer that stays valid while they use it.
template <typename T>
class cProcessWideSlot
{
public:
    std::shared_ptr<T> get() const
    {
        std::lock_guard lock(mMutex);
        return mObject;
    }
    void set(std::shared_ptr<T> object)
    {
        std::lock_guard lock(mMutex);
        mObject = std::move(object);
    }

private:
    mutable std::mutex mMutex;
    std::shared_ptr<T> mObject;
};

} // namespace Quoravex
