/*
 * Maps images and texture-node settings to GPU formats and sampler descriptors, and converts pixel
 * data to fit. A three-channel image gets a four-channel format from pixelFormatFor, so its pixels
 * have to pass through expandToFourChannels before they match that format. The functions keep no
 * state between calls.
 */
#include "graphics/MetalTextureFormats.h"

#include "core/cExceptionBase.h"
#include "imaging/ColorSpace.h"

#include <algorithm>
#include <cstring>

namespace zopGraphics
{

using platform::gpu::PixelFormat;
using platform::gpu::SamplerAddressMode;
using platform::gpu::SamplerMinMagFilter;
using platform::gpu::SamplerMipFilter;

namespace
{

constexpr int kCompressionNone = 0;
constexpr int kCompressionBC1 = 1;

// Relies on the enum placing each sRGB format directly after its linear counterpart. Pass only
// formats for which that holds, such as the BC1, RGBA8 and BGRA8 ones used below; any other would
// silently become its neighbour.
PixelFormat withSRGB(PixelFormat format, bool sRGB)
{
    return sRGB ? static_cast<PixelFormat>(static_cast<uint32_t>(format) + 1) : format;
}

SamplerMinMagFilter filterFor(int32_t code)
{
    return code == 0 ? SamplerMinMagFilter::Linear : SamplerMinMagFilter::Nearest;
}

SamplerAddressMode addressModeFor(int32_t wrap)
{
    switch (wrap)
    {
    case 0:
        return SamplerAddressMode::ClampToBorderColor;
    case 1:
        return SamplerAddressMode::ClampToEdge;
    case 2:
        return SamplerAddressMode::MirrorRepeat;
    default:
        return SamplerAddressMode::Repeat;
    }
}

} // namespace

PixelFormat pixelFormatFor(zopImaging::cImage const& image, bool sRGB, int32_t usage)
{
    // Only a colour texture is stored gamma-encoded; for other usages the sampled numbers must
    // arrive unchanged, even on an sRGB target.
    bool const colorTexture = sRGB && usage == 0;
    int const compression = image.getCompressionType();
    // Compression is decided first, so the channel count and component type of a BC1 image are
    // never consulted.
    if (compression == kCompressionBC1)
        return withSRGB(PixelFormat::BC1_RGBA, colorTexture);
    if (compression != kCompressionNone)
        throw zopCore::cExceptionBase("Compression method not supported.");
    // Affects only one- and two-channel images; the formats for three and four channels are 8-bit
    // whatever the component type.
    bool const wide = image.getComponentType() != zopImaging::kComponentUInt8;
    zopImaging::ColorSpace const space = image.getColorSpace();
    switch (image.getChannelCount())
    {
    case 1:
        return wide ? PixelFormat::R16Uint : PixelFormat::R8Uint;
    case 2:
        return wide ? PixelFormat::R16Unorm : PixelFormat::R8Unorm;
    case 3:
        return withSRGB(space == zopImaging::kColorSpaceBGR ? PixelFormat::BGRA8Unorm
                                                            : PixelFormat::RGBA8Unorm,
                        colorTexture);
    case 4:
        return withSRGB(space == zopImaging::kColorSpaceBGRA ? PixelFormat::BGRA8Unorm
                                                             : PixelFormat::RGBA8Unorm,
                        colorTexture);
    default:
        throw zopCore::cExceptionBase(zopCore::cString::format("Unsupported value for ChannelCount (%d)",
                                                               static_cast<int>(image.getChannelCount())));
    }
}

platform::gpu::sSamplerDescriptor samplerDescriptorFor(int32_t minifyFilter, int32_t magnifyFilter,
                                                       int32_t mipmapLevelCount, int32_t mipmapFilter,
                                                       int32_t wrapS, int32_t wrapT)
{
    platform::gpu::sSamplerDescriptor descriptor;
    descriptor.minFilter = filterFor(minifyFilter);
    descriptor.magFilter = filterFor(magnifyFilter);
    // Only a count of exactly 1 switches mipmapping off; any other count, 0 included, takes the
    // filter from mipmapFilter.
    if (mipmapLevelCount == 1)
        descriptor.mipFilter = SamplerMipFilter::NotMipmapped;
    else
        descriptor.mipFilter = mipmapFilter == 0 ? SamplerMipFilter::Linear : SamplerMipFilter::Nearest;
    descriptor.sAddressMode = addressModeFor(wrapS);
    descriptor.tAddressMode = addressModeFor(wrapT);
    return descriptor;
}

std::unique_ptr<zopImaging::cImage> expandToFourChannels(zopImaging::cImage const& image)
{
    // RGB becomes RGBA and BGR becomes BGRA, the channel orders pixelFormatFor picks for those
    // two, so red and blue are not swapped on upload.
    zopImaging::ColorSpace const space = image.getColorSpace() == zopImaging::kColorSpaceRGB
                                             ? zopImaging::kColorSpaceRGBA
                                             : zopImaging::kColorSpaceBGRA;
    auto expanded = std::make_unique<zopImaging::cImage>(image.getRowOrder(), image.getSize(), space,
                                                         zopImaging::kComponentUInt8);
    expanded->copyPixels(image, 255);
    return expanded;
}

// Both row sizes must be at least width * 4. They may be larger and may differ; padding at the end
// of a target row is left untouched. The buffers must not overlap, since whole pixels are copied
// with memcpy.
void unpremultiplyRows(uint8_t const* source, size_t sourceRowBytes, uint8_t* target, size_t targetRowBytes,
                       uint32_t width, uint32_t height)
{
    for (uint32_t row = 0; row < height; ++row)
    {
        uint8_t const* in = source + row * sourceRowBytes;
        uint8_t* out = target + row * targetRowBytes;
        for (uint32_t x = 0; x < width; ++x, in += 4, out += 4)
        {
            unsigned const alpha = in[3];
            // Handled apart because the general case divides by alpha.
            if (alpha == 0)
                std::memset(out, 0, 4);
            else if (alpha == 255)
                std::memcpy(out, in, 4);
            else
            {
                // The division truncates: colour 64 at alpha 128 gives 16320 / 128 = 127. Colour
                // 200 at alpha 100 would give 510 and is held at 255, which would otherwise wrap
                // in the cast to a byte.
                for (int channel = 0; channel < 3; ++channel)
                    out[channel] = static_cast<uint8_t>(std::min(in[channel] * 255u / alpha, 255u));
                out[3] = static_cast<uint8_t>(alpha);
            }
        }
    }
}

} // namespace zopGraphics
