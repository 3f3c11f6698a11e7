#pragma once

#include "app/shell/cSplashWindow.h"

#include <atomic>
#include <memory>

namespace zopUI
{
class cApplicationAboutWindow;
class cThreadedProgress;
} // namespace zopUI

namespace Quoravex
{

// The splash window of the desktop start-up: the about window with the start-up
// progress. Start-up drives it from the worker thread "cInitializer", while a
// window belongs to the main thread: every call is handed to the main thread,
// and the progress reaches the window through a relay that applies each change
// there. The window itself is made on the first show, once the toolkit runs.
class cStartupSplash : public cSplashWindow
{
public:
    cStartupSplash();
    ~cStartupSplash() override;

    void show() override;
    void hide() override;
    bool isVisible() const override { return mVisible; }
    void setProgress(std::shared_ptr<zopCore::cProgress> const& progress) override;
    void paintImmediately() override;

    // The window; empty before the first show.
    std::shared_ptr<zopUI::cApplicationAboutWindow> getWindow() const { return mWindow; }

private:
    std::shared_ptr<zopUI::cApplicationAboutWindow> mWindow;
    std::shared_ptr<zopUI::cThreadedProgress> mProgress;
    std::atomic<bool> mVisible{false};
};

} // namespace Quoravex
