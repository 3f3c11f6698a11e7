#pragma once

#include "ui/overlay/cOverlayControl.h"

#include <cstdint>
#include <memory>

namespace zopGraphics
{
class cTextRegion;
}
namespace zopImaging
{
class cImage;
}

namespace zopUI
{

// A label of the overlay toolkit around a shared text region, with an optional
// image in front of the text and an optional font size that shrinks until the
// text fits. Centred text that would run into the image is moved clear of it.
class cOverlayControlTextRegion : public cOverlayControl
{
public:
    cOverlayControlTextRegion() : cOverlayControlTextRegion(Rect{0, 0, 10, 10}) {}
    explicit cOverlayControlTextRegion(Rect const& bounds);
    explicit cOverlayControlTextRegion(std::shared_ptr<zopGraphics::cTextRegion> region);
    ~cOverlayControlTextRegion() override;

    bool isFocusable() const override { return false; }
    void layout(cOverlayControlRenderer& renderer) override;
    void draw(cOverlayControlRenderer& renderer) override;

    std::shared_ptr<zopGraphics::cTextRegion> const& getTextRegion() const { return mTextRegion; }
    void setTextRegion(std::shared_ptr<zopGraphics::cTextRegion> region);
    std::shared_ptr<zopImaging::cImage> const& getImage() const { return mImage; }
    void setImage(std::shared_ptr<zopImaging::cImage> image) { mImage = std::move(image); }
    bool isAutoFontSize() const { return mAutoFontSize; }
    void setAutoFontSize(int32_t maximum, int32_t minimum);
    void clearAutoFontSize();
    // The horizontal alignment asked for: 1 left, 2 centred, 4 right, 0 none.
    int32_t getHorizontalAlignment() const { return mHorizontalAlignment; }

private:
    void textChanged();
    void setAlignmentKeepingRequest(int32_t alignment);
    void fitFontSize(cOverlayControlRenderer& renderer, float width, float height);

    std::shared_ptr<zopGraphics::cTextRegion> mTextRegion;
    std::shared_ptr<zopImaging::cImage> mImage;
    bool mAutoFontSize = false;
    int32_t mMaxFontSize = 0;
    int32_t mMinFontSize = 0;
    int32_t mHorizontalAlignment = 2;
    bool mAdjustingAlignment = false;
};

} // namespace zopUI
