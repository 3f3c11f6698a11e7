/*
 * Converts single pixels between the 8-bit colour layouts, and to and from a 16-bit layout with
 * five bits per colour. The three lookup methods at the end hand out a function pointer to call
 * per pixel, or null for a colour space they do not cover. The converters keep no state and go by
 * byte position alone, so one swap of the first and third byte serves RGB to BGR and the way back.
 * The byte-layout converters also work when source and target are the same pixel.
 */
#include "imaging/cPixelConversion.h"

#include <cstring>

namespace zopImaging
{
namespace
{

void convert8To8(unsigned char* target, unsigned char const* source, unsigned char)
{
    *target = *source;
}

void convert16To16(unsigned char* target, unsigned char const* source, unsigned char)
{
    std::memmove(target, source, 2);
}

// The five bits land at the top of the byte and the low three stay zero, so the largest field, 31,
// becomes 248 and not 255.
unsigned char field5(uint16_t value, int shift)
{
    return static_cast<unsigned char>(((value >> shift) & 0x1F) << 3);
}

// Drops the low three bits of each colour and leaves bit 0 clear. For example (255, 128, 8) gives
// the fields 31, 16 and 1, packed as 0xFC02.
uint16_t pack16(unsigned char red, unsigned char green, unsigned char blue)
{
    return static_cast<uint16_t>((red >> 3) << 11 | (green >> 3) << 6 | (blue >> 3) << 1);
}

} // namespace

void cPixelConversion::convert24To24(unsigned char* target, unsigned char const* source, unsigned char)
{
    if (target != source)
        std::memmove(target, source, 3);
}

void cPixelConversion::convert32To32(unsigned char* target, unsigned char const* source, unsigned char)
{
    if (target != source)
        std::memmove(target, source, 4);
}

void cPixelConversion::convertRGB24ToBGR24(unsigned char* target, unsigned char const* source, unsigned char)
{
    // All three bytes are read before the first write; otherwise an in-place swap would read back
    // a byte it had just overwritten.
    unsigned char const s0 = source[0], s1 = source[1], s2 = source[2];
    target[0] = s2;
    target[1] = s1;
    target[2] = s0;
}

void cPixelConversion::convertRGB24ToRGBA32(unsigned char* target, unsigned char const* source,
                                            unsigned char alpha)
{
    // The target pixel is a byte longer than the source. A row widened in place must therefore run
    // from its last pixel to its first, as pixel 0 writes byte 3, where pixel 1 begins. The two
    // ranges can then partly overlap, which memmove allows.
    if (target != source)
        std::memmove(target, source, 3);
    target[3] = alpha;
}

void cPixelConversion::convertRGB24ToBGRA32(unsigned char* target, unsigned char const* source,
                                            unsigned char alpha)
{
    convertRGB24ToBGR24(target, source, alpha);
    target[3] = alpha;
}

void cPixelConversion::convertRGBA32ToBGRA32(unsigned char* target, unsigned char const* source,
                                             unsigned char)
{
    // The source has its own alpha, which is carried over; the alpha argument is ignored.
    unsigned char const s0 = source[0], s1 = source[1], s2 = source[2], s3 = source[3];
    target[0] = s2;
    target[1] = s1;
    target[2] = s0;
    target[3] = s3;
}

void cPixelConversion::convertRGBA32ToRGB24(unsigned char* target, unsigned char const* source, unsigned char)
{
    if (target != source)
        std::memmove(target, source, 3);
}

void cPixelConversion::convertRGBA32ToBGR24(unsigned char* target, unsigned char const* source,
                                            unsigned char alpha)
{
    // The 24-bit swap reads just the first three source bytes, so it fits a 32-bit source too and
    // the source alpha is dropped.
    convertRGB24ToBGR24(target, source, alpha);
}

void cPixelConversion::convertRGBA16ToRGB24(uint16_t value, unsigned char* target, unsigned char)
{
    target[0] = field5(value, 11);
    target[1] = field5(value, 6);
    target[2] = field5(value, 1);
}

void cPixelConversion::convertRGBA16ToRGBA32(uint16_t value, unsigned char* target, unsigned char alpha)
{
    // Alpha comes from the caller; bit 0 of the value is not read.
    convertRGBA16ToRGB24(value, target, alpha);
    target[3] = alpha;
}

void cPixelConversion::convertRGBA16ToBGR24(uint16_t value, unsigned char* target, unsigned char)
{
    target[0] = field5(value, 1);
    target[1] = field5(value, 6);
    target[2] = field5(value, 11);
}

void cPixelConversion::convertRGBA16ToBGRA32(uint16_t value, unsigned char* target, unsigned char alpha)
{
    convertRGBA16ToBGR24(value, target, alpha);
    target[3] = alpha;
}

void cPixelConversion::convertRGBToRGB16(unsigned char const* source, uint16_t& value)
{
    value = pack16(source[0], source[1], source[2]);
}

void cPixelConversion::convertBGRToRGB16(unsigned char const* source, uint16_t& value)
{
    value = pack16(source[2], source[1], source[0]);
}

cPixelConversion::Converter cPixelConversion::getConverter(ColorSpace target, ColorSpace source)
{
    if (target == source && (source == kColorSpaceG || source == kColorSpaceGA))
        return source == kColorSpaceG ? convert8To8 : convert16To16;
    // This test and the table index both need the four colour enumerators to be consecutive, in
    // the order RGB, RGBA, BGR, BGRA.
    if (source < kColorSpaceRGB || source > kColorSpaceBGRA || target < kColorSpaceRGB ||
        target > kColorSpaceBGRA)
        return nullptr;
    // Rows: source RGB, RGBA, BGR, BGRA; columns: target in the same order.
    static constexpr Converter kTable[4][4] = {
        {convert24To24, convertRGB24ToRGBA32, convertRGB24ToBGR24, convertRGB24ToBGRA32},
        {convertRGBA32ToRGB24, convert32To32, convertRGBA32ToBGR24, convertRGBA32ToBGRA32},
        {convertRGB24ToBGR24, convertRGB24ToBGRA32, convert24To24, convertRGB24ToRGBA32},
        {convertRGBA32ToBGR24, convertRGBA32ToBGRA32, convertRGBA32ToRGB24, convert32To32},
    };
    // The BGR and BGRA rows reuse the RGB functions: BGR to BGRA keeps the byte order, so it is
    // the same work as RGB to RGBA.
    return kTable[source - kColorSpaceRGB][target - kColorSpaceRGB];
}

cPixelConversion::FromRGBA16Converter cPixelConversion::getFromRGBA16Converter(ColorSpace target)
{
    switch (target)
    {
    case kColorSpaceRGB:
        return convertRGBA16ToRGB24;
    case kColorSpaceRGBA:
        return convertRGBA16ToRGBA32;
    case kColorSpaceBGR:
        return convertRGBA16ToBGR24;
    case kColorSpaceBGRA:
        return convertRGBA16ToBGRA32;
    default:
        return nullptr;
    }
}

cPixelConversion::ToRGBA16Converter cPixelConversion::getToRGBA16Converter(ColorSpace source)
{
    switch (source)
    {
    // The packing reads three bytes and no alpha, so the layouts with and without alpha share a
    // function.
    case kColorSpaceRGB:
    case kColorSpaceRGBA:
        return convertRGBToRGB16;
    case kColorSpaceBGR:
    case kColorSpaceBGRA:
        return convertBGRToRGB16;
    default:
        return nullptr;
    }
}

} // namespace zopImaging
