#pragma once

#include "core/EventBase.h"
#include "core/cProgress.h"
#include "math/Color4.h"
#include "ui/cComponent.h"

#include <memory>

namespace zopUI
{

// Shows a progress (main-thread progress objects only). Style 0 lays the bar
// out 24 wide and of free height, any other style of free width and 12 high.
// A tint of all zero means no tint.
class cProgressBar : public cComponent
{
public:
    using ProgressPtr = std::shared_ptr<zopCore::cProgress>;

    cProgressBar();
    ~cProgressBar() override;

    zopCore::EventBase<int> orientationChanged;
    // (new, old)
    zopCore::EventBase<ProgressPtr const&, ProgressPtr const&> progressChanged;
    zopCore::EventBase<zopMath::Color4<float> const&> colorChanged;

    int orientation() const { return mStyle; }
    void setOrientation(int style);
    ProgressPtr progress() const { return mProgress; }
    void setProgress(ProgressPtr progress);
    zopMath::Color4<float> color() const { return mColor; }
    void setColor(zopMath::Color4<float> const& color);

    std::shared_ptr<cNativeComponent> createNativeComponent() override;

private:
    int mStyle = 1;
    ProgressPtr mProgress;
    zopMath::Color4<float> mColor = zopMath::Color4<float>::kClear;
};

} // namespace zopUI
