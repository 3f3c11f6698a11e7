#pragma once

#include "imaging/cImage.h"
#include "platform/graphics2d/Bitmap.h"

namespace zopImaging
{

// An image that carries the platform image it was made from. The cImage part is
// empty (0 x 0, RGB, 8-bit, top row first).
class cNativeImage : public cImage
{
public:
    using NativeImage = platform::graphics2d::BitmapRef;

    explicit cNativeImage(NativeImage image)
        : cImage(kTopDown, {0, 0}, kColorSpaceRGB, kComponentUInt8), mNativeImage(std::move(image))
    {
    }

    NativeImage const& getNativeImage() const { return mNativeImage; }

private:
    NativeImage mNativeImage;
};

} // namespace zopImaging
