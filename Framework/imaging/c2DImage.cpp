/*
 * Builds region reads, writes and copies on the single-pixel access that derived classes supply.
 * Regions are walked row by row, and pixel bytes pass through without conversion.
 */
#include "imaging/c2DImage.h"

namespace zopImaging
{

namespace
{

// Room for the widest pixel: four 16-bit components.
constexpr unsigned kMaxPixelBytes = 8;

} // namespace

c2DImage::c2DImage(Size size, Origin origin, Scale scale) : mSize(size), mOrigin(origin), mScale(scale) {}

// The output is packed without row padding: 3 x 2 pixels of 3 bytes need 18 bytes.
void c2DImage::getPixels(unsigned x, unsigned y, unsigned width, unsigned height, void* out) const
{
    auto* target = static_cast<unsigned char*>(out);
    unsigned bytes = getBytesPerPixel();
    for (unsigned i = 0; i < height; ++i)
        for (unsigned j = 0; j < width; ++j, target += bytes)
            getPixel(x + j, y + i, target);
}

void c2DImage::copyRegionTo(unsigned x, unsigned y, unsigned width, unsigned height, c2DImage& target) const
{
    // Both images must use the same pixel format, because the target interprets these bytes by its
    // own. Source pixels outside the image arrive as zeros and are written too.
    unsigned char pixel[kMaxPixelBytes];
    for (unsigned i = 0; i < height; ++i)
        for (unsigned j = 0; j < width; ++j)
        {
            getPixel(x + j, y + i, pixel);
            target.setPixel(j, i, pixel);
        }
}

void c2DImage::setPixels(unsigned x, unsigned y, unsigned width, unsigned height, void const* in)
{
    auto const* source = static_cast<unsigned char const*>(in);
    unsigned bytes = getBytesPerPixel();
    for (unsigned i = 0; i < height; ++i)
        for (unsigned j = 0; j < width; ++j, source += bytes)
            setPixel(x + j, y + i, source);
}

void c2DImage::copyRegionFrom(unsigned x, unsigned y, unsigned width, unsigned height, c2DImage const& source)
{
    unsigned char pixel[kMaxPixelBytes];
    for (unsigned i = 0; i < height; ++i)
        for (unsigned j = 0; j < width; ++j)
        {
            source.getPixel(j, i, pixel);
            setPixel(x + j, y + i, pixel);
        }
}

// Resets just the geometry kept here; this class holds no pixel storage to release.
void c2DImage::clear()
{
    mSize = {};
    mOrigin = {};
    mScale = {1.0f, 1.0f};
}

} // namespace zopImaging
