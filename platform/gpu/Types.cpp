/*
 * Answers size and kind questions about pixel formats from the enumeration value alone, so they
 * need no GL context.
 */
#include "platform/gpu/Types.h"

namespace platform::gpu
{

size_t bytesPerPixel(PixelFormat format)
{
    switch (format)
    {
    case PixelFormat::R8Unorm:
    case PixelFormat::R8Uint:
        return 1;
    case PixelFormat::R16Unorm:
    case PixelFormat::R16Uint:
        return 2;
    case PixelFormat::RGBA8Unorm:
    case PixelFormat::RGBA8Unorm_sRGB:
    case PixelFormat::BGRA8Unorm:
    case PixelFormat::BGRA8Unorm_sRGB:
    case PixelFormat::Depth32Float:
        return 4;
    // Block-compressed formats have no size per pixel; cTexture tests isCompressed before it
    // divides by the result.
    default:
        return 0;
    }
}

bool isCompressed(PixelFormat format)
{
    return format == PixelFormat::BC1_RGBA || format == PixelFormat::BC1_RGBA_sRGB;
}

bool isDepth(PixelFormat format)
{
    return format == PixelFormat::Depth32Float;
}

} // namespace platform::gpu
