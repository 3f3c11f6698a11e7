#pragma once

#include <cstdint>

namespace kwrGeometry
{

// Three unsigned indices of a triangle's corners into one attribute array.
struct cTriangleSimplex
{
    uint32_t mIndex[3] = {0, 0, 0};

    constexpr cTriangleSimplex() = default;
    constexpr cTriangleSimplex(uint32_t a, uint32_t b, uint32_t c) : mIndex{a, b, c} {}

    constexpr uint32_t& operator[](int k) { return mIndex[k]; }
    constexpr uint32_t const& operator[](int k) const { return mIndex[k]; }
    constexpr bool operator==(cTriangleSimplex const& o) const
    {
        return mIndex[0] == o.mIndex[0] && mIndex[1] == o.mIndex[1] && mIndex[2] == o.mIndex[2];
    }
};

// A directed edge from vertex a to vertex b.
struct cEdgeSimplex
{
    uint32_t mA = 0;
    uint32_t mB = 0;
};

} // namespace kwrGeometry
