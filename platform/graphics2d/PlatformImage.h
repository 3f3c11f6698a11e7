#pragma once

#include "platform/graphics2d/Bitmap.h"

#include <memory>
#include <vector>

namespace platform::graphics2d
{

struct sImageSize
{
    double mWidth = 0;
    double mHeight = 0;
    bool operator==(sImageSize const&) const = default;
};

// An image of the platform's drawing: a size in points and one or more bitmap
// representations of it at different pixel densities (a normal and a
// double-resolution bitmap), with a template flag for images the interface
// tints itself.
class cPlatformImage
{
public:
    cPlatformImage() = default;
    explicit cPlatformImage(sImageSize size) : mSize(size) {}
    // An image of the bitmap's pixel size holding the bitmap.
    explicit cPlatformImage(BitmapRef bitmap);

    sImageSize getSize() const { return mSize; }
    void setSize(sImageSize size) { mSize = size; }
    bool isTemplate() const { return mTemplate; }
    void setTemplate(bool value) { mTemplate = value; }

    std::vector<BitmapRef> const& getRepresentations() const { return mRepresentations; }
    // Null bitmaps are ignored.
    void addRepresentation(BitmapRef bitmap);
    // The first representation whose pixel width covers the size at the scale
    // (pixels per point), else the widest; null without representations.
    BitmapRef getRepresentation(double scale) const;

private:
    sImageSize mSize;
    bool mTemplate = false;
    std::vector<BitmapRef> mRepresentations;
};

} // namespace platform::graphics2d
