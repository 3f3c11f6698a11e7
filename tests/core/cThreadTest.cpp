/*
 * Runs cThread and cPartitionedRunnable on real threads and checks the exit status, message,
 * thread names and order of hooks that come out. Test and worker meet through promises and
 * latches, so the results do not hang on scheduling luck. Listeners are connected before start(),
 * since a short run could otherwise complete unheard. Two tests let the cThread go before its
 * worker has ended; they finish with joinFrameworkThreads(), as no cThread is left to wait on. The
 * partition tests call run() directly and read the recorded events once it has returned.
 */
#include "core/cThread.h"
#include "core/FrameworkThreads.h"
#include "core/cConcreteRunnable.h"
#include "core/cPartitionedRunnable.h"
#include "platform/foundation/Thread.h"

#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <mutex>
#include <set>
#include <stdexcept>

using namespace zopCore;

namespace
{
struct sCompletion
{
    ExitStatus mStatus;
    std::string mMessage;
};

// Runs the work on a cThread that reports on the worker and returns what the
// completion carried.
sCompletion runToCompletion(cConcreteRunnable::Work work)
{
    // The listener refers to this local, which is sound because get() below blocks until the
    // listener has fulfilled it.
    std::promise<sCompletion> completed;
    cThread thread(std::make_shared<cConcreteRunnable>(std::move(work)), false, cString("worker"));
    thread.getCompletionEvent().connect(&completed,
                                        [&](ExitStatus status, cExceptionBase const& e) {
                                            completed.set_value({status, e.getMessage().toStdString()});
                                        });
    thread.start();
    // The completion arrives while the worker is still inside its run, so the state is compared
    // only after wait(-1) has returned.
    sCompletion result = completed.get_future().get();
    EXPECT_TRUE(thread.wait(-1));
    EXPECT_EQ(thread.getState(), cThread::kFinished);
    return result;
}
} // namespace

TEST(cThreadTest, CompletionStatusTable)
{
    struct sCase
    {
        char const* mName;
        cConcreteRunnable::Work mWork;
        ExitStatus mStatus;
        std::string mMessage;
    };
    // Whatever the work throws ends as kExitStatusFailure; only the message differs. It comes from
    // the framework exception, from what(), from a thrown string itself, or is a fixed text for a
    // type that carries none, such as the int 3. Work that returns without setting a status
    // reports kExitStatusNone, not OK.
    sCase const cases[] = {
        {"normal", [](auto const& r) { r->setExitStatus(kExitStatusOK); }, kExitStatusOK, ""},
        {"status untouched", [](auto const&) {}, kExitStatusNone, ""},
        {"framework exception", [](auto const&) { throw cExceptionBase(cString("bad data")); },
         kExitStatusFailure, "bad data"},
        {"standard exception", [](auto const&) { throw std::runtime_error("disk full"); }, kExitStatusFailure,
         "disk full"},
        {"string", [](auto const&) { throw std::string("Duplicate identifier not allowed"); },
         kExitStatusFailure, "Duplicate identifier not allowed"},
        {"unknown", [](auto const&) { throw 3; }, kExitStatusFailure, "Unknown failure"},
    };
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.mName);
        sCompletion result = runToCompletion(c.mWork);
        EXPECT_EQ(result.mStatus, c.mStatus);
        EXPECT_EQ(result.mMessage, c.mMessage);
    }
}

TEST(cThreadTest, NullRunnableIsRefused)
{
    try
    {
        // The refusal has to come from the constructor; reaching FAIL() means that a thread
        // without work could be built.
        cThread thread(nullptr, false, cString("x"));
        FAIL();
    }
    catch (cExceptionBase const& e)
    {
        EXPECT_EQ(e.getMessage(), "Runnable must not be null.");
    }
}

