#pragma once

#include "math/ColorChannel.h"

namespace zopMath
{

// Red, green and blue; floats from 0 to 1 or bytes.
template <typename T>
struct Color3
{
    T red{};
    T green{};
    T blue{};

    static const Color3 kBlack;
    static const Color3 kWhite;
    static const Color3 kRed;

    constexpr Color3() = default;
    constexpr Color3(T r, T g, T b) : red(r), green(g), blue(b) {}
    template <typename U>
    constexpr explicit Color3(Color3<U> const& o)
        : red(convertChannel<T>(o.red)), green(convertChannel<T>(o.green)), blue(convertChannel<T>(o.blue))
    {
    }

    constexpr bool operator==(Color3 const&) const = default;

    static constexpr Color3 fromBytes(unsigned char r, unsigned char g, unsigned char b)
    {
        return {channelFromByte<T>(r), channelFromByte<T>(g), channelFromByte<T>(b)};
    }
};

template <typename T>
const Color3<T> Color3<T>::kBlack = Color3<T>::fromBytes(0, 0, 0);
template <typename T>
const Color3<T> Color3<T>::kWhite = Color3<T>::fromBytes(255, 255, 255);
template <typename T>
const Color3<T> Color3<T>::kRed = Color3<T>::fromBytes(255, 0, 0);

} // namespace zopMath
