#pragma once

#include <cmath>

namespace zopCore
{

// The nearest int, halves rounded away from zero.
inline int roundToInt(float value)
{
    return static_cast<int>(std::lround(value));
}

// The smallest whole value not below the argument.
inline float ceiling(float value)
{
    return std::ceil(value);
}

} // namespace zopCore
