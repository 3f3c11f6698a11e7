/*
 * Keeps a pixel's channel count and bytes per pixel in step with its colour space and component
 * type, recomputing the derived values whenever either changes.
 */
#include "imaging/cImagePixelDef.h"

#include "core/cExceptionBase.h"

namespace zopImaging
{

// The component type goes in the initialiser list because setColorSpace already multiplies by its
// size.
cImagePixelDef::cImagePixelDef(ColorSpace space, ComponentType type) : mComponentType(type)
{
    setColorSpace(space);
}

void cImagePixelDef::setColorSpace(ColorSpace space)
{
    mColorSpace = space;
    mChannelCount = static_cast<uint32_t>(zopImaging::getChannelCount(space));
    updateBytesPerPixel();
}

void cImagePixelDef::setComponentType(ComponentType type)
{
    mComponentType = type;
    updateBytesPerPixel();
}

void cImagePixelDef::setChannelCount(unsigned count)
{
    // An unsupported count throws before any member changes, so the old layout survives.
    setColorSpace(getColorSpaceForChannels(count));
}

ColorSpace cImagePixelDef::getColorSpaceForChannels(unsigned count)
{
    switch (count)
    {
    case 1:
        return kColorSpaceG;
    case 2:
        return kColorSpaceGA;
    case 3:
        return kColorSpaceRGB;
    case 4:
        return kColorSpaceRGBA;
    default:
        throw zopCore::cExceptionBase("Number of channels must be between 1 and 4");
    }
}

void cImagePixelDef::updateBytesPerPixel()
{
    mBytesPerPixel = mChannelCount * zopImaging::getComponentBytes(mComponentType);
}

} // namespace zopImaging
