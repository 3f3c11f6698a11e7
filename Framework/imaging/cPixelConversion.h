#pragma once

#include "imaging/ColorSpace.h"

#include <cstdint>

namespace zopImaging
{

// One-pixel converters between the 8-bit colour layouts, and the 16-bit RGBA5551
// layout (red bits 15-11, green 10-6, blue 5-1, alpha bit 0). The byte-layout
// converters take (target, source, alpha); alpha is written where the target has
// an alpha channel and the source has none.
class cPixelConversion
{
public:
    using Converter = void (*)(unsigned char* target, unsigned char const* source, unsigned char alpha);
    using FromRGBA16Converter = void (*)(uint16_t value, unsigned char* target, unsigned char alpha);
    using ToRGBA16Converter = void (*)(unsigned char const* source, uint16_t& value);

    static void convert24To24(unsigned char* target, unsigned char const* source, unsigned char alpha);
    static void convert32To32(unsigned char* target, unsigned char const* source, unsigned char alpha);
    static void convertRGB24ToBGR24(unsigned char* target, unsigned char const* source, unsigned char alpha);
    static void convertRGB24ToRGBA32(unsigned char* target, unsigned char const* source, unsigned char alpha);
    static void convertRGB24ToBGRA32(unsigned char* target, unsigned char const* source, unsigned char alpha);
    static void convertRGBA32ToBGRA32(unsigned char* target, unsigned char const* source,
                                      unsigned char alpha);
    static void convertRGBA32ToRGB24(unsigned char* target, unsigned char const* source, unsigned char alpha);
    static void convertRGBA32ToBGR24(unsigned char* target, unsigned char const* source, unsigned char alpha);

    static void convertRGBA16ToRGB24(uint16_t value, unsigned char* target, unsigned char alpha);
    static void convertRGBA16ToRGBA32(uint16_t value, unsigned char* target, unsigned char alpha);
    static void convertRGBA16ToBGR24(uint16_t value, unsigned char* target, unsigned char alpha);
    static void convertRGBA16ToBGRA32(uint16_t value, unsigned char* target, unsigned char alpha);
    static void convertRGBToRGB16(unsigned char const* source, uint16_t& value);
    static void convertBGRToRGB16(unsigned char const* source, uint16_t& value);

    // The converter for a pair of colour spaces; null when either is grey (and
    // the two differ). Two equal grey spaces give a plain byte copy.
    static Converter getConverter(ColorSpace target, ColorSpace source);
    static FromRGBA16Converter getFromRGBA16Converter(ColorSpace target);
    static ToRGBA16Converter getToRGBA16Converter(ColorSpace source);
};

} // namespace zopImaging