TEST(cThreadTest, RunsUnderItsNameAndStopsOnRequest)
{
    // Holds the test back until the work is really running, so that isRunning() and the short wait
    // below are not asked too early.
    std::latch running(1);
    std::string name;
    auto runnable = std::make_shared<cConcreteRunnable>(
        [&](auto const& self)
        {
            name = platform::foundation::currentThreadName();
            running.count_down();
            std::promise<void> stopped;
            self->getStopEvent().connect(&stopped,
                                         [&](bool stop)
                                         {
                                             if (stop)
                                                 stopped.set_value();
                                         });
            // Connecting first and asking the flag second leaves no gap: a stop requested before
            // the connect shows in the flag, a later one reaches the listener. In the other order
            // a stop between the two steps would be missed and the wait would never end.
            if (!self->isStopRequested())
                stopped.get_future().wait();
            // The promise is a local of this lambda, so the listener that refers to it must be
            // gone before the lambda returns.
            self->getStopEvent().disconnect(&stopped);
            self->setExitStatus(kExitStatusCancel);
        });
    cThread thread(runnable, false, cString("SharedStateManagerThread"));
    EXPECT_EQ(thread.getState(), cThread::kNotStarted);
    EXPECT_FALSE(thread.isRunning());
    thread.start();
    running.wait();
    EXPECT_TRUE(thread.isRunning());
    // Nothing has asked for a stop yet, so the work is still blocked and the wait can only time
    // out.
    EXPECT_FALSE(thread.wait(1000)); // 1 ms: still running
    thread.requestStop();
    EXPECT_TRUE(thread.wait(-1));
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(name, "SharedStateManagerThread");
    // The test kept its own pointer to the runnable, which is why the status can be read after the
    // run. It is the value the work set itself after noticing the stop.
    EXPECT_EQ(runnable->getExitStatus(), kExitStatusCancel);
}

TEST(cThreadTest, DestroyedWhileRunnableIgnoresStop)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> destroyed;
    std::latch running(1);
    // Read only after the worker has been joined.
    bool completionFired = false;

    // Runs until it is released, whatever is requested of it. Its destructor fulfils a promise,
    // which lets the test see that the last owner has let go.
    struct sStubborn : cRunnable
    {
        std::latch& mRunning;
        std::shared_future<void> mRelease;
        std::promise<void>& mDestroyed;
        sStubborn(std::latch& running, std::shared_future<void> release, std::promise<void>& destroyed)
            : mRunning(running), mRelease(std::move(release)), mDestroyed(destroyed)
        {
        }
        ~sStubborn() override { mDestroyed.set_value(); }
        void run() override
        {
            mRunning.count_down();
            mRelease.wait(); // ignores the stop request until released
            setExitStatus(kExitStatusOK);
        }
    };
    {
        // The test keeps no pointer to the runnable, so its lifetime depends on the cThread and
        // the worker alone.
        auto thread = std::make_unique<cThread>(std::make_shared<sStubborn>(running, released, destroyed),
                                                false, cString("stubborn"));
        thread->getCompletionEvent().connect(&completionFired, [&](ExitStatus, cExceptionBase const&)
                                             { completionFired = true; });
        thread->start();
        running.wait();
        thread.reset(); // waits its bounded time, then lets the run go on alone
    }
    // Releasing comes after reset() on purpose: an earlier release could let the run end within
    // the bounded wait, and the abandoned run would go untested.
    release.set_value();
    // Shutdown joins the worker: nothing of it is left afterwards.
    zopCore::joinFrameworkThreads();
    auto gone = destroyed.get_future();
    // A wait of zero seconds only asks; the runnable must already be destroyed when the join
    // returns.
    EXPECT_EQ(gone.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    // The run did end normally, but after its cThread was gone, so the listener must not have been
    // called.
    EXPECT_FALSE(completionFired);
}

TEST(cThreadTest, CompletionListenerOnTheWorkerMayDestroyItsThread)
{
    auto destroyed = std::make_shared<std::promise<void>>();
    // The inner pointer is the only owner of the cThread; the outer one gives the listener
    // something to reset. The reference taken below dangles once the listener has run, so the test
    // must not use it after start().
    auto owner = std::make_shared<std::shared_ptr<cThread>>(std::make_shared<cThread>(
        std::make_shared<cConcreteRunnable>([](auto const&) {}), false, cString("self")));
    cThread& thread = **owner;
    thread.getCompletionEvent().connect(owner.get(),
                                        [owner, destroyed](ExitStatus, cExceptionBase const&)
                                        {
                                            owner->reset(); // the last owner lets go on the worker
                                            destroyed->set_value();
                                        });
    thread.start();
    destroyed->get_future().wait();
    zopCore::joinFrameworkThreads(); // the worker that destroyed its own object
}

