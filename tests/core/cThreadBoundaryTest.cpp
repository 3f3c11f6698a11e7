/*
 * Exercises the handover of functions from worker threads to the main thread, and the delivery of
 * thread completions there. The thread running the tests plays the main thread, so handed-over
 * functions run only while it turns MainLoop or sits in a wait that serves them. A test that calls
 * run() therefore needs a function or listener that stops the loop. The fixture supplies an
 * application; two tests do without one and check what is still run then.
 */
#include "core/cThreadBoundary.h"
#include "core/cApplication.h"
#include "core/cConcreteRunnable.h"
#include "core/cSystem.h"
#include "core/cThread.h"
#include "core/cThreadCompletion.h"
#include "core/cThreadPool.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace zopCore;
using platform::foundation::MainLoop;

namespace
{
class MainThreadTest : public ::testing::Test
{
protected:
    MainThreadTest()
    {
        cApplication::setFactory([] { return std::make_shared<cApplication>(); });
        application = cApplication::getApplication();
    }
    ~MainThreadTest() override
    {
        // Empties the queue while the application still exists, so that no function left by one
        // test runs in the next.
        MainLoop::main().runUntilIdle();
        // The presenter may refer to a local variable of the finished test, so it must not outlive
        // that test.
        setThreadCompletionErrorPresenter(nullptr);
        // The tests without the fixture assert that no application exists, so it has to be gone
        // after each test here.
        cApplication::destroyApplication();
        cApplication::setFactory(nullptr);
    }

    std::shared_ptr<cApplication> application;
};

// Only builds the thread. The caller connects its completion listener first and then calls
// start(), so that a quick run cannot end unheard.
std::shared_ptr<cThread> startThread(std::function<void()> work, bool notifyInMainThread)
{
    auto runnable = std::make_shared<cConcreteRunnable>(
        [work](auto const& self)
        {
            work();
            // Reached only when the work returns normally; an exception skips it.
            self->setExitStatus(kExitStatusOK);
        });
    return std::make_shared<cThread>(runnable, notifyInMainThread, cString("worker"));
}
} // namespace

TEST_F(MainThreadTest, PostedFunctionsRunOnTheMainThreadInPerThreadOrder)
{
    constexpr int kThreads = 3;
    constexpr int kPerThread = 40;
    // These results need no lock, because only the posted functions write them and those run one
    // after another on the main thread.
    std::vector<std::vector<int>> seen(kThreads);
    bool allOnMain = true;
    int finished = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kPerThread; ++i)
                    cThreadBoundary::call(
                        [&, t, i]
                        {
                            allOnMain = allOnMain && cSystem::isMainThread();
                            seen[t].push_back(i);
                        });
                // Posted after this thread's 40 values. Since the order within a thread is kept,
                // the third of these functions runs only when all 120 values have arrived, and can
                // stop the loop.
                cThreadBoundary::callInMainThread(
                    [&]
                    {
                        if (++finished == kThreads)
                            MainLoop::main().stop();
                    });
            });
    MainLoop::main().run();
    for (auto& thread : threads)
        thread.join();
    EXPECT_TRUE(allOnMain);
    for (auto const& values : seen)
    {
        // Ends the test on a wrong size, before the loop below would index past the end.
        ASSERT_EQ(values.size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(values[i], i);
    }
}

TEST_F(MainThreadTest, CallAndWaitReturnsAfterTheFunctionRan)
{
    int value = 0;
    cThreadBoundary::callAndWait([&] { value = 1; }); // inline on the main thread
    EXPECT_EQ(value, 1);

    std::thread worker(
        [&]
        {
            // The worker sleeps until the main loop has run the function, so it may read the value
            // right after without a lock.
            cThreadBoundary::callInMainThreadWait([&] { value = 2; });
            EXPECT_EQ(value, 2);
            cThreadBoundary::call([] { MainLoop::main().stop(); });
        });
    // The loop must run before the join: a plain join serves no posted function, and the worker
    // would wait for its own forever.
    MainLoop::main().run();
    worker.join();
}

TEST(cThreadBoundaryTest, WithoutApplicationOnlyTheMainThreadRunsFunctions)
{
    ASSERT_FALSE(cApplication::existingApplication());
    bool ran = false;
    cThreadBoundary::callAndWait([&] { ran = true; });
    EXPECT_TRUE(ran);

    bool ranFromWorker = false;
    std::thread(
        [&]
        {
            // The main thread is stuck in a plain join and serves nothing. Both calls must return
            // without running their function; if the second one waited, the join would never end.
            cThreadBoundary::call([&] { ranFromWorker = true; });
            cThreadBoundary::callAndWait([&] { ranFromWorker = true; });
        })
        .join();
    // Zero shows that the functions were dropped, not left in the queue for a later run.
    EXPECT_EQ(MainLoop::main().runUntilIdle(), 0u);
    EXPECT_FALSE(ranFromWorker);
}

// Without an application a main thread that waits for a worker still runs what
// the worker hands over, and runs it before the wait returns.
TEST(cThreadBoundaryTest, WithoutApplicationAWaitingMainThreadServesTheWorker)
{
    ASSERT_FALSE(cApplication::existingApplication());
    std::mutex mutex;
    std::condition_variable changed;
    // The mutex guards this flag and the next one. The two results after them are written by the
    // functions that run on the main thread.
    bool serving = false;
    bool done = false;
    bool waitedOnMain = false;
    bool postedOnMain = false;
    std::thread worker(
        [&]
        {
            // Hands over only once the main thread is waiting (else nothing runs them).
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return serving; });
            }
            // Called without holding the mutex, which the waiting main thread needs to test its
            // condition.
            cThreadBoundary::callAndWait([&] { waitedOnMain = cSystem::isMainThread(); });
            cThreadBoundary::call([&] { postedOnMain = cSystem::isMainThread(); });
            {
                // Set after the post above, so the main thread can see the end of the work only
                // with that function already queued, and must run it before leaving.
                std::lock_guard lock(mutex);
                done = true;
            }
            changed.notify_all();
        });
    {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(waitServingMainThread(lock, changed,
                                          [&]
                                          {
                                              // The first test of the condition proves that the
                                              // main thread is inside the wait. Only then is the
                                              // worker let go, so its calls cannot come too early
                                              // and be dropped.
                                              if (!serving)
                                              {
                                                  serving = true;
                                                  changed.notify_all();
                                              }
                                              return done;
                                          }));
    }
    worker.join();
    EXPECT_TRUE(waitedOnMain);
    EXPECT_TRUE(postedOnMain);
}

