#pragma once

#include "imaging/cImage.h"
#include "math/Vector2.h"

#include <array>
#include <cstdint>
#include <span>

namespace zopImaging
{

// A one-bit image seen through two operations. Coordinates outside the image
// must read as set: the fills step one past every edge (one step left of column
// 0 is 0xFFFFFFFF).
class cBinaryImage
{
public:
    virtual ~cBinaryImage() = default;
    virtual bool isSet(uint32_t x, uint32_t y) const = 0;
    virtual void set(uint32_t x, uint32_t y) = 0;
};

// Static operations on images and on raw 8-bit sample planes.
//
// A plane is a pointer to its first sample, its size (width, height) and its
// strides: x is the bytes from one sample to the next in a row, y the bytes from
// one row to the next, so one channel of an interleaved image can be processed
// in place.
//
// Operations that change an image mark the changed rows modified without firing
// the change event; the caller reports the change (setModified).
class cImageOps
{
public:
    using Size = zopMath::Vector2<unsigned int>;
    using Strides = zopMath::Vector2<unsigned int>;
    using Origin = zopMath::Vector2<int>;
    using IsFilledFunction = bool (*)(void* context, uint32_t x, uint32_t y);
    using FillFunction = void (*)(void* context, uint32_t x, uint32_t y);

    // Makes a displayable RGBA-like image of a one-channel image through a
    // window of sample values: the target is resized to the source (keeping its
    // own format); the invalid value becomes transparent, values at or below
    // centre - width / 2 black, values above the window white, the rest grey.
    // Sources of more channels are copied with copyPixels. 16-bit sources are
    // read as signed, 8-bit ones as their byte.
    static void applyWindow(cImage const& source, cImage& target, int16_t centre, int16_t width,
                            int16_t invalid);

    // 4-connected fill of the clear region around the seed; a set seed changes
    // nothing.
    static void fillContour(cBinaryImage& image, zopMath::Vector2<unsigned int> seed);
    // Scan-line fill over the callbacks from the seed: every free pixel
    // 4-connected to it is filled. allowDiagonalBridge true throws
    // "allowDiagonalBridge not tested.".
    static void floodFill(Size size, IsFilledFunction isFilled, FillFunction fill, void* context,
                          zopMath::Vector2<unsigned int> seed, bool allowDiagonalBridge);

    // Median of the (2r + 1)^2 window for every sample whose window lies inside
    // the plane (a border of r samples stays).
    static void medianFilter(unsigned char* plane, Size size, Strides strides, unsigned radius);
    // Channels 0, 1 and 2 of an 8-bit image of at least three channels, each
    // with its own radius.
    static void medianFilterRGB(cImage& image, unsigned radius0, unsigned radius1, unsigned radius2);
    // Every channel of an 8-bit image with one radius.
    static void medianFilterAll(cImage& image, unsigned radius);

    // count integer weights of a Gaussian around the centre index, scaled by
    // 32768; sigma is the farther edge's distance divided by the divisor. A
    // centre above count throws "Center index of kernel invalid.".
    static void makeGaussianKernel(uint32_t* values, unsigned count, unsigned centre, float divisor);
    // Blurs every column (direction 1) or every row (any other direction) with a
    // kernel of 2r + 1 taps; nothing for r < 2. Edges are normalised by the taps
    // that fall inside.
    static void gaussianBlur(unsigned char* plane, Size size, Strides strides, unsigned radius,
                             int direction);
    // Weighted sum of equally laid-out planes with the Gaussian kernel of as
    // many taps around the centre plane.
    static void blendSlices(std::span<unsigned char const* const> planes, unsigned centre, unsigned char* out,
                            Size size, Strides strides);

    // Mode 0 assigns the source. Otherwise the target (source size and colour
    // space, 8-bit) receives H, S, V in its first three bytes (mode 1), or H, S
    // or V thrice (modes 2, 3, 4); alpha is kept.
    static void toHSV(cImage const& source, cImage& target, int mode);
    // Median of the hue on a circle, keeping saturation and value.
    static void hueMedianFilter(cImage& image, unsigned radius);

    // Fills target rows [firstRow, endRow) by bilinear resampling of an 8-bit
    // source of up to four channels into an 8-bit target; returns the end row
    // (at most the target height).
    static unsigned resampleRows(cImage const& source, cImage& target, unsigned firstRow, unsigned endRow);
    // Blacks out the colour of every pixel whose mask sample is 0.
    static void maskFill(cImage const& mask, cImage& image);
    // fillRect on a raw buffer of rows of width x bytes per pixel.
    static void fillRectRaw(unsigned char* buffer, Size size, unsigned x, unsigned y, unsigned width,
                            unsigned height, void const* value, unsigned bytesPerPixel);

    // Writes the value into every pixel outside the inclusive rectangle
    // (x0, y0)-(x1, y1). The value fills the pixel's last valueSize bytes (the
    // alpha of an alpha-last pixel of that component size).
    static void fillOutside(cImage& image, int x0, int y0, int x1, int y1, void const* value,
                            unsigned valueSize);
    static void fillOutside(cImage& image, int x0, int y0, int x1, int y1, uint8_t value);
    static void fillOutside(cImage& image, int x0, int y0, int x1, int y1, uint16_t value);
    static void fillOutside(cImage& image, int x0, int y0, int x1, int y1, std::array<uint8_t, 3> value);
    static void fillOutside(cImage& image, int x0, int y0, int x1, int y1, uint32_t value);

    // Moves the picture by (dx, dy), positive dy downwards in the picture
    // whatever the row order. Uncovered pixels take the value (in the pixel's
    // last bytes, the rest 0) when one is given, else keep their bytes; an
    // offset larger than the image uncovers everything (zero without a value).
    static void shift(cImage& image, int dx, int dy, void const* value, unsigned valueSize);
    static void shift(cImage& image, int dx, int dy, uint8_t value);
    static void shift(cImage& image, int dx, int dy, uint16_t value);
    static void shift(cImage& image, int dx, int dy, std::array<uint8_t, 3> value);
    static void shift(cImage& image, int dx, int dy, uint32_t value);

    // Copies where the two images overlap when placed at their positions (in
    // picture coordinates, top-left origin), at most size pixels from the
    // overlap's start. Both must have the same pixel layout.
    static void copyOverlap(cImage& target, cImage const& source, Origin targetPosition,
                            Origin sourcePosition, Size size);
};

} // namespace zopImaging
