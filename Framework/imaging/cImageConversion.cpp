/*
 * Turns an image of one colour space into another by walking both buffers pixel by pixel with a
 * converter picked for the pair of spaces. convert allocates the result and passes it to
 * convertInto, which settles equal and grey spaces before convertPixels runs the loop. Failure
 * comes back as null or false.
 */
#include "imaging/cImageConversion.h"

#include "imaging/cPixelConversion.h"

#include <algorithm>

namespace zopImaging
{
namespace
{

bool isGrey(ColorSpace space)
{
    return space == kColorSpaceG || space == kColorSpaceGA;
}

} // namespace

std::unique_ptr<cImage> cImageConversion::convert(ColorSpace target, cImage const& source)
{
    if (source.getColorSpace() == target)
        return std::make_unique<cImage>(source);
    if (isGrey(source.getColorSpace()) || isGrey(target))
        return nullptr;
    // The result takes the source's row order, so convertPixels can pair pixels by memory position
    // without flipping rows.
    auto image = std::make_unique<cImage>(source.getRowOrder(), source.getSize(), target, kComponentUInt8);
    if (!convertInto(*image, source))
        return nullptr;
    return image;
}

bool cImageConversion::convertInto(cImage& target, cImage const& source)
{
    if (target.getColorSpace() == source.getColorSpace())
    {
        target.copyPixels(source, 255);
        return true;
    }
    if (isGrey(target.getColorSpace()) || isGrey(source.getColorSpace()))
        return false;
    return convertPixels(target, source);
}

bool cImageConversion::convertPixels(cImage& target, cImage const& source)
{
    cPixelConversion::Converter converter =
        cPixelConversion::getConverter(target.getColorSpace(), source.getColorSpace());
    // A source of another component type is narrowed below, but such a target is refused because
    // the loop writes 8-bit components.
    if (!converter || target.getComponentType() != kComponentUInt8)
        return false;
    if (source.getComponentType() != kComponentUInt8)
    {
        // The converters move 8-bit components: narrow a 16-bit source first.
        cImage narrow(source.getRowOrder(), source.getSize(), source.getColorSpace(), kComponentUInt8);
        narrow.copyPixels(source, 255);
        // The copy is 8-bit, so the second call skips this branch and the recursion ends after one
        // level.
        return convertPixels(target, narrow);
    }
    // An image without bytes leaves nothing to convert, which counts as success.
    if (target.getDataSize() == 0 || source.getDataSize() == 0)
        return true;
    unsigned const targetStep = target.getBytesPerPixel();
    unsigned const sourceStep = source.getBytesPerPixel();
    // Rows are packed, so memory order visits every pixel; the count stops at the
    // pixels both buffers hold, whatever spare bytes end them.
    uint64_t const targetPixels = uint64_t{target.getWidth()} * target.getHeight();
    uint64_t const sourcePixels = uint64_t{source.getWidth()} * source.getHeight();
    uint64_t const count = std::min(targetPixels, sourcePixels);
    unsigned char* to = target.getData();
    unsigned char const* from = source.getConstData();
    for (uint64_t i = 0; i < count; ++i, to += targetStep, from += sourceStep)
        converter(to, from, 255);
    return true;
}

} // namespace zopImaging
