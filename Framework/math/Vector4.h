/*
 * A four-component value type in which w takes part in arithmetic, comparison, dot product and
 * length just like the other three.
 */
#pragma once

#include "math/Vector3.h"

#include <cmath>
#include <concepts>

namespace zopMath
{

// Four consecutive components x, y, z, w.
template <typename T>
struct Vector4
{
    T x{};
    T y{};
    T z{};
    T w{};

    static const Vector4 zero;

    constexpr Vector4() = default;
    constexpr Vector4(T xValue, T yValue, T zValue, T wValue) : x(xValue), y(yValue), z(zValue), w(wValue) {}
    // Appends w to a three-component vector; xyz() takes it off again.
    constexpr Vector4(Vector3<T> const& v, T wValue) : x(v.x), y(v.y), z(v.z), w(wValue) {}

    // Unchecked: every index other than 0, 1 and 2 selects w.
    constexpr T& operator[](int index) { return index == 0 ? x : index == 1 ? y : index == 2 ? z : w; }
    constexpr T const& operator[](int index) const
    {
        return index == 0 ? x : index == 1 ? y : index == 2 ? z : w;
    }

    constexpr Vector4 operator+(Vector4 const& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 const& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(T s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(Vector4 const&) const = default;

    // Includes w, so (1, 2, 3, 1) with itself gives 1 + 4 + 9 + 1 = 15.
    constexpr T dot(Vector4 const& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6).
    constexpr Vector3<T> xyz() const { return {x, y, z}; }

    T length() const requires std::floating_point<T> { return std::sqrt(dot(*this)); }
};

template <typename T>
const Vector4<T> Vector4<T>::zero{};

} // namespace zopMath
