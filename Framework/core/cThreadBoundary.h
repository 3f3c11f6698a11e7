#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace zopCore
{

// Hands functions to the main thread.
//
// On the main thread a function runs at once, whether or not an application
// exists. From another thread it is posted to the main loop (posted functions
// run in the order posted) while an application exists; without one it runs
// only if the main thread is waiting in waitServingMainThread (it then runs
// before that wait returns), else nothing runs and a line goes to the system
// log. callAndWait blocks until the function
// ran on the main thread and rethrows what it threw. It cannot deadlock against
// a main thread that waits for the calling worker: the framework's waits on the
// main thread (waitServingMainThread: threads, partitioned runs, pool jobs) run
// such functions while they wait.
class cThreadBoundary
{
public:
    static void call(std::function<void()> function);
    static void callAndWait(std::function<void()> function);

    static void callInMainThread(std::function<void()> function) { call(std::move(function)); }
    static void callInMainThreadWait(std::function<void()> function) { callAndWait(std::move(function)); }
};

// Keeps the main thread counted as waiting for workers across several waits
// (waitServingMainThread calls one after the other), so that a hand-over made
// between two of them is still run; at its end it runs what is left. Does
// nothing off the main thread.
class cMainThreadServing
{
public:
    cMainThreadServing();
    ~cMainThreadServing();
    cMainThreadServing(cMainThreadServing const&) = delete;
    cMainThreadServing& operator=(cMainThreadServing const&) = delete;

private:
    bool mServing;
};

// Waits on the condition (with its lock held) until ready() answers true or the
// deadline passed; answers ready(). On the main thread the wait runs, every
// millisecond or so, the functions that workers hand over with callAndWait.
bool waitServingMainThread(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                           std::function<bool()> const& ready,
                           std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);

} // namespace zopCore
