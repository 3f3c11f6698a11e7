#include "core/cThreadCompletion.h"

#include "core/cApplication.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"

#include <mutex>

namespace zopCore
{

namespace
{
std::mutex gPresenterMutex;
ThreadCompletionErrorPresenter gPresenter;

void handleFailure(cExceptionBase const& failure)
{
    platform::foundation::writeSystemLog("A thread completion failed: " + failure.getMessage().toStdString());
    ThreadCompletionErrorPresenter presenter;
    {
        std::lock_guard lock(gPresenterMutex);
        presenter = gPresenter;
    }
    if (presenter)
        presenter(failure);
    platform::foundation::MainLoop::main().stop();
    if (auto application = cApplication::existingApplication())
        application->storeThreadException(failure);
}
} // namespace

void deliverThreadCompletion(std::function<void()> fire)
{
    platform::foundation::MainLoop::main().post(
        [fire = std::move(fire)]
        {
            try
            {
                fire();
            }
            catch (...)
            {
                handleFailure(currentExceptionAsBase());
            }
        });
}

void setThreadCompletionErrorPresenter(ThreadCompletionErrorPresenter presenter)
{
    std::lock_guard lock(gPresenterMutex);
    gPresenter = std::move(presenter);
}

} // namespace zopCore
