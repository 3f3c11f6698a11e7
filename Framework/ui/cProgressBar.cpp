/*
 * Stores a progress bar's style, progress and tint, announces changes through events and leaves
 * the showing to a peer from the native component factory.
 */
#include "ui/cProgressBar.h"

#include "ui/SetterPatterns.h"
#include "ui/cNativeComponentFactory.h"

namespace zopUI
{

cProgressBar::cProgressBar() : cComponent(false) {}

cProgressBar::~cProgressBar() = default;

void cProgressBar::setOrientation(int style)
{
    changeProperty(mStyle, style, orientationChanged);
}

void cProgressBar::setProgress(ProgressPtr progress)
{
    if (progress == mProgress)
        return;
    ProgressPtr old = std::exchange(mProgress, std::move(progress));
    // The new progress is already stored here, and old keeps the previous one alive until the
    // listeners return.
    progressChanged.fire(mProgress, old);
}

void cProgressBar::setColor(zopMath::Color4<float> const& color)
{
    changeProperty(mColor, color, colorChanged);
}

std::shared_ptr<cNativeComponent> cProgressBar::createNativeComponent()
{
    return cNativeComponentFactory::get().createProgressBar(*this);
}

} // namespace zopUI
