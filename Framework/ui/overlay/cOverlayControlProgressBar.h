#pragma once

#include "ui/overlay/cOverlayControl.h"

#include <memory>

namespace zopCore
{
class cProgress;
}

namespace zopUI
{

// A framed bar filled to the fraction of a progress; it repaints whenever the
// fraction changes (changes come on the main thread).
class cOverlayControlProgressBar : public cOverlayControl
{
public:
    cOverlayControlProgressBar() = default;
    explicit cOverlayControlProgressBar(Rect const& bounds) : cOverlayControl(bounds) {}
    ~cOverlayControlProgressBar() override;

    void draw(cOverlayControlRenderer& renderer) override;
    bool allowsFade() const override { return false; }

    std::shared_ptr<zopCore::cProgress> const& getProgress() const { return mProgress; }
    void setProgress(std::shared_ptr<zopCore::cProgress> progress);

private:
    std::shared_ptr<zopCore::cProgress> mProgress;
};

} // namespace zopUI
