/*
 * Drives a MainLoop through posted tasks, timers, nested runs, modes and calls from other threads.
 * The fixture makes the test's own thread the owner of the loop and gives it a manual clock, so
 * timers come due when a test advances the clock and then pumps the loop. Tasks mostly append to a
 * shared log, whose order is then compared. Tests that call run() need some task to call stop(),
 * or they would hang.
 */
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace platform::foundation;
using namespace std::chrono_literals;

namespace
{
class MainLoopTest : public ::testing::Test
{
protected:
    // The clock is in place before a test body posts its first timer, so due times are counted
    // from manual time.
    MainLoopTest() { loop.setClock(clock); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    MainLoop loop{currentThreadId()};
    std::vector<std::string> log;
};
} // namespace

TEST_F(MainLoopTest, PostedTasksRunInOrderOnlyWhenPumped)
{
    loop.post([&] { log.push_back("a"); });
    loop.post([&] { log.push_back("b"); });
    EXPECT_TRUE(log.empty());
    // The result is the number of tasks that ran.
    EXPECT_EQ(loop.runUntilIdle(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    // With an empty queue and a zero timeout, runOnce returns false at once instead of waiting.
    EXPECT_FALSE(loop.runOnce(kDefaultMode, 0ms));
}

TEST_F(MainLoopTest, DelayZeroRunsAfterTheCurrentEventAndQueuedTasks)
{
    loop.post(
        [&]
        {
            // A zero delay does not mean immediately: the task waits behind "second", which is
            // already in the queue when this line runs.
            loop.postAfter(0ms, [&] { log.push_back("delayed"); });
            log.push_back("first");
        });
    loop.post([&] { log.push_back("second"); });
    // runOnce takes a single task, so "second" is still queued after it.
    EXPECT_TRUE(loop.runOnce(kDefaultMode, 0ms));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    loop.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "delayed"}));
}

TEST_F(MainLoopTest, TimersFollowTheInjectedClock)
{
    int once = 0;
    int repeated = 0;
    loop.postAfter(100ms, [&] { ++once; });
    auto repeating = loop.postRepeating(30ms, [&] { ++repeated; });
    auto cancelled = loop.postAfter(50ms, [&] { log.push_back("cancelled"); });
    // The timers are due at 30, 50 and 100 ms; the earliest one counts.
    EXPECT_EQ(loop.nextTimerDue(), loop.now() + 30ms);
    EXPECT_TRUE(loop.cancel(cancelled));
    // A second cancel finds no such timer any more and says so by returning false.
    EXPECT_FALSE(loop.cancel(cancelled));

    loop.runUntilIdle();
    EXPECT_EQ(repeated, 0);
    // Four steps of 30 ms reach 120 ms. The repeating timer fires at 30, 60, 90 and 120, and the
    // single one, due at 100, fires in the last step.
    for (int tick = 0; tick < 4; ++tick)
    {
        clock->advance(30ms);
        loop.runUntilIdle();
    }
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 4);
    loop.cancel(repeating);
    // Were the repeating timer still alive, this second would make it fire again.
    clock->advance(1s);
    loop.runUntilIdle();
    EXPECT_EQ(repeated, 4);
    EXPECT_EQ(once, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(MainLoopTest, TimerCancelledAfterComingDueDoesNotRun)
{
    // Declared ahead of both timers because the first task captures it by reference and reads the
    // id only when it runs.
    MainLoop::TimerId second = 0;
    loop.postAfter(10ms, [&] { loop.cancel(second); });
    second = loop.postAfter(10ms, [&] { log.push_back("second"); });
    // Both timers come due in the same step, so the first task cancels one that is already due but
    // has not run.
    clock->advance(10ms);
    loop.runUntilIdle();
    EXPECT_TRUE(log.empty());
}

// A worker cancelling a timer whose task runs may destroy what the task uses as
// soon as cancel returned.
TEST_F(MainLoopTest, CancelFromAnotherThreadWaitsForTheRunningTask)
{
    auto owner = std::make_unique<std::atomic<int>>(0);
    std::latch started(1);
    std::atomic<bool> cancelledWhileRunning{true};
    // The task gets the raw pointer by value, so it does not read the unique_ptr that the other
    // thread resets.
    MainLoop::TimerId const timer = loop.postRepeating(10ms,
                                                       [&, counter = owner.get()]
                                                       {
                                                           started.count_down();
                                                           // Keeps the task running long enough for the other
                                                           // thread to enter cancel meanwhile.
                                                           std::this_thread::sleep_for(20ms);
                                                           counter->store(1);
                                                       });
    std::thread canceller(
        [&]
        {
            started.wait();
            loop.cancel(timer);
            // Reading 0 would mean that cancel returned before the task stored its 1.
            cancelledWhileRunning = owner->load() == 0;
            owner.reset();
        });
    clock->advance(10ms);
    loop.runUntilIdle();
    canceller.join();
    EXPECT_FALSE(cancelledWhileRunning.load());
    // The cancelled timer was not armed again after its last run.
    EXPECT_EQ(loop.nextTimerDue(), std::nullopt);
}

TEST_F(MainLoopTest, NestedRunsStopInnermostFirst)
{
    loop.post(
        [&]
        {
            log.push_back("outer task");
            loop.post(
                [&]
                {
                    log.push_back("inner task");
                    loop.stop();
                });
            // The inner run takes "inner task" from the same queue, and the stop() in it ends this
            // run only. The outer run is still active, hence the isRunning() check below.
            loop.run(kModalMode);
            log.push_back("inner run ended");
            EXPECT_TRUE(loop.isRunning());
            loop.post([&] { loop.stop(); });
        });
    loop.run();
    EXPECT_FALSE(loop.isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"outer task", "inner task", "inner run ended"}));
}

