/*
 * Exercises cThreadPool, which runs submitted jobs on a limited number of named workers and
 * returns a ticket for each. A ticket is how the submitter waits for its job, cancels it, and
 * reads its state or failure. The tests also stop and restart a pool, and let a job wait for
 * another when no worker is free.
 */
#include "core/cThreadPool.h"

#include "platform/foundation/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using zopCore::cThreadPool;

TEST(cThreadPool, RunsJobsOnABoundedSetOfNamedWorkers)
{
    cThreadPool pool(2);
    // Two workers may record their names at the same time, so each insert takes this lock.
    std::mutex mutex;
    std::set<std::string> names;
    std::vector<cThreadPool::Ticket> tickets;
    for (int i = 0; i < 20; ++i)
        tickets.push_back(pool.submit(
            [&]
            {
                std::lock_guard lock(mutex);
                names.insert(platform::foundation::currentThreadName());
            }));

    auto record = [&](std::string const& suffix)
    {
        std::lock_guard lock(mutex);
        names.insert(platform::foundation::currentThreadName() + suffix);
    };
    // The second argument names the worker's thread for the length of this job. The added mark
    // keeps this entry apart, so it can be checked and erased before the ordinary names are
    // compared.
    auto named = pool.submit([&] { record("!"); }, "Slices[3]");
    for (auto const& ticket : tickets)
        ticket->wait();
    named->wait();
    // Two is the limit, not a promise: fewer workers may have been enough for the jobs.
    EXPECT_LE(pool.getWorkerCount(), 2);
    EXPECT_TRUE(names.count("Slices[3]!"));
    names.erase("Slices[3]!");
    for (auto const& name : names)
        EXPECT_TRUE(name == "ThreadPool0" || name == "ThreadPool1") << name;
    // A worker takes its own name back after a named job.
    auto after = pool.submit([&] { record(""); });
    after->wait();
    EXPECT_EQ(names.count("Slices[3]"), 0u);
}

TEST(cThreadPool, AFailureStaysWithItsJob)
{
    cThreadPool pool(1);
    auto failing = pool.submit([] { throw std::string("Duplicate identifier not allowed"); });
    auto standard = pool.submit([] { throw std::runtime_error("disk full"); });
    auto fine = pool.submit([] {});
    // Waiting does not throw what a job threw; the failure is read from the ticket. The single
    // worker survives both failures and goes on to the third job.
    for (auto const* ticket : {&failing, &standard, &fine})
        (*ticket)->wait();
    ASSERT_TRUE(failing->getFailure());
    EXPECT_EQ(failing->getFailure()->getMessage(), "Duplicate identifier not allowed");
    EXPECT_EQ(standard->getFailure()->getMessage(), "disk full");
    EXPECT_FALSE(fine->getFailure());
    EXPECT_EQ(fine->getState(), cThreadPool::cTicket::kFinished);
}

TEST(cThreadPool, CancelledAndStoppedJobsNeverRun)
{
    // With one worker, the blocking job occupies the whole pool and the jobs after it have to
    // queue.
    cThreadPool pool(1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    auto blocking = pool.submit(
        [&]
        {
            started.set_value();
            released.wait();
        });
    // Makes sure the first job is running. Otherwise it might still be queued, and the refused
    // cancel below would succeed.
    started.get_future().wait();
    std::atomic<int> ran{0};
    auto cancelled = pool.submit([&] { ++ran; });
    auto stopped = pool.submit([&] { ++ran; });
    EXPECT_TRUE(cancelled->cancel());
    EXPECT_FALSE(blocking->cancel()); // already running
    // stopAndJoin keeps this thread busy until the running job ends, so another thread has to
    // release that job. It does so only after the queued job is cancelled; any earlier, and the
    // worker might pick that job up.
    std::thread releaser(
        [&]
        {
            while (stopped->getState() != cThreadPool::cTicket::kCancelled)
                std::this_thread::yield();
            release.set_value();
        });
    pool.stopAndJoin(); // cancels the waiting job, lets the running one end
    releaser.join();
    EXPECT_EQ(blocking->getState(), cThreadPool::cTicket::kFinished);
    EXPECT_EQ(cancelled->getState(), cThreadPool::cTicket::kCancelled);
    EXPECT_EQ(stopped->getState(), cThreadPool::cTicket::kCancelled);
    EXPECT_EQ(pool.getWorkerCount(), 0);
    // Neither the job cancelled by hand nor the one cancelled by the stop has run.
    EXPECT_EQ(ran.load(), 0);

    // The pool starts again with the next job.
    auto again = pool.submit([&] { ++ran; });
    again->wait();
    EXPECT_EQ(ran.load(), 1);
}

TEST(cThreadPool, AJobWaitingForAnotherOnAFullPoolRunsItItself)
{
    cThreadPool pool(1);
    std::string innerThread;
    auto outer = pool.submit(
        [&]
        {
            // The only worker is busy with the outer job, so nobody else could start this one.
            // Waiting on its ticket runs it on the waiting thread, which is why the recorded name
            // is that of the outer job's worker.
            auto inner = pool.submit([&] { innerThread = platform::foundation::currentThreadName(); });
            inner->wait();
        });
    outer->wait();
    EXPECT_FALSE(outer->getFailure());
    EXPECT_EQ(innerThread, "ThreadPool0");
}

TEST(cThreadPool, AtLeastOneWorkerIsRequired)
{
    EXPECT_THROW(cThreadPool(0), zopCore::cExceptionBase);
    EXPECT_GE(cThreadPool::shared().getMaxWorkers(), 8);
}
