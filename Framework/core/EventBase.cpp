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

int callsOnThisThread(void const* receiver)
{
    int count = 0;
    for (sCallFrame const* frame = tInnermostCall; frame; frame = frame->mOuter)
        if (frame->mReceiver == receiver)
            ++count;
    return count;
}

void finishRemoval(std::atomic<bool>& removed, std::atomic<int>& calls, std::atomic<bool>& awaited,
                   void const* receiver)
{
    // Sequentially consistent on both sides: either a starting call sees the
    // mark and skips the receiver, or this side sees the call and waits for it;
    // an ending call that does not see the wait request ended before the count
    // is read here.
    removed.store(true);
    int const own = callsOnThisThread(receiver);
    if (calls.load() <= own)
        return;
    awaited.store(true);
    for (int running = calls.load(); running > own; running = calls.load())
        calls.wait(running);
}

} // namespace eventDetail

} // namespace zopCore
