/*
 * A plain value type whose operators return new vectors, with the compound forms built on the
 * binary ones.
 */
#pragma once

#include <cmath>
#include <concepts>

namespace zopMath
{

// Two components x, y. Used with float, int (image origins) and unsigned int
// (image sizes, fill seeds).
template <typename T>
struct Vector2
{
    T x{};
    T y{};

    static const Vector2 zero;

    constexpr Vector2() = default;
    constexpr Vector2(T xValue, T yValue) : x(xValue), y(yValue) {}

    // There is no range check: every index other than 0 selects y.
    constexpr T& operator[](int index) { return index == 0 ? x : y; }
    constexpr T const& operator[](int index) const { return index == 0 ? x : y; }

    constexpr Vector2 operator+(Vector2 const& o) const { return {x + o.x, y + o.y}; }
    // Unsigned components wrap below zero: with 32 bits, 2 - 3 gives 4294967295.
    constexpr Vector2 operator-(Vector2 const& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(T s) const { return {x * s, y * s}; }
    // The sum is complete before it is assigned, so adding a vector to itself doubles both
    // components.
    constexpr Vector2& operator+=(Vector2 const& o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 const& o) { return *this = *this - o; }
    constexpr Vector2& operator*=(T s) { return *this = *this * s; }
    constexpr bool operator==(Vector2 const&) const = default;

    constexpr T dot(Vector2 const& o) const { return x * o.x + y * o.y; }

    // The constraint removes only this method for integer vectors; the rest stays usable.
    T length() const requires std::floating_point<T> { return std::sqrt(dot(*this)); }
};

template <typename T>
const Vector2<T> Vector2<T>::zero{};

template <typename T>
constexpr Vector2<T> operator*(T s, Vector2<T> const& v)
{
    return v * s;
}

} // namespace zopMath
