#include "ui/cUIApplication.h"

#include "core/cNativeApplicationBase.h"
#include "core/cThread.h"
#include "ui/cNativeApplicationProgress.h"
#include "ui/cNativeUIApplicationBase.h"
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

namespace
{
// The desktop application, when the run sequence made one.
std::shared_ptr<zopCore::cNativeApplicationBase> nativeUIApplication()
{
    auto native = zopCore::cNativeApplicationBase::instance();
    return dynamic_cast<cNativeUIApplicationBase*>(native.get()) ? native : nullptr;
}
} // namespace

void cUIApplication::checkForUpdates()
{
    if (auto const native = nativeUIApplication())
        dynamic_cast<cNativeUIApplicationBase&>(*native).checkForUpdates();
}

void cUIApplication::activate()
{
    if (auto const native = nativeUIApplication())
        dynamic_cast<cNativeUIApplicationBase&>(*native).activateApp();
}

std::shared_ptr<zopCore::cProgress> cUIApplication::getApplicationProgress() const
{
    return mApplicationProgress ? mApplicationProgress->getProgress() : nullptr;
}

bool cUIApplication::setApplicationProgress(std::shared_ptr<zopCore::cProgress> const& progress)
{
    if (!progress)
    {
        if (mApplicationProgress)
            mApplicationProgress->restoreIcon();
        mApplicationProgress.reset();
        return true;
    }
    if (mApplicationProgress)
        return false;
    mApplicationProgress = std::make_shared<cNativeApplicationProgress>(progress);
    mApplicationProgress->start();
    return true;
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
        window->closedWillChange.connect(this, [this](bool& closed) { mainWindowClosedChanging(closed); });
        window->closedChanged.connect(this, [this](bool closed) { mainWindowClosedChanged(closed); });
    }
    auto const old = std::exchange(mMainWindow, window);
    mainWindowChanged.fire(mMainWindow, old);
}

// A grant given for a close that another listener then refused is not kept:
// the next close asks again.
void cUIApplication::mainWindowClosedChanging(bool& closed)
{
    if (!closed)
        return;
    if (mCloseGrantPending && !mQuitting)
        mMayQuit = false;
    closed = canQuit();
    mCloseGrantPending = closed;
}

void cUIApplication::mainWindowClosedChanged(bool closed)
{
    if (!closed)
        return;
    mCloseGrantPending = false;
    quit();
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
    if (event.getType() == kApplicationLaunched)
        if (auto const native = nativeUIApplication())
            native->applicationDidFinishLaunching();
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
