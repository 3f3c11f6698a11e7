/*
 * Hands changes to the start-up about window to the main thread and waits there for the result, so
 * a worker can drive start-up while the window is created once, on the first show, and then
 * reused.
 */
#include "app/shell/cStartupSplash.h"

#include "core/cThreadBoundary.h"
#include "ui/cApplicationAboutWindow.h"
#include "ui/cThreadedProgress.h"

namespace Quoravex
{

cStartupSplash::cStartupSplash() : mProgress(std::make_shared<zopUI::cThreadedProgress>()) {}

cStartupSplash::~cStartupSplash() = default;

void cStartupSplash::show()
{
    zopCore::cThreadBoundary::callAndWait(
        [this]
        {
            if (!mWindow)
            {
                mWindow = zopUI::cAboutWindow::create<zopUI::cApplicationAboutWindow>();
                mWindow->setHidesWhenInactive(false);
                mWindow->setProgress(mProgress);
            }
            mWindow->show();
            mVisible = true;
        });
}

void cStartupSplash::hide()
{
    zopCore::cThreadBoundary::callAndWait(
        [this]
        {
            if (mWindow)
                mWindow->hide();
            mVisible = false;
        });
}

void cStartupSplash::setProgress(std::shared_ptr<zopCore::cProgress> const& progress)
{
    // The relay exists from construction, so progress may be set before the first show: the window
    // made later is given this same relay.
    zopCore::cThreadBoundary::callAndWait([this, progress] { mProgress->setThreadProgress(progress); });
}

void cStartupSplash::paintImmediately()
{
    // Handed over after the progress changes the worker made before: they are
    // applied by the time the window paints.
    zopCore::cThreadBoundary::callAndWait(
        [this]
        {
            // Before the first show and after a hide there is nothing on screen to paint.
            if (mWindow && mVisible)
                mWindow->paintImmediately(false);
        });
}

} // namespace Quoravex
