/*
 * Shows and hides the window through its native peer, which is found by a cast on each call, so a
 * component that is no about window peer is skipped and show still brings the window to the front.
 */
#include "ui/cAboutWindow.h"

#include "core/cSystem.h"
#include "core/cThreadBoundary.h"
#include "ui/cNativeComponentFactory.h"

namespace zopUI
{

namespace
{
// Runs the function on the main thread and returns once it ran.
void onMainThread(std::function<void()> const& function)
{
    // Called directly when already on the main thread, so that thread does not wait for itself.
    // The wait also keeps the captured this and the function reference valid while the lambda
    // runs.
    if (zopCore::cSystem::isMainThread())
        function();
    else
        zopCore::cThreadBoundary::callInMainThreadWait(function);
}
} // namespace

cAboutWindow::cAboutWindow()
{
    setPlacement(kPlacementCentered);
    setResizable(false);
}

std::shared_ptr<cNativeComponent> cAboutWindow::createNativeComponent()
{
    return cNativeComponentFactory::get().createAboutWindow(*this);
}

cAboutWindowPeer* cAboutWindow::aboutPeer() const
{
    return dynamic_cast<cAboutWindowPeer*>(getNativeComponent().get());
}

void cAboutWindow::show()
{
    onMainThread(
        [this]
        {
            if (auto* peer = aboutPeer())
                peer->showAboutWindow();
            toFront();
        });
}

void cAboutWindow::hide()
{
    onMainThread(
        [this]
        {
            if (auto* peer = aboutPeer())
                peer->hideAboutWindow();
        });
}

} // namespace zopUI
