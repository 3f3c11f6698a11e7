#pragma once

#include "math/Color3.h"
#include "math/ColorChannel.h"

namespace zopMath
{

// Red, green, blue and alpha; floats from 0 to 1 or bytes.
template <typename T>
struct Color4
{
    T red{};
    T green{};
    T blue{};
    T alpha{};

    static const Color4 kClear;
    static const Color4 kBlack;
    static const Color4 kWhite;
    static const Color4 kRed;
    static const Color4 kGreen;
    static const Color4 kBlue;
    static const Color4 kCyan;
    static const Color4 kMagenta;
    static const Color4 kYellow;
    static const Color4 kGray;

    constexpr Color4() = default;
    constexpr Color4(T r, T g, T b, T a) : red(r), green(g), blue(b), alpha(a) {}
    template <typename U>
    constexpr explicit Color4(Color4<U> const& o)
        : red(convertChannel<T>(o.red)), green(convertChannel<T>(o.green)), blue(convertChannel<T>(o.blue)),
          alpha(convertChannel<T>(o.alpha))
    {
    }

    constexpr bool operator==(Color4 const&) const = default;

    static constexpr Color4 fromBytes(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
    {
        return {channelFromByte<T>(r), channelFromByte<T>(g), channelFromByte<T>(b), channelFromByte<T>(a)};
    }
};

template <typename T>
const Color4<T> Color4<T>::kClear = Color4<T>::fromBytes(0, 0, 0, 0);
template <typename T>
const Color4<T> Color4<T>::kBlack = Color4<T>::fromBytes(0, 0, 0, 255);
template <typename T>
const Color4<T> Color4<T>::kWhite = Color4<T>::fromBytes(255, 255, 255, 255);
template <typename T>
const Color4<T> Color4<T>::kRed = Color4<T>::fromBytes(255, 0, 0, 255);
template <typename T>
const Color4<T> Color4<T>::kGreen = Color4<T>::fromBytes(0, 255, 0, 255);
template <typename T>
const Color4<T> Color4<T>::kBlue = Color4<T>::fromBytes(0, 0, 255, 255);
template <typename T>
const Color4<T> Color4<T>::kCyan = Color4<T>::fromBytes(0, 255, 255, 255);
template <typename T>
const Color4<T> Color4<T>::kMagenta = Color4<T>::fromBytes(255, 0, 255, 255);
template <typename T>
const Color4<T> Color4<T>::kYellow = Color4<T>::fromBytes(255, 255, 0, 255);
template <typename T>
const Color4<T> Color4<T>::kGray = Color4<T>::fromBytes(127, 127, 127, 255);

} // namespace zopMath
