#pragma once

#include "math/Color4.h"
#include "ui/cComponent.h"
#include "ui/cImageLocationConversion.h"

#include <memory>

namespace zopImaging
{
class cImage;
}

namespace zopUI
{

// Shows one small image through the desktop's own image view, sized to the
// image, optionally drawn in a tint colour (as a template: the image's shape
// in the colour). The image and the tint are taken when the view is made;
// later changes reach the location conversion but not the picture until the
// viewer is made displayable again.
class cPlatformImageViewer : public cComponent, public cCenteredImageLocationConversion
{
public:
    using ImagePtr = std::shared_ptr<zopImaging::cImage>;

    cPlatformImageViewer();
    ~cPlatformImageViewer() override;

    std::shared_ptr<cNativeComponent> createNativeComponent() override;

    void setImage(ImagePtr image);
    ImagePtr getImage() const { return mImage; }
    // The clear colour means no tint.
    void setTintColor(zopMath::Color4<float> const& tint) { mTint = tint; }
    zopMath::Color4<float> getTintColor() const { return mTint; }

private:
    ImagePtr mImage;
    zopMath::Color4<float> mTint = zopMath::Color4<float>::kClear;
};

} // namespace zopUI
