#pragma once

#include "imaging/cImage.h"
#include "platform/graphics2d/Bitmap.h"

#include <memory>

namespace zopImaging
{

// An image that hands its pixels to platform drawing as a platform bitmap (8-bit
// RGB or RGBA rows, top first, straight alpha), cached until the pixels change.
// Also holds the conversions between platform bitmaps and images.
class cMacCGImage : public cImage
{
public:
    using CGImage = platform::graphics2d::BitmapRef;
    using NSImage = platform::graphics2d::BitmapRef;

    explicit cMacCGImage(cImage const& image);
    // A zeroed 8-bit image, top row first.
    cMacCGImage(Size size, ColorSpace space);
    cMacCGImage(cMacCGImage const&) = delete;
    cMacCGImage& operator=(cMacCGImage const&) = delete;
    ~cMacCGImage() override;

    // The cached bitmap, made from the current pixels when there is none.
    CGImage getCGImage();

    // A new top-down 8-bit RGBA image (RGB when the bitmap has no alpha); null
    // for a null or inconsistent bitmap.
    static std::unique_ptr<cImage> fromNSImage(NSImage const& image);
    // The image as 8-bit RGB(A) rows top first: BGR orders are exchanged,
    // bottom-up rows reversed, 16-bit components narrowed, grey expanded.
    static CGImage createCGImage(cImage const& image);
    static NSImage createNSImage(CGImage const& image) { return image; }
    static std::unique_ptr<cImage> fromCGImage(CGImage const& image)
    {
        return fromNSImage(createNSImage(image));
    }

private:
    void watchChanges();

    CGImage mCGImage;
};

} // namespace zopImaging
