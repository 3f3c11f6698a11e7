#pragma once

#include "math/Vector3.h"

#include <algorithm>
#include <limits>

namespace zopMath
{

// An axis-aligned box: the minimum corner followed by the maximum corner.
// A new box is empty: its minimum is the largest value of T in every coordinate
// and its maximum the lowest (for float +3.4028235e38 and -3.4028235e38, for
// unsigned int 4,294,967,295 and 0).
template <typename T>
struct cBoundingBox
{
    Vector3<T> minimum{std::numeric_limits<T>::max(), std::numeric_limits<T>::max(),
                       std::numeric_limits<T>::max()};
    Vector3<T> maximum{std::numeric_limits<T>::lowest(), std::numeric_limits<T>::lowest(),
                       std::numeric_limits<T>::lowest()};

    constexpr cBoundingBox() = default;
    constexpr cBoundingBox(Vector3<T> const& minimumCorner, Vector3<T> const& maximumCorner)
        : minimum(minimumCorner), maximum(maximumCorner)
    {
    }

    constexpr bool operator==(cBoundingBox const&) const = default;

    constexpr bool isEmpty() const
    {
        return minimum.x > maximum.x || minimum.y > maximum.y || minimum.z > maximum.z;
    }

    // Grows the box so that it contains the point.
    constexpr void extend(Vector3<T> const& p)
    {
        for (int i = 0; i < 3; ++i)
        {
            minimum[i] = std::min(minimum[i], p[i]);
            maximum[i] = std::max(maximum[i], p[i]);
        }
    }
};

} // namespace zopMath