TEST_F(MainLoopTest, ModeRestrictedEntriesWaitForTheirMode)
{
    loop.post([&] { log.push_back("tracking"); }, kEventTrackingMode);
    loop.post([&] { log.push_back("common"); });
    // The tracking task was posted first but is passed over, and stays queued until its mode is
    // run.
    loop.runUntilIdle(kDefaultMode);
    EXPECT_EQ(log, (std::vector<std::string>{"common"}));
    loop.runUntilIdle(kEventTrackingMode);
    EXPECT_EQ(log, (std::vector<std::string>{"common", "tracking"}));
}

TEST_F(MainLoopTest, FailingTaskDoesNotEndTheRun)
{
    // One standard exception, one other class type and one plain int: each must be caught by the
    // loop for the stop() task to be reached.
    loop.post([] { throw std::runtime_error("boom"); });
    loop.post([] { throw std::string("text"); });
    loop.post([] { throw 42; });
    loop.post([&] { loop.stop(); });
    loop.run();
    SUCCEED();
}

TEST_F(MainLoopTest, PostsFromThreadsKeepPerThreadOrderAndWakeTheLoop)
{
    constexpr int kThreads = 3;
    constexpr int kPerThread = 50;
    std::atomic<int> wakeUps{0};
    // The hook may be called on the posting threads, so the counter is atomic. The vectors and the
    // finished count need no lock, as only tasks on the loop's thread touch them before the join.
    loop.setWakeUpHook([&] { ++wakeUps; });
    std::vector<std::vector<int>> seen(kThreads);
    int finished = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kPerThread; ++i)
                    loop.post([&, t, i] { seen[t].push_back(i); });
                // Posted after the thread's own values, so once the third of these runs, every
                // value has been delivered.
                loop.post(
                    [&]
                    {
                        if (++finished == kThreads)
                            loop.stop();
                    });
            });
    loop.run();
    for (auto& thread : threads)
        thread.join();
    for (auto const& values : seen)
    {
        // Fatal on purpose: a shorter vector would be read past its end below.
        ASSERT_EQ(values.size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(values[i], i);
    }
    // At least one wake-up for each post: 3 * (50 + 1) = 153.
    EXPECT_GE(wakeUps.load(), kThreads * (kPerThread + 1));
}

TEST_F(MainLoopTest, PostAndWaitRunsOnTheOwnerAndRethrows)
{
    pid_t ranOn = 0;
    // Nobody is pumping the loop here, so on the owner's thread the task must run directly;
    // queueing it and waiting would block for good.
    loop.postAndWait([&] { ranOn = currentThreadId(); });
    EXPECT_EQ(ranOn, currentThreadId());

    std::thread worker(
        [&]
        {
            int value = 0;
            // The captured local may be read right after, because the call returns only once the
            // task has run.
            loop.postAndWait([&] { value = 7; });
            EXPECT_EQ(value, 7);
            EXPECT_THROW(loop.postAndWait([] { throw std::runtime_error("x"); }), std::runtime_error);
            loop.post([&] { loop.stop(); });
        });
    loop.run();
    worker.join();
}
