#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>

namespace zopMath
{

// Colour channels come in two forms: floats from 0 to 1 and bytes from 0 to 255.
// A byte b is the float b / 255; a float f is the byte round(f * 255), clamped
// to 0..255.
template <typename T>
constexpr T channelFromByte(unsigned char byte)
{
    if constexpr (std::floating_point<T>)
        return static_cast<T>(byte) / T(255);
    else
        return static_cast<T>(byte);
}

template <typename To, typename From>
constexpr To convertChannel(From value)
{
    if constexpr (std::floating_point<From> == std::floating_point<To>)
        return static_cast<To>(value);
    else if constexpr (std::floating_point<From>)
        return static_cast<To>(std::clamp(std::round(value * From(255)), From(0), From(255)));
    else
        return channelFromByte<To>(static_cast<unsigned char>(value));
}

} // namespace zopMath
