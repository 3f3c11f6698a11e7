#pragma once

#include "core/cExceptionBase.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zopCore
{

// The engine's shared job system: a bounded set of worker threads
// ("ThreadPool0", "ThreadPool1", ...) fed from one queue, and a control thread
// ("ThreadPoolControl") that adds a worker whenever jobs wait and no worker is
// idle, up to the bound. Threads start with the first job.
//
// A job that throws ends as failed: its ticket keeps the failure (converted as
// currentExceptionAsBase does) and nothing escapes the worker. A job given a run
// name carries it as its thread's name while it runs (so partition workers show
// their own names); the worker's own name comes back afterwards.
//
// Lifetimes: stopAndJoin cancels the jobs that have not started, lets running
// ones end and joins every thread; the next submit starts threads again. A job
// must not use anything that may go away before its ticket's wait returned.
class cThreadPool
{
public:
    using Job = std::function<void()>;

    // One submitted job, shared by the pool and the submitter.
    class cTicket
    {
    public:
        enum State
        {
            kPending,
            kRunning,
            kFinished,
            kCancelled,
        };

        // Answers whether the job had not started; it then never runs.
        bool cancel();
        // Until the job finished or was cancelled. A pool worker waiting for a job
        // that has not started runs it itself, so nested waits cannot starve the
        // pool; the main thread serves callAndWait calls of workers meanwhile.
        void wait();
        State getState() const;
        // What the job threw, once it finished.
        std::optional<cExceptionBase> getFailure() const;

    private:
        friend class cThreadPool;
        bool claim();
        void execute();

        Job mJob;
        std::string mRunName;
        mutable std::mutex mMutex;
        std::condition_variable mChanged;
        State mState = kPending;
        std::optional<cExceptionBase> mFailure;
    };
    using Ticket = std::shared_ptr<cTicket>;

    // Throws cExceptionBase when maxWorkers is below 1.
    explicit cThreadPool(int maxWorkers);
    ~cThreadPool();
    cThreadPool(cThreadPool const&) = delete;
    cThreadPool& operator=(cThreadPool const&) = delete;

    // The process's pool, bounded by the larger of the processor count and 8. It
    // is never destroyed; joinFrameworkThreads stops it at shutdown.
    static cThreadPool& shared();

    Ticket submit(Job job, std::string runName = {});
    void stopAndJoin();

    int getMaxWorkers() const { return mMaxWorkers; }
    int getWorkerCount() const;
    // True on the worker threads of any pool.
    static bool isPoolThread();

private:
    void controlLoop();
    void workerLoop(int index);

    int const mMaxWorkers;
    mutable std::mutex mMutex;
    std::condition_variable mWork;
    std::condition_variable mControl;
    std::deque<Ticket> mQueue;
    std::vector<std::thread> mWorkers;
    std::thread mControlThread;
    int mWorkerLimit; // below the bound once the system refused a thread
    int mIdle = 0;
    bool mStopping = false;
};

} // namespace zopCore
