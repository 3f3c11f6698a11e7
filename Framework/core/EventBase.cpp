#include "core/EventBase.h"

#include "core/cExceptionBase.h"

namespace zopCore
{

void throwNoFreeListenerIdentifier()
{
    throw cExceptionBase("No free listener identifier");
}

namespace eventDetail
{

sCallFrame*& currentCallFrame()
{
    thread_local sCallFrame* innermost = nullptr;
    return innermost;
}

int callsOnThisThread(void const* receiver)
{
    int count = 0;
    for (sCallFrame const* frame = currentCallFrame(); frame; frame = frame->mOuter)
        if (frame->mReceiver == receiver)
            ++count;
    return count;
}

void finishRemoval(std::atomic<bool>& removed, std::atomic<int>& calls, void const* receiver)
{
    // Sequentially consistent on both sides: either a starting call sees the
    // mark and skips the receiver, or this side sees the call and waits for it.
    removed.store(true);
    int const own = callsOnThisThread(receiver);
    for (int running = calls.load(); running > own; running = calls.load())
        calls.wait(running);
}

} // namespace eventDetail

} // namespace zopCore
