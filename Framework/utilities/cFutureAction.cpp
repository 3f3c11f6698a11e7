/*
 * Hands functions with their delay to the main loop and returns the id the loop gives, the one
 * cancel passes back to it.
 */
#include "utilities/cFutureAction.h"

#include "platform/foundation/MainLoop.h"

#include <chrono>

namespace zopUtilities
{

cFutureAction::Id cFutureAction::schedule(unsigned delayMilliseconds, std::function<void()> function)
{
    return platform::foundation::MainLoop::main().postAfter(std::chrono::milliseconds(delayMilliseconds),
                                                            std::move(function));
}

// Swaps the arguments for the overload above, so both orders post the same way.
cFutureAction::Id cFutureAction::schedule(std::function<void()> function, unsigned delayMilliseconds)
{
    return schedule(delayMilliseconds, std::move(function));
}

bool cFutureAction::cancel(Id id)
{
    return platform::foundation::MainLoop::main().cancel(id);
}

} // namespace zopUtilities
