#pragma once

#include "platform/graphics2d/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::graphics2d
{

// Decodes PNG or JPEG bytes (told apart by their signature) into 8-bit RGBA
// rows, or RGB when the source has no alpha; grey, palette and 16-bit sources
// are expanded. Nothing for bytes that are not a complete image of either kind.
std::optional<sBitmap> decodeImage(uint8_t const* bytes, size_t size);

// PNG of a bitmap of 1 to 4 channels; nothing when the bitmap is inconsistent.
std::optional<std::vector<uint8_t>> encodePng(sBitmap const& bitmap);
// Baseline JPEG of a grey or RGB bitmap at the given quality (1..100); alpha
// channels are dropped. Nothing when the bitmap is inconsistent.
std::optional<std::vector<uint8_t>> encodeJpeg(sBitmap const& bitmap, int quality = 90);

} // namespace platform::graphics2d
