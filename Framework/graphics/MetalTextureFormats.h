#pragma once

#include "imaging/cImage.h"
#include "platform/gpu/Resources.h"

#include <cstdint>
#include <memory>

namespace zopGraphics
{

// The GPU pixel format for an image: BC1 for compression type 1, unsigned
// integer formats for one-channel images, a one-channel normalised format for
// two-channel images, and four 8-bit channels (BGRA for BGR and BGRA images,
// RGBA otherwise) for three- and four-channel images. The sRGB variant is
// chosen when the target is sRGB and the usage is 0 (a colour texture). Throws
// "Compression method not supported." for other compression types and
// "Unsupported value for ChannelCount (%d)" for other channel counts.
platform::gpu::PixelFormat pixelFormatFor(zopImaging::cImage const& image, bool sRGB, int32_t usage);

// Texture-node filter and wrap codes as sampler settings: filters 0 Linear and 1
// Nearest; one mipmap level means no mipmap filtering, otherwise mipmap filter 0
// is Linear and any other Nearest; wrap 0 clamps to the border colour, 1 to the
// edge, 2 repeats mirrored and any other value repeats.
platform::gpu::sSamplerDescriptor samplerDescriptorFor(int32_t minifyFilter, int32_t magnifyFilter,
                                                       int32_t mipmapLevelCount, int32_t mipmapFilter,
                                                       int32_t wrapS, int32_t wrapT);

// A three-channel image as the four channels a texture takes: RGBA for an RGB
// image, BGRA otherwise, alpha 255, same size and row order.
std::unique_ptr<zopImaging::cImage> expandToFourChannels(zopImaging::cImage const& image);

// Copies rows of four 8-bit channels with premultiplied alpha into straight
// alpha: alpha 0 gives four zero bytes, alpha 255 copies the pixel, any other
// alpha a turns each colour byte c into c × 255 / a (at most 255, for colour
// bytes that exceed their alpha).
void unpremultiplyRows(uint8_t const* source, size_t sourceRowBytes, uint8_t* target, size_t targetRowBytes,
                       uint32_t width, uint32_t height);

} // namespace zopGraphics
