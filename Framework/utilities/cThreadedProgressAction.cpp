/*
 * Runs work on a worker thread and brings its outcome back to the main thread through the thread's
 * completion event. Worker and completion share a heap-allocated result: the work writes it, and
 * the completion reads it once the work has ended. start() adds a presenter and a process-wide
 * flag that admits one action at a time; runInBackground() uses neither, so its jobs may overlap
 * each other and a running action.
 */
#include "utilities/cThreadedProgressAction.h"

#include "core/cConcreteRunnable.h"
#include "core/cExceptionBase.h"
#include "core/cThread.h"
#include "utilities/cConcreteProgress.h"
#include "utilities/cProgressPresenter.h"

#include <atomic>

namespace zopUtilities
{

namespace
{
std::atomic<bool> gRunning{false};

// Turns an exception into status 2 with its message, so that a throwing action still reaches its
// completion with a result.
cThreadedProgressAction::Status runAction(cThreadedProgressAction::Action const& action,
                                          std::shared_ptr<zopCore::cProgress> const& progress)
{
    try
    {
        return action(progress);
    }
    catch (...)
    {
        return {2, boost::any(), zopCore::currentExceptionAsBase().getMessage()};
    }
}

// Runs the work on a thread that reports on the main thread; the thread object
// lives until its completion has been handled there.
void runOnWorker(std::function<void()> work, std::function<void()> completion)
{
    auto runnable = std::make_shared<zopCore::cConcreteRunnable>(
        [work = std::move(work)](std::shared_ptr<zopCore::cRunnable> const& self)
        {
            work();
            self->setExitStatus(zopCore::kExitStatusOK);
        });
    // The thread's event stores the handler, the handler owns the holder and the holder owns the
    // thread: this ring keeps the thread object alive after this function returns.
    auto holder = std::make_shared<std::shared_ptr<zopCore::cThread>>(
        std::make_shared<zopCore::cThread>(runnable, true, zopCore::cString("cThreadedProgressAction")));
    zopCore::cThread& thread = **holder;
    thread.getCompletionEvent().connect(
        holder.get(),
        [holder, completion](zopCore::ExitStatus, zopCore::cExceptionBase const&)
        {
            // Moving the thread out breaks the ring, and the local keeps the thread alive until
            // completion() has returned.
            std::shared_ptr<zopCore::cThread> finished = std::move(*holder);
            completion();
        });
    thread.start();
}
} // namespace

void cThreadedProgressAction::run(Action action, zopCore::cString const& title, void const* parentWindow,
                                  Completion completion)
{
    start(true, std::move(action), title, parentWindow, nullptr, std::move(completion));
}

void cThreadedProgressAction::start(bool modal, Action action, zopCore::cString const& message,
                                    void const* parentWindow, void const* overlayController,
                                    Completion completion)
{
    // The exchange sets the flag and reads its old value in one step, so only one of two
    // simultaneous callers gets through. The throw stands outside the try block because a refused
    // call must not clear the flag of the action that is running.
    if (gRunning.exchange(true))
        throw zopCore::cExceptionBase(zopCore::cString("Threaded Progress Action already running"));
    try
    {
        auto progress = std::make_shared<cConcreteProgress>(message, 1);
        auto presenter = cProgressPresenter::get();
        presenter->show({progress, message, modal, parentWindow, overlayController});
        auto status = std::make_shared<Status>(2, boost::any(), zopCore::cString());
        runOnWorker([action = std::move(action), progress, status] { *status = runAction(action, progress); },
                    [presenter, status, completion = std::move(completion)]
                    {
                        presenter->hide();
                        // Cleared before the completion is called, so the completion may itself
                        // start the next action.
                        gRunning = false;
                        if (completion)
                            completion(*status);
                    });
    }
    catch (...)
    {
        gRunning = false; // an action that never started must not block the next one
        throw;
    }
}

void cThreadedProgressAction::runInBackground(BackgroundWork work, BackgroundCompletion completion)
{
    auto progress = std::make_shared<cConcreteProgress>();
    auto result = std::make_shared<BackgroundResult>(BackgroundResult{2, nullptr, zopCore::cString()});
    runOnWorker(
        [work = std::move(work), progress, result]
        {
            try
            {
                *result = work(progress);
            }
            catch (...)
            {
                // The assignment did not take place, so mStatus keeps its initial 2 and mError
                // stays null.
                result->mMessage = zopCore::currentExceptionAsBase().getMessage();
            }
        },
        [result, completion = std::move(completion)]
        {
            if (completion)
                completion(*result);
        });
}

} // namespace zopUtilities
