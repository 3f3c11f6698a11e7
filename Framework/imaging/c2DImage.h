#pragma once

#include "imaging/cImagePixelDef.h"
#include "math/Dimension2.h"
#include "math/Vector2.h"

namespace zopImaging
{

// A two-dimensional grid of pixels with abstract pixel access; region walks are
// built on that access. Origin and scale travel with the image and are not
// interpreted here.
class c2DImage : public cImagePixelDef
{
public:
    using Size = zopMath::Vector2<unsigned int>;
    using Origin = zopMath::Vector2<int>;
    using Scale = zopMath::Vector2<float>;

    c2DImage() = default;
    c2DImage(Size size, Origin origin, Scale scale);

    virtual unsigned getWidth() const { return mSize.x; }
    virtual unsigned getHeight() const { return mSize.y; }
    // Copies the pixel's bytes to out and returns true; outside the image writes
    // bytes-per-pixel zero bytes and returns false.
    virtual bool getPixel(unsigned x, unsigned y, void* out) const = 0;
    // Reads width x height pixels row by row into out.
    virtual void getPixels(unsigned x, unsigned y, unsigned width, unsigned height, void* out) const;
    // Writes the region, pixel (x+j, y+i), to (j, i) of the target.
    virtual void copyRegionTo(unsigned x, unsigned y, unsigned width, unsigned height,
                              c2DImage& target) const;
    virtual void setPixel(unsigned x, unsigned y, void const* in) = 0;
    virtual void setPixels(unsigned x, unsigned y, unsigned width, unsigned height, void const* in);
    // Reads pixel (j, i) of the source into (x+j, y+i).
    virtual void copyRegionFrom(unsigned x, unsigned y, unsigned width, unsigned height,
                                c2DImage const& source);
    // Size 0 x 0, origin 0, 0, scale 1, 1.
    virtual void clear();

    Size getSize() const { return mSize; }
    zopMath::Dimension2<int> getDimensions() const
    {
        return {static_cast<int>(mSize.x), static_cast<int>(mSize.y)};
    }
    Origin getOrigin() const { return mOrigin; }
    void setOrigin(Origin origin) { mOrigin = origin; }
    Scale getScale() const { return mScale; }
    void setScale(Scale scale) { mScale = scale; }

protected:
    void setSize(Size size) { mSize = size; }

private:
    Size mSize;
    Origin mOrigin;
    Scale mScale{1.0f, 1.0f};
};

} // namespace zopImaging
