/*
 * Keeps a GTK progress bar in step with a progress object that may change on another thread. The
 * constructor connects to the bar's signals and binds its current progress; the bound object's
 * events lead to progressMoved, which redraws at once on the main thread and otherwise posts one
 * update there. The tint is kept as a style class name, so it can be set before a view exists and
 * is put on the control when the view is created. The destructor undoes the connections, since
 * they all refer to this peer.
 */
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
    bar->orientationChanged.addConnection(this, &cNativeProgressBar::applyOrientationSizes);
    bar->colorChanged.addConnection(this, &cNativeProgressBar::applyTint);
    applyTint(bar->color());
    // Binding only connects here; the first value is shown by createView, once there is a control
    // to show it on.
    bind(bar->progress());
}

cNativeProgressBar::~cNativeProgressBar()
{
    // The progress object is shared and may outlive the peer, so its events must stop calling into
    // it.
    unbind(mProgress);
    if (auto bar = mBar.lock())
    {
        bar->progressChanged.removeConnection(this, &cNativeProgressBar::progressChanged);
        bar->orientationChanged.removeConnection(this, &cNativeProgressBar::applyOrientationSizes);
        bar->colorChanged.removeConnection(this, &cNativeProgressBar::applyTint);
    }
}

std::unique_ptr<cNativeView> cNativeProgressBar::createView()
{
    auto control = std::make_unique<ProgressBar>();
    // The peer does not hold this control yet, so it is passed in directly instead of being looked
    // up as showProgress does.
    showProgressOn(*control);
    setPrefixedStyleClass(control->widget(), kTintPrefix, mTintClass);
    applyCreationSizes();
    return std::make_unique<cGtkView>(std::move(control), cGtkView::kControl);
}

void cNativeProgressBar::applyTint(zopMath::Color4<float> const& tint)
{
    mTintClass = tint == zopMath::Color4<float>::kClear
                     ? std::string()
                     : colourStyleClass(kTintPrefix, "progressbar.%s > trough > progress",
                                        "background-color: %c; border-color: %c;", tint);
    // Without a view the class name is only stored, and createView applies it later.
    if (ProgressBar* const control = toolkitView<ProgressBar>(*this))
        setPrefixedStyleClass(control->widget(), kTintPrefix, mTintClass);
}

// A new bar is one bar high and keeps the widths it has. A bar made vertical
// takes its orientation's sizes instead: held to 12 high it would show no
// progress at all.
void cNativeProgressBar::applyCreationSizes()
{
    auto bar = mBar.lock();
    if (!bar)
        return;
    if (bar->orientation() == kVertical)
    {
        applyOrientationSizes(kVertical);
        return;
    }
    // Only the heights change: a preferred size of 150 by 30 becomes 150 by 12.
    bar->setPreferredSize({bar->getPreferredSize().width, kBarThickness});
    setNativeMinimumSize({getNativeMinimumSize().width, kBarThickness});
    setNativeMaximumSize({getNativeMaximumSize().width, kBarThickness});
}

// The bar stretches along its orientation; the desktop's bar then sets no
// limits of its own.
void cNativeProgressBar::applyOrientationSizes(int style)
{
    // The limits first: the preferred size is held within them.
    setNativeMaximumSize(kUnlimitedSize);
    setNativeMinimumSize({0, 0});
    if (auto bar = mBar.lock())
        bar->setPreferredSize(style == kVertical ? Size{kVerticalBarWidth, kNoLimit}
                                                 : Size{kNoLimit, kBarThickness});
}

void cNativeProgressBar::progressChanged(ProgressPtr const& progress, ProgressPtr const& old)
{
    // The old progress goes first: if both arguments were the same object, unbinding last would
    // cut the connections just made.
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
    // Only the first change of a burst posts. If a worker reports 0.2, 0.3 and 0.4 before the main
    // loop gets to the update, one update runs and shows 0.4.
    if (mUpdatePending.exchange(true))
        return;
    std::weak_ptr<cNativeComponent> weakSelf = shared_from_this();
    platform::foundation::MainLoop::main().post(
        [weakSelf, this]
        {
            // The peer may be destroyed between the post and this call, so no member is touched
            // before this test.
            if (weakSelf.expired())
                return;
            // Cleared before the value is read, so a change arriving during the drawing posts a
            // new update. Cleared afterwards, that change could be lost.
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
    // No progress shows as an empty bar. A known value is rounded to thousandths, so 0.12345 gives
    // 123.45, then 123, then 0.123; while indeterminate, each update pulses the bar instead.
    if (!mProgress)
        control.setFraction(0.0);
    else if (mProgress->isIndeterminate())
        control.pulse();
    else
        control.setFraction(std::round(mProgress->getProgress() * 1000.0) / 1000.0);
}

} // namespace zopUI
