#pragma once

#include "core/EventBase.h"
#include "core/ExitStatus.h"
#include "core/cApplication.h"
#include "io/cURI.h"
#include "ui/cApplicationEvent.h"

#include <memory>
#include <vector>

namespace zopCore
{
class cProgress;
class cThread;
} // namespace zopCore

namespace zopUI
{

class cNativeApplicationProgress;
class cWindow;

// The user-interface side of the application: the main window and whether the
// application may quit when it closes, and the application events of the
// system, held back while an initialization thread runs.
class cUIApplication : public virtual zopCore::cApplication
{
public:
    cUIApplication() = default;
    ~cUIApplication() override;

    // Listeners answer whether the application may quit: 2 refuses, 1 refuses
    // while the quit is cancellable, anything else allows.
    zopCore::EventBase<int&> quitRequested;
    zopCore::EventBase<> willQuit;
    zopCore::EventBase<std::shared_ptr<cWindow> const&, std::shared_ptr<cWindow> const&> mainWindowChanged;

    // The application singleton as a UI application; std::bad_cast otherwise.
    static cUIApplication& getInstance();

    virtual zopCore::ExitStatus getExitStatus() const { return mExitStatus; }
    virtual void applicationEvent(cApplicationEvent const& event) {}
    // The copyright notice the desktop's about panel shows; empty for none.
    virtual zopCore::cString getAboutNotice() const { return {}; }

    std::shared_ptr<cWindow> getMainWindow() const { return mMainWindow; }
    // With quitOnClose, closing the window asks canQuit and quits.
    void setMainWindow(std::shared_ptr<cWindow> const& window, bool quitOnClose = false);
    // An approval is final; a refusal is asked again next time.
    bool canQuit();
    bool quit();
    void setQuitCancellable(bool cancellable) { mQuitCancellable = cancellable; }
    bool isQuitCancellable() const { return mQuitCancellable; }
    void setExitStatus(zopCore::ExitStatus status) { mExitStatus = status; }
    void postApplicationEvent(cApplicationEvent const& event);
    // While a thread is set, application events wait; its completion posts the
    // launched event behind them and clears it.
    void setInitializationThread(std::shared_ptr<zopCore::cThread> thread);
    std::shared_ptr<zopCore::cThread> getInitializationThread() const { return mInitializationThread; }

    // Whether an error that ends the run loop is shown in an option pane first.
    bool isErrorDialogsEnabled() const { return mErrorDialogs; }
    void setErrorDialogsEnabled(bool enabled) { mErrorDialogs = enabled; }
    // The update settings the desktop application applies once launched.
    bool isSoftwareUpdateEnabled() const { return mSoftwareUpdate; }
    void setSoftwareUpdateEnabled(bool enabled) { mSoftwareUpdate = enabled; }
    zopIO::cURI getUpdateFeed() const { return mUpdateFeed; }
    void setUpdateFeed(zopIO::cURI const& feed) { mUpdateFeed = feed; }
    bool isAutomaticUpdateChecks() const { return mAutomaticUpdateChecks; }
    void setAutomaticUpdateChecks(bool enabled) { mAutomaticUpdateChecks = enabled; }
    // An interactive update check by the desktop application.
    void checkForUpdates();

    // The progress shown on the application's icon; empty when none.
    std::shared_ptr<zopCore::cProgress> getApplicationProgress() const;
    // Shows the progress on the icon; false while another one is shown. An
    // empty progress puts the plain icon back.
    bool setApplicationProgress(std::shared_ptr<zopCore::cProgress> const& progress);
    // Brings the application to the front.
    static void activate();

private:
    void disconnectMainWindow();
    void mainWindowClosedChanging(bool& closed);
    void mainWindowClosedChanged(bool closed);

    bool mMayQuit = false;
    bool mQuitting = false;
    zopCore::ExitStatus mExitStatus = zopCore::kExitStatusOK;
    bool mQuitCancellable = true;
    std::shared_ptr<zopCore::cThread> mInitializationThread;
    std::vector<cApplicationEvent> mQueuedEvents;
    std::shared_ptr<cWindow> mMainWindow;
    std::shared_ptr<cNativeApplicationProgress> mApplicationProgress;
    // The main window's close was granted and has not happened yet.
    bool mCloseGrantPending = false;
    bool mErrorDialogs = true;
    bool mSoftwareUpdate = true;
    zopIO::cURI mUpdateFeed;
    bool mAutomaticUpdateChecks = false;
};

} // namespace zopUI
