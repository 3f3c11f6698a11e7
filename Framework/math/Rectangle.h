#pragma once

namespace zopMath
{

// An axis-aligned rectangle: origin x, y and its width and height.
template <typename T>
struct Rectangle
{
    T x{};
    T y{};
    T width{};
    T height{};

    static const Rectangle kZeroRectangle;

    constexpr bool operator==(Rectangle const&) const = default;
};

template <typename T>
const Rectangle<T> Rectangle<T>::kZeroRectangle{};

} // namespace zopMath
