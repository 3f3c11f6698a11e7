#include "ui/native/cNativeProgressBar.h"

#include "core/cSystem.h"
#include "platform/foundation/MainLoop.h"
#include "platform/toolkit/Controls.h"
#include "ui/cProgressBar.h"
#include "ui/native/GtkStyles.h"
#include "ui/native/cGtkView.h"

#include <gtk/gtk.h>

#include <cmath>

namespace zopUI
{

using platform::toolkit::ProgressBar;

namespace
{
char const* const kTintPrefix = "qrx-tint-";
} // namespace

cNativeProgressBar::cNativeProgressBar(cComponent& component)
    : cNativeComponent(component), mBar(std::dynamic_pointer_cast<cProgressBar>(getComponent()))
{
    auto bar = mBar.lock();
    if (!bar)
        return;
    bar->progressChanged.addConnection(this, &cNativeProgressBar::progressChanged);
    bar->orientationChanged.addConnection(this, &cNativeProgressBar::orientationChanged);
    bar->colorChanged.addConnection(this, &cNativeProgressBar::applyTint);
    orientationChanged(bar->orientation());
    applyTint(bar->color());
    bind(bar->progress());
}

cNativeProgressBar::~cNativeProgressBar()
{
    unbind(mProgress);
    if (auto bar = mBar.lock())
    {
        bar->progressChanged.removeConnection(this, &cNativeProgressBar::progressChanged);
        bar->orientationChanged.removeConnection(this, &cNativeProgressBar::orientationChanged);
        bar->colorChanged.removeConnection(this, &cNativeProgressBar::applyTint);
    }
}

std::unique_ptr<cNativeView> cNativeProgressBar::createView()
{
    auto control = std::make_unique<ProgressBar>();
    showProgressOn(*control);
    setPrefixedStyleClass(control->widget(), kTintPrefix, mTintClass);
    return std::make_unique<cGtkView>(std::move(control), cGtkView::kControl);
}

void cNativeProgressBar::applyTint(zopMath::Color4<float> const& tint)
{
    mTintClass = tint == zopMath::Color4<float>::kClear
                     ? std::string()
                     : colourStyleClass(kTintPrefix, "progressbar.%s > trough > progress",
                                        "background-color: %c; border-color: %c;", tint);
    if (ProgressBar* const control = toolkitView<ProgressBar>(*this))
        setPrefixedStyleClass(control->widget(), kTintPrefix, mTintClass);
}

void cNativeProgressBar::orientationChanged(int style)
{
    if (style == 0)
    {
        setNativeMinimumSize({kVerticalBarWidth, 0});
        setNativeMaximumSize({kVerticalBarWidth, kUnlimitedSize.height});
    }
    else
    {
        setNativeMinimumSize({0, kBarThickness});
        setNativeMaximumSize({kUnlimitedSize.width, kBarThickness});
    }
}

void cNativeProgressBar::progressChanged(ProgressPtr const& progress, ProgressPtr const& old)
{
    unbind(old);
    bind(progress);
    showProgress();
}

void cNativeProgressBar::bind(ProgressPtr const& progress)
{
    mProgress = progress;
    if (!progress)
        return;
    progress->getProgressEvent().connect(this, [this](float) { progressMoved(); });
    progress->getIndeterminateEvent().connect(this, [this](bool) { progressMoved(); });
}

void cNativeProgressBar::unbind(ProgressPtr const& progress)
{
    if (!progress)
        return;
    progress->getProgressEvent().disconnect(this);
    progress->getIndeterminateEvent().disconnect(this);
}

void cNativeProgressBar::progressMoved()
{
    if (zopCore::cSystem::isMainThread())
    {
        showProgress();
        return;
    }
    if (mUpdatePending.exchange(true))
        return;
    std::weak_ptr<cNativeComponent> weakSelf = shared_from_this();
    platform::foundation::MainLoop::main().post(
        [weakSelf, this]
        {
            if (weakSelf.expired())
                return;
            mUpdatePending = false;
            showProgress();
        });
}

void cNativeProgressBar::showProgress()
{
    if (ProgressBar* control = toolkitView<ProgressBar>(*this))
        showProgressOn(*control);
}

void cNativeProgressBar::showProgressOn(ProgressBar& control) const
{
    if (!mProgress)
        control.setFraction(0.0);
    else if (mProgress->isIndeterminate())
        control.pulse();
    else
        control.setFraction(std::round(mProgress->getProgress() * 1000.0) / 1000.0);
}

} // namespace zopUI
