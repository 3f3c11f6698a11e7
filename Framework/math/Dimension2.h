#pragma once

namespace zopMath
{

// A size: width and height.
template <typename T>
struct Dimension2
{
    T width{};
    T height{};

    static const Dimension2 kZeroDimension;

    constexpr bool operator==(Dimension2 const&) const = default;
};

template <typename T>
const Dimension2<T> Dimension2<T>::kZeroDimension{};

} // namespace zopMath
