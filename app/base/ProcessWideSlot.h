#pragma once

#include <functional>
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
    // Replaces the object by what the function makes of it, under the lock, so
    // that two changes made at once both hold.
    void change(std::function<std::shared_ptr<T>(std::shared_ptr<T> const&)> const& next)
    {
        std::lock_guard lock(mMutex);
        mObject = next(mObject);
    }

private:
    mutable std::mutex mMutex;
    std::shared_ptr<T> mObject;
};

// The process's one slot for objects of type T. Never destroyed: objects released
// at the process's exit may still read or clear it.
template <typename T>
cProcessWideSlot<T>& processWideSlot()
{
    static auto* const instance = new cProcessWideSlot<T>();
    return *instance;
}

} // namespace Quoravex
