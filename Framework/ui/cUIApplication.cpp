#include "ui/cUIApplication.h"

#include "core/cThread.h"
#include "ui/cWindow.h"

#include <typeinfo>

namespace zopUI
{

cUIApplication::~cUIApplication()
{
    disconnectMainWindow();
    if (mInitializationThread)
        mInitializationThread->getCompletionEvent().disconnect(this);
}

cUIApplication& cUIApplication::getInstance()
{
    auto const application = zopCore::cApplication::getApplication();
    auto* const ui = dynamic_cast<cUIApplication*>(application.get());
    if (!ui)
        throw std::bad_cast();
    return *ui;
}

void cUIApplication::disconnectMainWindow()
{
    if (!mMainWindow)
        return;
    mMainWindow->closedWillChange.disconnect(this);
    mMainWindow->closedChanged.disconnect(this);
}

void cUIApplication::setMainWindow(std::shared_ptr<cWindow> const& window, bool quitOnClose)
{
    disconnectMainWindow();
    if (window && quitOnClose)
    {
        window->closedWillChange.connect(this,
                                         [this](bool& closed)
                                         {
                                             if (closed)
                                                 closed = canQuit();
                                         });
        window->closedChanged.connect(this,
                                      [this](bool closed)
                                      {
                                          if (closed)
                                              quit();
                                      });
    }
    auto const old = std::exchange(mMainWindow, window);
    mainWindowChanged.fire(mMainWindow, old);
}

bool cUIApplication::canQuit()
{
    if (mMayQuit)
        return true;
    int answer = 0;
    quitRequested.fire(answer);
    mMayQuit = !(answer == 2 || (answer == 1 && mQuitCancellable));
    return mMayQuit;
}

bool cUIApplication::quit()
{
    if (mQuitting || !canQuit())
        return false;
    mQuitting = true;
    willQuit.fire();
    return true;
}

void cUIApplication::postApplicationEvent(cApplicationEvent const& event)
{
    if (mInitializationThread)
    {
        mQueuedEvents.push_back(event);
        return;
    }
    applicationEvent(event);
}

void cUIApplication::setInitializationThread(std::shared_ptr<zopCore::cThread> thread)
{
    if (thread == mInitializationThread)
        return;
    if (mInitializationThread)
        mInitializationThread->getCompletionEvent().disconnect(this);
    mInitializationThread = std::move(thread);
    if (!mInitializationThread)
    {
        auto const queued = std::exchange(mQueuedEvents, {});
        for (auto const& event : queued)
            postApplicationEvent(event);
        return;
    }
    mInitializationThread->getCompletionEvent().connect(
        this,
        [this](zopCore::ExitStatus, zopCore::cExceptionBase const&)
        {
            postApplicationEvent(cApplicationEvent(kApplicationLaunched));
            setInitializationThread(nullptr);
        });
}

} // namespace zopUI
