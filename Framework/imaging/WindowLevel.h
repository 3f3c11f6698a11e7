#pragma once

#include <cstdint>

namespace zopImaging
{

class cImage;

// Turns a 16-bit grey image into the target's pixels through a grey window.
// The target takes the source's size and keeps its own colour space and
// component type. A source of more than one channel is copied as it is (alpha
// 255). Otherwise each value v gives: transparent black for the empty value;
// else, with low = level - width / 2, grey 0 at or below low, 255 above
// low + width and (v - low) * 255 / width between, opaque.
void applyWindowLevel(cImage const& source, cImage& target, int16_t level, int16_t width, int16_t emptyValue);

} // namespace zopImaging