namespace
{
// Writes down each hook that run() calls. Partitions run at the same time, so mMutex guards both
// containers. The thread names form a set: two partitions on one worker would show up as a missing
// name.
class cRecordingPartitions : public cPartitionedRunnable
{
public:
    using cPartitionedRunnable::cPartitionedRunnable;

    std::mutex mMutex;
    std::vector<std::string> mEvents;
    std::set<std::string> mThreadNames;
    // Matches no partition index, so by default none fails.
    int mFailingPartition = -1;
    // When set, its count must equal the number of partitions, or arrive_and_wait() blocks for
    // good.
    std::latch* mAllStarted = nullptr;

protected:
    void prepare() override { record("prepare"); }
    void finish() override { record("finish"); }
    void runPartition(int index) override
    {
        {
            // The inner block frees the mutex before the rendezvous. Held across it, the first
            // partition would keep the others from arriving.
            std::lock_guard lock(mMutex);
            mThreadNames.insert(
                platform::foundation::isMainThread() ? "main" : platform::foundation::currentThreadName());
        }
        if (mAllStarted)
            mAllStarted->arrive_and_wait(); // every partition runs at the same time
        // Throws before recording, so a failed partition leaves no event.
        if (index == mFailingPartition)
            throw std::runtime_error("partition failed");
        record("partition " + std::to_string(index));
    }

private:
    void record(std::string event)
    {
        std::lock_guard lock(mMutex);
        mEvents.push_back(std::move(event));
    }
};
} // namespace

TEST(cPartitionedRunnableTest, ZeroPartitionsAreRefused)
{
    try
    {
        cRecordingPartitions runnable(0, cString("none"));
        FAIL();
    }
    catch (cExceptionBase const& e)
    {
        EXPECT_EQ(e.getMessage(), "cPartitionedRunnable must be constructed with at least 1 thread.");
    }
}

TEST(cPartitionedRunnableTest, OnePartitionRunsOnTheCaller)
{
    cRecordingPartitions runnable(1, cString("single"));
    runnable.run();
    EXPECT_EQ(runnable.mEvents, (std::vector<std::string>{"prepare", "partition 0", "finish"}));
    // A single partition needs no worker and runs on the calling thread, which also makes the
    // order of events exact.
    EXPECT_EQ(runnable.mThreadNames, (std::set<std::string>{"main"}));
}

TEST(cPartitionedRunnableTest, FourPartitionsRunOnNamedWorkers)
{
    std::latch allStarted(4);
    cRecordingPartitions runnable(4, cString("name"));
    runnable.setName(cString("renamed")); // the workers keep their names
    runnable.mAllStarted = &allStarted;
    // A stop request left over from earlier must not carry into a new run; run() clears it.
    runnable.setStopRequested(true);
    runnable.run();
    EXPECT_FALSE(runnable.isStopRequested());
    EXPECT_EQ(runnable.getName(), "renamed");
    EXPECT_EQ(runnable.mThreadNames, (std::set<std::string>{"name[0]", "name[1]", "name[2]", "name[3]"}));
    // Partitions may finish in any order, so only the ends and the total are fixed: prepare, four
    // partitions and finish make 6.
    EXPECT_EQ(runnable.mEvents.front(), "prepare");
    EXPECT_EQ(runnable.mEvents.back(), "finish");
    EXPECT_EQ(runnable.mEvents.size(), 6u);
}

TEST(cPartitionedRunnableTest, ErrorIsRethrownAfterAllPartitionsReturned)
{
    std::latch allStarted(4);
    cRecordingPartitions runnable(4, cString("name"));
    // With the rendezvous all four partitions have started before number 2 throws, so the error
    // cannot keep another from running.
    runnable.mAllStarted = &allStarted;
    runnable.mFailingPartition = 2;
    try
    {
        runnable.run();
        FAIL();
    }
    catch (cExceptionBase const& e)
    {
        EXPECT_EQ(e.getMessage(), "partition failed");
    }
    // The three other partitions had all returned; finish did not run.
    EXPECT_EQ(runnable.mEvents.size(), 4u);
    EXPECT_EQ(std::count(runnable.mEvents.begin(), runnable.mEvents.end(), "finish"), 0);

    // The runnable stays usable.
    std::latch again(4);
    // A latch cannot be counted up again, so the second run needs a new one.
    runnable.mAllStarted = &again;
    runnable.mFailingPartition = -1;
    runnable.run();
    EXPECT_EQ(runnable.mEvents.back(), "finish");
}
