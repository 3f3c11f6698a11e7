#pragma once

#include "ui/overlay/cOverlayControlContainer.h"

#include <cstdint>
#include <memory>

namespace zopCore
{
class cProgress;
}

namespace zopUI
{

class cOverlayControlProgressBar;
class cOverlayControlTextRegion;

// A progress shown in an overlay: an optional bold title (flag 2) above a
// bar, and below it the progress's message, with its percentage appended
// ("Loading - 45%") under flag 1. The children are built when the panel first
// gets a parent.
class cOverlayControlProgressPanel : public cOverlayControlContainer
{
public:
    static constexpr int32_t kShowPercentage = 1;
    static constexpr int32_t kShowTitle = 2;

    explicit cOverlayControlProgressPanel(int32_t flags) : mFlags(flags) {}
    cOverlayControlProgressPanel(Rect const& bounds, int32_t flags)
        : cOverlayControlContainer(bounds), mFlags(flags)
    {
    }
    ~cOverlayControlProgressPanel() override;

    void layout(cOverlayControlRenderer& renderer) override { layoutChildren(renderer, false); }
    void draw(cOverlayControlRenderer& renderer) override;
    void initialize() override;
    void layoutChildren(cOverlayControlRenderer& renderer, bool recursive) override;

    zopCore::cString getTitle() const { return mTitle; }
    void setTitle(zopCore::cString const& title);
    std::shared_ptr<zopCore::cProgress> const& getProgress() const { return mProgress; }
    void setProgress(std::shared_ptr<zopCore::cProgress> progress);
    void updateText();
    std::shared_ptr<cOverlayControlTextRegion> const& getTitleRegion() const { return mTitleRegion; }
    std::shared_ptr<cOverlayControlProgressBar> const& getProgressBar() const { return mProgressBar; }
    std::shared_ptr<cOverlayControlTextRegion> const& getMessageRegion() const { return mMessageRegion; }

private:
    void detach();

    int32_t mFlags;
    bool mChildrenMade = false;
    zopCore::cString mTitle;
    std::shared_ptr<zopCore::cProgress> mProgress;
    std::shared_ptr<cOverlayControlTextRegion> mTitleRegion;
    std::shared_ptr<cOverlayControlProgressBar> mProgressBar;
    std::shared_ptr<cOverlayControlTextRegion> mMessageRegion;
    float mTitleHeight = 0;
};

} // namespace zopUI
