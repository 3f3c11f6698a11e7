/*
 * Draws a frame and fills it in proportion to a progress, whose fraction is read afresh on each
 * draw. The listener moves along when the progress is replaced.
 */
#include "ui/overlay/cOverlayControlProgressBar.h"

#include "core/cProgress.h"
#include "ui/overlay/cOverlayControlRenderer.h"

namespace zopUI
{

// The listener holds a bare `this`, and the shared progress may outlive the bar.
cOverlayControlProgressBar::~cOverlayControlProgressBar()
{
    if (mProgress)
        mProgress->getProgressEvent().disconnect(this);
}

void cOverlayControlProgressBar::setProgress(std::shared_ptr<zopCore::cProgress> progress)
{
    if (mProgress)
        mProgress->getProgressEvent().disconnect(this);
    mProgress = std::move(progress);
    if (mProgress)
        mProgress->getProgressEvent().connect(this, [this](float) { repaint(); });
}

void cOverlayControlProgressBar::draw(cOverlayControlRenderer& renderer)
{
    int const w = getBounds().width, h = getBounds().height;
    renderer.setColor(getColor(10));
    renderer.drawRect(0, 0, w, h, 1, 0.1f, true);
    if (!mProgress)
        return;
    renderer.setColor(getColor(41));
    float const p = mProgress->getProgress();
    // The fill lies one unit inside the frame: with w 102, a fraction of 0.5 fills 50.
    renderer.fillRect(1, 1, static_cast<int>(p * static_cast<float>(w - 2)), h - 2, 0.1f, true);
}

} // namespace zopUI
