#pragma once

namespace zopMath
{

// A position in the plane (pixels for int).
template <typename T>
struct Point2
{
    T x{};
    T y{};

    static const Point2 kZero;

    constexpr bool operator==(Point2 const&) const = default;
};

template <typename T>
const Point2<T> Point2<T>::kZero{};

} // namespace zopMath
