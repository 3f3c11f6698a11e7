/*
 * Inverts pixel bytes in place, and does the same for a whole image by working on a copy whose own
 * sizes describe the layout.
 */
#include "ui/ImageInversion.h"

#include "imaging/cImage.h"

namespace zopUI
{

void invertColours(uint8_t* pixels, sPixelLayout const& layout)
{
    unsigned const bytes = layout.mBytesPerPixel;
    // The check covers one row; that the buffer holds mHeight rows is up to the caller.
    bool const fits =
        bytes > 0 && size_t(layout.mWidth) * bytes <= layout.mRowBytes && layout.mAlphaIndex < int(bytes);
    if (!pixels || !fits)
        return;
    for (unsigned y = 0; y < layout.mHeight; ++y)
    {
        uint8_t* pixel = pixels + size_t(y) * layout.mRowBytes;
        for (unsigned x = 0; x < layout.mWidth; ++x, pixel += bytes)
        {
            if (layout.mAlphaIndex >= 0 && pixel[layout.mAlphaIndex] == 0)
                continue;
            // Each colour byte v becomes 255 - v: with alpha at index 3, (10, 200, 0, 255) turns
            // into (245, 55, 255, 255).
            for (unsigned channel = 0; channel < bytes; ++channel)
                if (int(channel) != layout.mAlphaIndex)
                    pixel[channel] = uint8_t(~pixel[channel]);
        }
    }
}

std::unique_ptr<zopImaging::cImage> invertedImage(zopImaging::cImage const& image)
{
    auto copy = std::make_unique<zopImaging::cImage>(image);
    // Inverting byte by byte suits 8-bit components, so other images return before being changed
    // or marked as modified.
    if (image.getComponentType() != zopImaging::kComponentUInt8)
        return copy;
    invertColours(copy->getWritableData(),
                  {copy->getWidth(), copy->getHeight(), copy->getRowBytes(),
                   unsigned(copy->getBytesPerPixel()), zopImaging::getAlphaIndex(copy->getColorSpace())});
    copy->setModified(true);
    return copy;
}

} // namespace zopUI