TEST_F(MainThreadTest, CompletionIsDeliveredOnTheMainThread)
{
    auto thread = startThread([] {}, true);
    bool onMain = false;
    ExitStatus status = kExitStatusNone;
    thread->getCompletionEvent().connect(this,
                                         [&](ExitStatus s, cExceptionBase const&)
                                         {
                                             onMain = cSystem::isMainThread();
                                             status = s;
                                             // The delivery itself stops the loop, so run()
                                             // returns only once the listener has been called.
                                             MainLoop::main().stop();
                                         });
    thread->start();
    MainLoop::main().run();
    EXPECT_TRUE(onMain);
    EXPECT_EQ(status, kExitStatusOK);
}

TEST_F(MainThreadTest, ThrowingCompletionListenerStopsTheLoopAndIsStoredFirst)
{
    std::vector<std::string> presented;
    setThreadCompletionErrorPresenter([&](cExceptionBase const& e)
                                      { presented.push_back(e.getMessage().toStdString()); });
    int run = 0;
    for (char const* message : {"first failure", "second failure", "third failure"})
    {
        auto thread = startThread([] {}, true);
        // Failures other than the framework's own are converted, never let through.
        thread->getCompletionEvent().connect(this,
                                             [message, run](ExitStatus, cExceptionBase const&)
                                             {
                                                 // The round number was copied when the listener was
                                                 // connected. Round 0 throws the framework's
                                                 // exception, round 1 a standard one and round 2 a
                                                 // bare string, and the message must survive in all
                                                 // three.
                                                 if (run == 1)
                                                     throw std::runtime_error(message);
                                                 if (run == 2)
                                                     throw std::string(message);
                                                 throw cExceptionBase(cString(message));
                                             });
        thread->start();
        MainLoop::main().run(); // only the failing listener ends this run
        EXPECT_TRUE(thread->wait(-1));
        ++run;
    }
    EXPECT_EQ(run, 3);
    // Every failure is presented, but the application keeps only the earliest: after three rounds
    // it still holds the first message.
    EXPECT_EQ(presented, (std::vector<std::string>{"first failure", "second failure", "third failure"}));
    ASSERT_TRUE(application->threadException());
    EXPECT_EQ(application->threadException()->getMessage(), "first failure");
}

TEST_F(MainThreadTest, QueuedCompletionOfADestroyedThreadIsDropped)
{
    auto thread = startThread([] {}, true);
    bool fired = false;
    thread->getCompletionEvent().connect(this, [&](ExitStatus, cExceptionBase const&) { fired = true; });
    thread->start();
    EXPECT_TRUE(thread->wait(-1));
    // Destroys the thread after its work has ended but before the loop runs. The completion still
    // queued must then not reach the listener when the loop is emptied.
    thread.reset();
    MainLoop::main().runUntilIdle();
    EXPECT_FALSE(fired);
}

// The main thread waits for a worker that calls back into it: the wait serves
// the call, so neither blocks the other.
TEST_F(MainThreadTest, CallAndWaitFromAWorkerTheMainThreadWaitsForCompletes)
{
    bool ranOnMain = false;
    auto thread = startThread(
        [&] { cThreadBoundary::callAndWait([&] { ranOnMain = cSystem::isMainThread(); }); }, false);
    thread->start();
    // A wait that merely blocked would hang here: the worker needs the main thread to run its
    // function, and the main thread needs the worker to end.
    EXPECT_TRUE(thread->wait(-1));
    EXPECT_TRUE(ranOnMain);

    // The same through a partitioned run's wait on the pool.
    std::atomic<int> calls{0};
    zopCore::cThreadPool::Ticket ticket = zopCore::cThreadPool::shared().submit(
        [&] { cThreadBoundary::callAndWait([&] { calls += cSystem::isMainThread() ? 1 : 100; }); });
    ticket->wait();
    // A run on the main thread adds 1 and a run elsewhere adds 100, so exactly 1 means one run in
    // the right place.
    EXPECT_EQ(calls.load(), 1);
}

TEST_F(MainThreadTest, CallAndWaitRethrowsWhatTheFunctionThrew)
{
    std::string caught;
    std::atomic<bool> done{false};
    std::thread worker(
        [&]
        {
            try
            {
                // The function throws on the main thread, but the exception surfaces here in the
                // worker and leaves the loop below undisturbed.
                cThreadBoundary::callAndWait([] { throw std::runtime_error("refused"); });
            }
            catch (std::runtime_error const& e)
            {
                caught = e.what();
            }
            // Set on the normal path as well, so a missing exception shows up as a failed
            // comparison and not as an endless loop.
            done = true;
        });
    // Nothing posts a stop in this test, so the loop is turned in short steps and the flag is
    // looked at between them.
    while (!done)
        MainLoop::main().runOnce(platform::foundation::kDefaultMode, std::chrono::milliseconds(10));
    worker.join();
    EXPECT_EQ(caught, "refused");
}
