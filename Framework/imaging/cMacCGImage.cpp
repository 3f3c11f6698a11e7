/*
 * Turns images into platform bitmaps and back, copying pixels in both directions so neither side
 * refers to the other's memory. getCGImage builds its bitmap on first use through createCGImage
 * and keeps it until the image's change event clears it. createCGImage copies 8-bit top-down RGB
 * or RGBA directly and sends everything else through platformReady first.
 */
#include "imaging/cMacCGImage.h"

#include "imaging/cImageConversion.h"

#include <cstring>

namespace zopImaging
{
namespace
{

// An 8-bit copy of the image in a colour space the platform bitmap can hold.
std::unique_ptr<cImage> platformReady(cImage const& image)
{
    // Grey spaces are renamed to the colour space they expand into. Other spaces keep their own
    // value, which sends those that are not RGB or RGBA to cImageConversion below.
    ColorSpace space = image.getColorSpace();
    if (space == kColorSpaceG)
        space = kColorSpaceRGB;
    else if (space == kColorSpaceGA)
        space = kColorSpaceRGBA;
    // The source's row order is kept, so a caller that needs the top row first must still flip the
    // result.
    auto ready = std::make_unique<cImage>(image.getRowOrder(), image.getSize(),
                                          withoutAlpha(space) == space ? kColorSpaceRGB : kColorSpaceRGBA,
                                          kComponentUInt8);
    if (space == kColorSpaceRGB || space == kColorSpaceRGBA)
    {
        // Grey spreads to the three colours; RGB(A) copies, narrowing 16-bit.
        if (getChannelCount(image.getColorSpace()) <= 2)
        {
            unsigned const from = image.getBytesPerPixel();
            unsigned const to = ready->getBytesPerPixel();
            unsigned const step = image.getComponentBytes();
            for (unsigned y = 0; y < image.getHeight(); ++y)
            {
                unsigned char const* source = image.getConstData() + size_t{y} * image.getRowBytes();
                unsigned char* target = ready->getData() + size_t{y} * ready->getRowBytes();
                for (unsigned x = 0; x < image.getWidth(); ++x, source += from, target += to)
                {
                    // The high byte of a 16-bit component (little-endian).
                    unsigned char const grey = source[step - 1];
                    target[0] = target[1] = target[2] = grey;
                    // Alpha is the second component, again by its high byte: at step 2 grey is
                    // source[1] and alpha source[3], at step 1 they are source[0] and source[1].
                    if (to == 4)
                        target[3] = source[2 * step - 1];
                }
            }
        }
        else
            ready->copyPixels(image, 255);
    }
    else
        cImageConversion::convertInto(*ready, image);
    return ready;
}

} // namespace

cMacCGImage::cMacCGImage(cImage const& image) : cImage(image)
{
    watchChanges();
}

cMacCGImage::cMacCGImage(Size size, ColorSpace space) : cImage(kTopDown, size, space, kComponentUInt8)
{
    watchChanges();
}

cMacCGImage::~cMacCGImage()
{
    // The handler captures this and touches mCGImage, so it must be disconnected before that
    // member is destroyed.
    mChangedEvent.disconnect(this);
}

void cMacCGImage::watchChanges()
{
    // Only the cached reference is dropped; a bitmap handed out earlier keeps its old pixels for
    // whoever still holds it.
    mChangedEvent.connect(this, [this](cImage*, unsigned, unsigned) { mCGImage.reset(); });
}

cMacCGImage::CGImage cMacCGImage::getCGImage()
{
    if (!mCGImage)
        mCGImage = createCGImage(*this);
    return mCGImage;
}

std::unique_ptr<cImage> cMacCGImage::fromNSImage(NSImage const& image)
{
    // The size test keeps the row copies below inside the pixel buffer: 30-byte rows at height 4
    // need at least 120 bytes.
    if (!image || image->mChannels < 3 || image->mPixels.size() < image->getRowBytes() * image->mHeight)
        return nullptr;
    auto result =
        std::make_unique<cImage>(kTopDown, Size{image->mWidth, image->mHeight},
                                 image->hasAlpha() ? kColorSpaceRGBA : kColorSpaceRGB, kComponentUInt8);
    size_t const rowBytes = image->getRowBytes();
    // Each side is stepped by its own row length, so the two strides need not match.
    for (unsigned y = 0; y < image->mHeight; ++y)
        std::memcpy(result->getData() + size_t{y} * result->getRowBytes(),
                    image->mPixels.data() + y * rowBytes, rowBytes);
    return result;
}

cMacCGImage::CGImage cMacCGImage::createCGImage(cImage const& image)
{
    ColorSpace const space = image.getColorSpace();
    bool const ready = (space == kColorSpaceRGB || space == kColorSpaceRGBA) &&
                       image.getComponentType() == kComponentUInt8 && image.getRowOrder() == kTopDown;
    std::unique_ptr<cImage> converted;
    if (!ready)
    {
        converted = platformReady(image);
        if (converted->isBottomUp())
            converted->flipVertical();
    }
    cImage const& source = converted ? *converted : image;
    auto bitmap = std::make_shared<platform::graphics2d::sBitmap>();
    bitmap->mWidth = source.getWidth();
    bitmap->mHeight = source.getHeight();
    // The source is 8-bit by this point, so its bytes per pixel equal its channel count, 3 or 4.
    bitmap->mChannels = source.getBytesPerPixel();
    size_t const rowBytes = bitmap->getRowBytes();
    bitmap->mPixels.resize(rowBytes * bitmap->mHeight);
    for (unsigned y = 0; y < bitmap->mHeight; ++y)
        std::memcpy(bitmap->mPixels.data() + y * rowBytes,
                    source.getConstData() + size_t{y} * source.getRowBytes(), rowBytes);
    return bitmap;
}

} // namespace zopImaging
