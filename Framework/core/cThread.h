#pragma once

#include "core/EventBase.h"
#include "core/ExitStatus.h"
#include "core/cExceptionBase.h"
#include "core/cRunnable.h"
#include "core/cString.h"

#include <memory>
#include <thread>

namespace zopCore
{

// A named thread that runs a shared runnable and reports its completion.
//
// The completion event fires once after the runnable returned: with the
// runnable's exit status and an exception with an empty message after a normal
// end; with status 2 and the exception after a cExceptionBase; with status 2 and
// an exception carrying the text of a standard exception (or of a thrown
// std::string); with status 2 and "Unknown failure" after anything else. It fires
// on the worker thread, or on the main thread (through the main loop) when the
// thread was made with notifyInMainThread.
//
// Destroying the object while the run has started and not ended marks the thread
// as stopping, requests a stop and waits at most kStopWaitTicks for the run to
// end; a run that ends while stopping fires no completion, and a run that had not
// begun does not run at all. The worker owns the runnable and the state it
// shares with this object, so a run that outlasts the wait goes on safely after
// the object is gone; its thread is handed to joinFrameworkThreads, which joins
// it at shutdown. A completion queued for the main thread is dropped once the
// object is gone. Waits on the main thread serve callAndWait calls of workers.
class cThread
{
public:
    using CompletionEvent = EventBase<ExitStatus, cExceptionBase const&>;

    enum State
    {
        kNotStarted = 0,
        kStarted = 1,
        kRunning = 2,
        kStopRequested = 3,
        kFinished = 4,
    };

    // The unit of the bounded wait: microseconds of the steady clock.
    static constexpr long kStopWaitTicks = 5000;

    // Throws cExceptionBase "Runnable must not be null." for a null runnable.
    cThread(std::shared_ptr<cRunnable> runnable, bool notifyInMainThread, cString name);
    virtual ~cThread();

    // Runs the runnable on a new thread carrying the name; nothing when already started.
    virtual void start();

    // Sets the runnable's stop flag (firing its stop event).
    void requestStop();

    // True from start until the run has ended.
    bool isRunning() const;
    State getState() const;

    // Waits until the thread no longer runs or the given number of ticks
    // (microseconds of the steady clock; -1: no limit) has passed. Answers
    // whether the thread no longer runs.
    bool wait(long ticks) const;

    cString const& getName() const;
    std::shared_ptr<cRunnable> const& getRunnable() const;
    CompletionEvent& getCompletionEvent();

private:
    struct sShared;
    static void work(std::shared_ptr<sShared> shared);

    std::shared_ptr<sShared> mShared;
    std::thread mThread;
};

} // namespace zopCore
