#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zopImaging
{
class cImage;
}

namespace zopUI
{

// How 8-bit pixels lie in a buffer: rows of rowBytes bytes (a row may end in
// padding), bytesPerPixel bytes a pixel, the alpha byte's place in the pixel
// (-1 without alpha).
struct sPixelLayout
{
    unsigned mWidth = 0;
    unsigned mHeight = 0;
    size_t mRowBytes = 0;
    unsigned mBytesPerPixel = 0;
    int mAlphaIndex = -1;
};

// Inverts the colour bytes of every pixel that is not fully transparent (of
// every pixel without alpha) and keeps each alpha; a row's padding stays as
// it is. A layout whose pixels do not fit its rows changes nothing.
void invertColours(uint8_t* pixels, sPixelLayout const& layout);

// A copy of the image with its colours inverted (the light stop image); an
// image of 16-bit components comes back unchanged.
std::unique_ptr<zopImaging::cImage> invertedImage(zopImaging::cImage const& image);

} // namespace zopUI
