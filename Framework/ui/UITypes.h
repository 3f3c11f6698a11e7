#pragma once

#include "math/Dimension2.h"
#include "math/Inset.h"
#include "math/Point2.h"
#include "math/Rectangle.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zopUI
{

using Size = zopMath::Dimension2<int>;
using Bounds = zopMath::Rectangle<int>;
using Location = zopMath::Point2<int>;
using Insets = zopMath::Inset<int>;

// A size limit of INT_MAX means no limit.
constexpr int kNoLimit = INT_MAX;
inline constexpr Size kUnlimitedSize{kNoLimit, kNoLimit};

// Orientation of split panes and similar controls.
enum Orientation : int32_t
{
    kVertical = 0,
    kHorizontal = 1
};

// A sum that sticks at the int limits instead of overflowing.
constexpr int saturatingAdd(int a, int b)
{
    int64_t const sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A derived maximum: negative or INT_MAX and above means no limit.
constexpr int limitOrUnbounded(int value)
{
    return value < 0 || value >= kNoLimit ? kNoLimit : value;
}

// The insets side by side, each sum saturating.
constexpr Insets addInsets(Insets const& a, Insets const& b)
{
    return {saturatingAdd(a.left, b.left), saturatingAdd(a.top, b.top), saturatingAdd(a.right, b.right),
            saturatingAdd(a.bottom, b.bottom)};
}

// A size grown by insets: left + right added to the width, top + bottom to the
// height, each sum saturating.
constexpr Size grow(Size const& size, Insets const& insets)
{
    return {saturatingAdd(size.width, saturatingAdd(insets.left, insets.right)),
            saturatingAdd(size.height, saturatingAdd(insets.top, insets.bottom))};
}

// Rounding to the nearest integer, halves away from zero, held inside the int
// range (an inf or NaN share gives 0 rather than undefined behaviour).
inline int roundToInt(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(std::lround(value));
}

// How text that does not fit its box is broken or cut (labels and fields; a
// field takes any other value as word wrapping).
enum LineBreakMode : int32_t
{
    kLineBreakByWordWrapping = 0,
    kLineBreakByCharWrapping = 1,
    kLineBreakByClipping = 2,
    kLineBreakByTruncatingHead = 3,
    kLineBreakByTruncatingTail = 4,
    kLineBreakByTruncatingMiddle = 5
};

} // namespace zopUI
