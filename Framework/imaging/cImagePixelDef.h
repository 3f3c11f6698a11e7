#pragma once

#include "imaging/ColorSpace.h"

#include <cstdint>

namespace zopImaging
{

// How one pixel is laid out: component width, colour space, channel count and
// bytes per pixel. Every setter keeps channel count = channels of the colour
// space and bytes per pixel = channel count x component bytes.
class cImagePixelDef
{
public:
    cImagePixelDef() = default;
    cImagePixelDef(ColorSpace space, ComponentType type);
    virtual ~cImagePixelDef() = default;

    virtual unsigned getBytesPerPixel() const { return mBytesPerPixel; }
    unsigned getChannelCount() const { return mChannelCount; }
    ColorSpace getColorSpace() const { return mColorSpace; }
    ComponentType getComponentType() const { return mComponentType; }
    unsigned getComponentBytes() const { return zopImaging::getComponentBytes(mComponentType); }

    void setColorSpace(ColorSpace space);
    void setComponentType(ComponentType type);
    // 1..4 channels give G, GA, RGB, RGBA; any other count throws.
    void setChannelCount(unsigned count);

    // 1 -> G, 2 -> GA, 3 -> RGB, 4 -> RGBA; throws
    // "Number of channels must be between 1 and 4" for any other count.
    static ColorSpace getColorSpaceForChannels(unsigned count);

private:
    void updateBytesPerPixel();

    ComponentType mComponentType = kComponentUInt8;
    ColorSpace mColorSpace = kColorSpaceG;
    uint32_t mChannelCount = 1;
    uint32_t mBytesPerPixel = 1;
};

} // namespace zopImaging
