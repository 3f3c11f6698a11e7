// Destroying a cThread whose work ends at that very moment, with a completion
// listener attached: the completion either runs whole before the destructor
// returns or not at all, and nothing of it touches the listener's state after.
// Run under ThreadSanitizer (the tsan test preset) to see races, not only crashes.

#include "core/FrameworkThreads.h"
#include "core/cConcreteRunnable.h"
#include "core/cThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace zopCore;

namespace
{
// What one listener saw; plain members on purpose, so that a write after the
// destructor returned is a data race the sanitizer reports.
struct sListenerState
{
    int mCalls = 0;
    ExitStatus mStatus = kExitStatusFailure;
};

// Starts a thread whose run ends as soon as it signals, then destroys the
// thread after the given number of spins past that signal (0: at once, before
// the run may have begun).
void destroyAsWorkEnds(int spins, sListenerState& seen)
{
    std::atomic<bool> ending{false};
    auto thread = std::make_unique<cThread>(std::make_shared<cConcreteRunnable>(
                                                [&ending](std::shared_ptr<cRunnable> const& self)
                                                {
                                                    self->setExitStatus(kExitStatusOK);
                                                    ending.store(true);
                                                }),
                                            false, cString("ending"));
    thread->getCompletionEvent().connect(&seen,
                                         [&seen](ExitStatus status, cExceptionBase const&)
                                         {
                                             ++seen.mCalls;
                                             seen.mStatus = status;
                                         });
    thread->start();
    if (spins > 0)
    {
        while (!ending.load())
            std::this_thread::yield();
        std::atomic<int> spun{0};
        while (spun.fetch_add(1, std::memory_order_relaxed) < spins)
        {
        }
    }
    thread.reset();
}
} // namespace

TEST(cThreadDestructionTest, ThreadDestroyedAsItsWorkEndsDeliversWholeOrNot)
{
    // The spins sweep the destruction across the end of the run: before it,
    // while the state changes, while the completion fires, after it.
    constexpr int kSpins[] = {0, 1, 10, 50, 200, 1000, 5000};
    int delivered = 0;
    for (int round = 0; round < 40; ++round)
    {
        for (int spins : kSpins)
        {
            sListenerState seen;
            destroyAsWorkEnds(spins, seen);
            ASSERT_LE(seen.mCalls, 1);
            if (seen.mCalls == 1)
            {
                EXPECT_EQ(seen.mStatus, kExitStatusOK);
                ++delivered;
            }
        }
    }
    // Workers that outlasted the bounded wait are joined here.
    joinFrameworkThreads();
    RecordProperty("delivered", delivered);
}
