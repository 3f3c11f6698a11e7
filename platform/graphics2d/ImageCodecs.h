#pragma once

#include "platform/graphics2d/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform::graphics2d
{

// Decodes PNG or JPEG bytes (told apart by their signature) into 8-bit RGBA
// rows, or RGB when the source has no alpha; grey, palette and 16-bit sources
// are expanded. Nothing for bytes that are not a complete image of either kind.
std::optional<sBitmap> decodeImage(uint8_t const* bytes, size_t size);

// Where decodeImageInto writes the pixels, asked once the size is known: the
// address of width * height * channels bytes, rows packed and top first, or null
// to refuse the image.
using PixelTarget = std::function<uint8_t*(unsigned width, unsigned height, unsigned channels)>;
// The most pixels (width x height) a decoded image may have; larger ones are
// refused before anything is allocated.
constexpr uint64_t kMaxDecodedPixels = uint64_t(1) << 26;

enum class eDecodeResult
{
    kDecoded,
    kUnreadable, // not a complete image of either kind, or the target refused it
    kTooLarge    // more than kMaxDecodedPixels
};

// Decodes as decodeImage does, straight into the target's memory (nothing is
// allocated for the pixels, nothing copied). Unless decoded, the target's memory
// holds nothing of use.
eDecodeResult decodeImageInto(uint8_t const* bytes, size_t size, PixelTarget const& target);

// PNG of a bitmap of 1 to 4 channels; nothing when the bitmap is inconsistent.
std::optional<std::vector<uint8_t>> encodePng(sBitmap const& bitmap);
// Baseline JPEG of a grey or RGB bitmap at the given quality (1..100); alpha
// channels are dropped. Nothing when the bitmap is inconsistent.
std::optional<std::vector<uint8_t>> encodeJpeg(sBitmap const& bitmap, int quality = 90);

} // namespace platform::graphics2d
