/*
 * Gives small value types for points, boxes and byte colours, plus free functions that combine
 * vectors by value. Boxes grow through vmin and vmax, so a box starts inverted and takes its real
 * extent from the points added to it.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace phantom
{

// A point or direction in world millimetres: +x the patient's left, +y anterior, +z inferior.
struct sVec3
{
    double x = 0, y = 0, z = 0;

    sVec3 operator+(sVec3 const& o) const { return {x + o.x, y + o.y, z + o.z}; }
    sVec3 operator-(sVec3 const& o) const { return {x - o.x, y - o.y, z - o.z}; }
    sVec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    sVec3 operator/(double s) const { return {x / s, y / s, z / s}; }
    sVec3 operator-() const { return {-x, -y, -z}; }
    // Any axis other than 0 or 1 selects z, so an index is not range-checked.
    double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    double& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
};

inline double dot(sVec3 const& a, sVec3 const& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline sVec3 cross(sVec3 const& a, sVec3 const& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double length(sVec3 const& a)
{
    return std::sqrt(dot(a, a));
}

// A zero vector comes back as zero instead of being divided by its zero length.
inline sVec3 normalized(sVec3 const& a)
{
    double l = length(a);
    return l > 0 ? a / l : sVec3{0, 0, 0};
}

// t is not clamped; values outside 0 to 1 extrapolate along the line.
inline sVec3 lerp(sVec3 const& a, sVec3 const& b, double t)
{
    return a + (b - a) * t;
}

inline sVec3 vmin(sVec3 const& a, sVec3 const& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

inline sVec3 vmax(sVec3 const& a, sVec3 const& b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// An axis-aligned box; empty while min > max.
struct sBox
{
    // The inverted start lets the first point set both corners: for x = 5, min(1e30, 5) and
    // max(-1e30, 5) both give 5.
    sVec3 min{1e30, 1e30, 1e30};
    sVec3 max{-1e30, -1e30, -1e30};

    bool empty() const { return min.x > max.x; }
    void add(sVec3 const& p)
    {
        min = vmin(min, p);
        max = vmax(max, p);
    }
    // An empty box is skipped, as its 1e30 corners would stretch this box.
    void add(sBox const& b)
    {
        if (!b.empty())
        {
            add(b.min);
            add(b.max);
        }
    }
    sBox grown(double d) const { return empty() ? *this : sBox{min - sVec3{d, d, d}, max + sVec3{d, d, d}}; }
    bool contains(sVec3 const& p) const
    {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

// An RGB colour of bytes.
struct sRGB
{
    unsigned char r = 0, g = 0, b = 0;
    bool operator==(sRGB const&) const = default;
};

} // namespace phantom
