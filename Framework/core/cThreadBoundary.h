#pragma once

#include <functional>

namespace zopCore
{

// Hands functions to the main thread.
//
// On the main thread a function runs at once, whether or not an application
// exists. From another thread it is posted to the main loop (posted functions
// run in the order posted) while an application exists; without one nothing
// runs and a line goes to the system log. callAndWait blocks until the main loop has run
// the function: calling it from a worker while the main thread waits for that
// worker deadlocks.
class cThreadBoundary
{
public:
    static void call(std::function<void()> function);
    static void callAndWait(std::function<void()> function);

    static void callInMainThread(std::function<void()> function) { call(std::move(function)); }
    static void callInMainThreadWait(std::function<void()> function) { callAndWait(std::move(function)); }
};

// Marks, for its lifetime, the main thread as blocked waiting for worker threads
// (a cThread's bounded wait, a cPartitionedRunnable's run). Debug builds log a
// callAndWait made from a worker meanwhile, since it may never return. Off the
// main thread it does nothing.
class cMainThreadWaitScope
{
public:
    cMainThreadWaitScope();
    ~cMainThreadWaitScope();
    cMainThreadWaitScope(cMainThreadWaitScope const&) = delete;
    cMainThreadWaitScope& operator=(cMainThreadWaitScope const&) = delete;

private:
    bool const mOnMainThread;
};

} // namespace zopCore
