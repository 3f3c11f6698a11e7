#pragma once

#include "imaging/cImage.h"

#include <memory>

namespace zopImaging
{

// Converts whole images between colour spaces with the one-pixel converters.
class cImageConversion
{
public:
    virtual ~cImageConversion() = default;

    // A new image of the target space with the source's size and row order and
    // 8-bit components; a copy when the source is already in the target space;
    // null when either space is grey (and they differ).
    static std::unique_ptr<cImage> convert(ColorSpace target, cImage const& source);
    // Fills target from source; false when a grey space is involved.
    static bool convertInto(cImage& target, cImage const& source);
    // Converts pixel by pixel in memory order; false without a converter. The
    // target's change event is not fired.
    static bool convertPixels(cImage& target, cImage const& source);
};

} // namespace zopImaging
