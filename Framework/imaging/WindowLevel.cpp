/*
 * Maps single-channel values to grey levels through a window, pixel by pixel. applyWindowLevel
 * shapes the target and reads the source, windowGrey picks the grey, and writePixel spreads it
 * over the target's channels.
 */
#include "imaging/WindowLevel.h"

#include "imaging/ColorSpace.h"
#include "imaging/cImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zopImaging
{

namespace
{

uint8_t windowGrey(int v, int low, int width)
{
    if (v <= low)
        return 0;
    if (v > low + width)
        return 255;
    // Level 40 and width 400 give low = -160, so v = 40 yields 200 * 255 / 400 = 127. The int
    // product cannot overflow with 16-bit inputs.
    return static_cast<uint8_t>((v - low) * 255 / width);
}

// One pixel of the target's format from a grey value and an alpha.
void writePixel(unsigned char* out, int channels, int alphaIndex, bool wide, uint8_t grey, uint8_t alpha)
{
    for (int c = 0; c < channels; ++c)
    {
        uint8_t const value = c == alphaIndex ? alpha : grey;
        if (wide)
        {
            // Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535 and full
            // scale stays full scale.
            uint16_t const v16 = static_cast<uint16_t>(value * 257);
            std::memcpy(out + 2 * c, &v16, 2);
        }
        else
            out[c] = value;
    }
}

} // namespace

void applyWindowLevel(cImage const& source, cImage& target, int16_t level, int16_t width, int16_t emptyValue)
{
    target.resize(source.getSize(), target.getColorSpace(), target.getComponentType(), false);
    if (getChannelCount(source.getColorSpace()) != 1)
    {
        target.copyPixels(source, 255);
        return;
    }
    int const low = level - width / 2;
    // Avoids a division by zero. Width 0 at level 100 becomes a hard threshold: 100 gives 0 and
    // 101 gives 255.
    int const w = width > 0 ? width : 1;
    // When the row orders differ, rows are mirrored: row 0 of 10 goes to row 9.
    bool const reversed = source.getRowOrder() != target.getRowOrder();
    unsigned const height = source.getHeight();
    int const channels = getChannelCount(target.getColorSpace());
    int const alphaIndex = getAlphaIndex(target.getColorSpace());
    bool const wide = target.getComponentType() != kComponentUInt8;
    unsigned const targetBytes = target.getBytesPerPixel();
    unsigned char* const data = target.getWritableData();
    std::vector<uint8_t> raw(std::max(2u, source.getBytesPerPixel()), 0);
    for (unsigned y = 0; y < height; ++y)
    {
        unsigned const targetY = reversed ? height - 1 - y : y;
        unsigned char* row = data + static_cast<size_t>(targetY) * target.getRowBytes();
        for (unsigned x = 0; x < source.getWidth(); ++x)
        {
            source.getPixel(x, y, raw.data());
            int16_t v = 0;
            if (source.getBytesPerPixel() >= 2)
                std::memcpy(&v, raw.data(), 2);
            else
                v = raw[0];
            unsigned char* const out = row + static_cast<size_t>(x) * targetBytes;
            // Tested before the window, so the empty value stays transparent even when it lies
            // inside the window. A target without alpha just gets black.
            if (v == emptyValue)
                writePixel(out, channels, alphaIndex, wide, 0, 0);
            else
                writePixel(out, channels, alphaIndex, wide, windowGrey(v, low, w), 255);
        }
    }
}

} // namespace zopImaging
