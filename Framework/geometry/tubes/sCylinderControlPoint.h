#pragma once

#include "math/Vector3.h"

namespace kwrGeometry
{

// A control point of a round tube. Sums and products act on all seven numbers
// (point, radius and up alike); the length is that of the position alone.
struct sCylinderControlPoint
{
    zopMath::Vector3<float> point;
    float radius = 0;
    // Kept, blended and saved with the point; the tube's frame does not use it.
    zopMath::Vector3<float> up{0, 1, 0};

    sCylinderControlPoint operator+(sCylinderControlPoint const& o) const
    {
        return {point + o.point, radius + o.radius, up + o.up};
    }
    sCylinderControlPoint operator*(float s) const { return {point * s, radius * s, up * s}; }
    float length() const { return point.length(); }
    bool operator==(sCylinderControlPoint const&) const = default;
};

} // namespace kwrGeometry
