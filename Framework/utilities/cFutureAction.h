#pragma once

#include <cstdint>
#include <functional>

namespace zopUtilities
{

// Functions run once on the main thread after a delay in milliseconds. A delay
// of 0 runs the function at a later turn of the main loop, after the event being
// handled has finished. Any thread may schedule; the id cancels a pending action.
class cFutureAction
{
public:
    using Id = uint64_t;

    static Id schedule(unsigned delayMilliseconds, std::function<void()> function);
    static Id schedule(std::function<void()> function, unsigned delayMilliseconds = 0);
    // Answers whether the action was still pending.
    static bool cancel(Id id);
};

} // namespace zopUtilities
