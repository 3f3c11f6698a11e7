#pragma once

#include "core/cProgress.h"
#include "math/Color4.h"
#include "ui/cNativeComponent.h"

#include <atomic>
#include <memory>
#include <string>

namespace platform::toolkit
{
class ProgressBar;
}

namespace zopUI
{

class cProgressBar;

// The peer of a progress bar: a GTK progress bar in steps of 1/1000 (a pulse
// while indeterminate). It follows the bound progress; changes made on
// another thread are handed to the main thread as one pending update that
// always shows the latest value, so a worker never waits for the main thread.
// A tint colours the filled part of the bar; the clear colour shows the
// desktop's own.
class cNativeProgressBar : public cNativeComponent
{
public:
    static constexpr int kBarThickness = 12;
    static constexpr int kVerticalBarWidth = 24;

    explicit cNativeProgressBar(cComponent& component);
    ~cNativeProgressBar() override;

protected:
    std::unique_ptr<cNativeView> createView() override;

private:
    using ProgressPtr = std::shared_ptr<zopCore::cProgress>;

    void progressChanged(ProgressPtr const& progress, ProgressPtr const& old);
    void applyOrientationSizes(int style);
    void applyCreationSizes();
    void bind(ProgressPtr const& progress);
    void unbind(ProgressPtr const& progress);
    void progressMoved();
    void showProgress();
    void showProgressOn(platform::toolkit::ProgressBar& control) const;
    void applyTint(zopMath::Color4<float> const& tint);

    std::weak_ptr<cProgressBar> mBar;
    ProgressPtr mProgress;
    std::atomic<bool> mUpdatePending{false};
    // The style class of the tint; empty without one.
    std::string mTintClass;
};

} // namespace zopUI
