#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::graphics2d
{

// A raster the platform codecs and drawing take and give: 8-bit components,
// 1 to 4 channels (grey, grey + alpha, RGB, RGBA), rows packed and top first.
// Alpha is straight, never premultiplied.
struct sBitmap
{
    unsigned mWidth = 0;
    unsigned mHeight = 0;
    unsigned mChannels = 4;
    std::vector<uint8_t> mPixels;

    size_t getRowBytes() const { return static_cast<size_t>(mWidth) * mChannels; }
    bool hasAlpha() const { return mChannels == 2 || mChannels == 4; }
};

using BitmapRef = std::shared_ptr<sBitmap const>;

} // namespace platform::graphics2d
