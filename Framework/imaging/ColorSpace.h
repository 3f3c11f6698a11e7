#pragma once

#include "core/cString.h"

#include <cstdint>

namespace zopImaging
{

// The channel layout of a pixel. Values 0 and 1 are grey, 2 to 5 colour.
enum ColorSpace : int32_t
{
    kColorSpaceG = 0,
    kColorSpaceGA = 1,
    kColorSpaceRGB = 2,
    kColorSpaceRGBA = 3,
    kColorSpaceBGR = 4,
    kColorSpaceBGRA = 5,
};

// The width of one pixel component: 0 is 8-bit unsigned, any other value 16-bit
// unsigned (the system uses 2).
enum ComponentType : int32_t
{
    kComponentUInt8 = 0,
    kComponentUInt16 = 2,
};

// Bytes of one component of the given type.
inline unsigned getComponentBytes(ComponentType type)
{
    return type == kComponentUInt8 ? 1u : 2u;
}

// "G_COLOR_SPACE" ... "BGRA_COLOR_SPACE"; an empty text outside 0..5.
zopCore::cString getColorSpaceName(ColorSpace space);
// The colour space of a text name, compared without regard to case; throws
// "Unknown color space '%s" for any other text.
ColorSpace parseColorSpace(zopCore::cString const& name);

// Channel count (0 outside 0..5) and channel indexes (-1 when the pixel has no
// such channel or the value is outside 0..5).
int getChannelCount(ColorSpace space);
int getChannelCount(ColorSpace const* space);
int getAlphaIndex(ColorSpace space);
int getAlphaIndex(ColorSpace const* space);
int getRedIndex(ColorSpace space);
int getRedIndex(ColorSpace const* space);
int getGreenIndex(ColorSpace space);
int getGreenIndex(ColorSpace const* space);
int getBlueIndex(ColorSpace space);
int getBlueIndex(ColorSpace const* space);
int getGreyIndex(ColorSpace space);
int getGreyIndex(ColorSpace const* space);

// True when both spaces are grey or both are colour.
bool isSameColorKind(ColorSpace a, ColorSpace b);
// The space without its alpha channel (GA -> G, RGBA -> RGB, BGRA -> BGR).
ColorSpace withoutAlpha(ColorSpace space);
bool areEqual(ColorSpace a, ColorSpace b);

} // namespace zopImaging
