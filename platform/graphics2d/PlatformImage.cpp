#include "platform/graphics2d/PlatformImage.h"

namespace platform::graphics2d
{

cPlatformImage::cPlatformImage(BitmapRef bitmap)
{
    if (bitmap)
        mSize = {static_cast<double>(bitmap->mWidth), static_cast<double>(bitmap->mHeight)};
    addRepresentation(std::move(bitmap));
}

void cPlatformImage::addRepresentation(BitmapRef bitmap)
{
    if (bitmap)
        mRepresentations.push_back(std::move(bitmap));
}

BitmapRef cPlatformImage::getRepresentation(double scale) const
{
    BitmapRef widest;
    for (auto const& bitmap : mRepresentations)
    {
        if (bitmap->mWidth >= mSize.mWidth * scale)
            return bitmap;
        if (!widest || bitmap->mWidth > widest->mWidth)
            widest = bitmap;
    }
    return widest;
}

} // namespace platform::graphics2d
