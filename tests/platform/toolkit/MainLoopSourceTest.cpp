/*
 * Checks a MainLoop that is served by GLib's main context through a MainLoopSource, so that its
 * tasks and timers take turns with GLib callbacks on one thread. Some tests turn the context by
 * hand, the others call the loop's own run. Where order matters, both kinds of work write to one
 * log.
 */
#include "platform/toolkit/MainLoopSource.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Thread.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace platform::foundation;
using namespace std::chrono_literals;

namespace
{
class MainLoopSourceTest : public ::testing::Test
{
protected:
    // Adds a GLib callback at the default priority, as GTK's event sources are.
    void addGLibCallback(std::string name)
    {
        // GLib passes on just a void pointer, so the test and the name travel in a heap pair. The
        // destroy callback frees it when GLib drops the source.
        auto* entry = new std::pair<MainLoopSourceTest*, std::string>(this, std::move(name));
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](void* data)
            {
                auto* e = static_cast<std::pair<MainLoopSourceTest*, std::string>*>(data);
                e->first->log.push_back(e->second);
                return G_SOURCE_REMOVE;
            },
            entry,
            [](void* data) { delete static_cast<std::pair<MainLoopSourceTest*, std::string>*>(data); });
    }

    void iterateUntil(std::function<bool()> const& done)
    {
        auto const limit = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < limit)
            g_main_context_iteration(nullptr, TRUE);
    }

    MainLoop loop{currentThreadId()};
    // Built from the loop, so it is declared after it and destroyed before it.
    platform::toolkit::MainLoopSource source{loop};
    std::vector<std::string> log;
};
} // namespace

TEST_F(MainLoopSourceTest, TasksAndGLibCallbacksInterleaveOneTaskPerDispatch)
{
    loop.post([&] { log.push_back("task 1"); });
    addGLibCallback("glib");
    loop.post([&] { log.push_back("task 2"); });
    iterateUntil([&] { return log.size() == 3; });
    // If one dispatch ran every waiting task, "task 2" would come before "glib".
    EXPECT_EQ(log, (std::vector<std::string>{"task 1", "glib", "task 2"}));
}

TEST_F(MainLoopSourceTest, TimerWakesTheBlockedContextWhenDue)
{
    auto const start = std::chrono::steady_clock::now();
    // Zero means not fired yet; a timer that has fired leaves at least 40 ms here.
    std::chrono::steady_clock::duration firedAfter{};
    loop.postAfter(40ms, [&] { firedAfter = std::chrono::steady_clock::now() - start; });
    iterateUntil([&] { return firedAfter.count() != 0; });
    EXPECT_GE(firedAfter, 40ms);
    EXPECT_LT(firedAfter, 2s);
}

TEST_F(MainLoopSourceTest, PostFromAnotherThreadWakesTheContextAndWaitReturns)
{
    bool ran = false;
    std::thread worker(
        [&]
        {
            // Comes back only after the task has run on the loop's thread, so the stop posted next
            // cannot overtake it.
            loop.postAndWait([&] { ran = true; });
            loop.post([&] { loop.stop(); });
        });
    loop.run();
    worker.join();
    EXPECT_TRUE(ran);
}

TEST_F(MainLoopSourceTest, NestedModalRunKeepsGLibAndModalTasksGoing)
{
    loop.post(
        [&]
        {
            log.push_back("outer");
            // Posted first but for the default mode alone, so it has to wait until the modal run
            // is over.
            loop.post([&] { log.push_back("default only"); }, kDefaultMode);
            loop.post([&] { log.push_back("modal"); });
            addGLibCallback("glib in modal");
            // Bound to the modal mode, this stop ends the inner run only; the outer one goes on.
            loop.postAfter(
                20ms, [&] { loop.stop(); }, kModalMode);
            loop.run(kModalMode);
            log.push_back("modal ended");
            // Queued behind "default only", so the outer run ends with the log complete.
            loop.post([&] { loop.stop(); });
        });
    loop.run();
    EXPECT_EQ(log,
              (std::vector<std::string>{"outer", "modal", "glib in modal", "modal ended", "default only"}));
}

TEST_F(MainLoopSourceTest, ExceptionInATaskIsContainedAndTheLoopGoesOn)
{
    // The second task can stop the loop only if this exception is caught before it leaves the
    // dispatch.
    loop.post([] { throw std::runtime_error("task failure"); });
    loop.post([&] { loop.stop(); });
    loop.run();
    EXPECT_FALSE(loop.isRunning());
}
