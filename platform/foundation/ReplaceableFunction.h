#pragma once

#include <functional>
#include <mutex>
#include <utility>

namespace platform::foundation
{

// A process-wide function that callers on any thread may replace (tests put
// their own in) while others call it: calls use a copy taken under the lock.
template <typename Signature>
class cReplaceableFunction
{
public:
    using Function = std::function<Signature>;

    // Returns the function it replaces.
    Function replace(Function function)
    {
        std::lock_guard lock(mMutex);
        std::swap(function, mFunction);
        return function;
    }

    Function current() const
    {
        std::lock_guard lock(mMutex);
        return mFunction;
    }

private:
    mutable std::mutex mMutex;
    Function mFunction;
};

} // namespace platform::foundation
