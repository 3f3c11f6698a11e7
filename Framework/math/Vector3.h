/*
 * Provides the three-component arithmetic that the transforms build on, along with a tolerance
 * comparison that their setters use to ignore small changes. Operators return new values, and the
 * compound forms assign a finished result, so an operand may be the vector itself.
 */
#pragma once

#include <cmath>
#include <concepts>

namespace zopMath
{

// Three consecutive components x, y, z.
template <typename T>
struct Vector3
{
    T x{};
    T y{};
    T z{};

    static const Vector3 zero;

    constexpr Vector3() = default;
    constexpr Vector3(T xValue, T yValue, T zValue) : x(xValue), y(yValue), z(zValue) {}

    // Unchecked: 0 and 1 select x and y, and every other index selects z.
    constexpr T& operator[](int index) { return index == 0 ? x : index == 1 ? y : z; }
    constexpr T const& operator[](int index) const { return index == 0 ? x : index == 1 ? y : z; }

    constexpr Vector3 operator+(Vector3 const& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 const& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(T s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(T s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 const& o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 const& o) { return *this = *this - o; }
    constexpr Vector3& operator*=(T s) { return *this = *this * s; }
    // Exact comparison without tolerance; a NaN component makes a vector unequal even to itself.
    constexpr bool operator==(Vector3 const&) const = default;

    constexpr T dot(Vector3 const& o) const { return x * o.x + y * o.y + z * o.z; }
    // Operand order sets the sign: (1, 0, 0) cross (0, 1, 0) is (0, 0, 1), and swapped it is (0,
    // 0, -1).
    constexpr Vector3 cross(Vector3 const& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    // Component-wise product (scale factors).
    constexpr Vector3 multiplyComponents(Vector3 const& o) const { return {x * o.x, y * o.y, z * o.z}; }

    // (2, 3, 6) gives the root of 49, which is 7. The squares can overflow first: a float
    // component of 1e20 yields infinity.
    T length() const requires std::floating_point<T> { return std::sqrt(dot(*this)); }

    // Divides by the length and returns the length; a zero vector stays zero.
    T normalize() requires std::floating_point<T>
    {
        T const l = length();
        if (l != 0)
            *this = *this / l;
        return l;
    }
};

template <typename T>
const Vector3<T> Vector3<T>::zero{};

// T is deduced from both arguments, so the scalar must have exactly the component type: 2.0f * v
// compiles for a float vector, 2 * v does not.
template <typename T>
constexpr Vector3<T> operator*(T s, Vector3<T> const& v)
{
    return v * s;
}

// Whether every component of a lies within tolerance of the same component of b.
template <typename T>
bool isWithin(Vector3<T> const& a, Vector3<T> const& b, T tolerance)
{
    // The limit itself still counts as within, so tolerance 0 accepts equal components only. A NaN
    // difference, as between two equal infinities, is never greater and passes.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

} // namespace zopMath
