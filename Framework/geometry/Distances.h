#pragma once

#include "math/Vector2.h"
#include "math/Vector3.h"

#include <cstdint>

namespace kwrGeometry
{

// Distances and closest points between points, segments, lines, boxes,
// rectangles, planes and triangles. A segment a, b is a + t (b - a), t from 0 at
// a to 1 at b; a clamped parameter stays within 0 to 1. Planes are n . p + d = 0.

using Vec2 = zopMath::Vector2<float>;
using Vec3 = zopMath::Vector3<float>;

// Squared distance from p to the closest point c of the segment (of the line
// when not clamped); offset = c - p.
float closestPointOnSegment(Vec3 const& p, Vec3 const& a, Vec3 const& b, Vec3& offset, float& t, bool clamp);
// Distance from p to c; direction = unit vector from p towards c.
float directionToSegment(Vec3 const& p, Vec3 const& a, Vec3 const& b, Vec3& direction, float& t, bool clamp);
float distancePointLine2D(Vec2 const& p, Vec2 const& a, Vec2 const& d, float& t);
float distancePointSegment2D(Vec2 const& p, Vec2 const& a, Vec2 const& b, float& t, bool clamp);
// Squared distance between c1 = p1 + s (q1 - p1) and c2 = p2 + t (q2 - p2);
// offset = c2 - c1.
float closestPointsSegmentSegment(Vec3 const& p1, Vec3 const& q1, Vec3 const& p2, Vec3 const& q2,
                                  Vec3& offset, float& s, float& t, bool clampS, bool clampT);
float closestPointInRectangle2D(Vec2 const& p, Vec2 const& m, Vec2 const& u, Vec2 const& v, Vec2& closest);
float closestPointInBox(Vec3 const& p, Vec3 const& boxMin, Vec3 const& boxMax, Vec3& closest);
// (Distance from p to the triangle) - r, with the weights of the closest point.
float distancePointTriangle(float r, Vec3 const& p, Vec3 const& a, Vec3 const& b, Vec3 const& c,
                            Vec3& weights);
float distanceSegmentTriangleByFeature(Vec3 const& p, Vec3 const& q, Vec3 const& a, Vec3 const& b,
                                       Vec3 const& c, float& t, Vec3& weights);
// Squared distance from p to a + s (b - a) + t (c - a).
float squaredDistancePointTriangle(Vec3 const& p, Vec3 const& a, Vec3 const& b, Vec3 const& c, float& s,
                                   float& t);
float squaredDistanceSegmentSegment(Vec3 const& p0, Vec3 const& p1, Vec3 const& q0, Vec3 const& q1, float& s,
                                    float& t);
// Squared distance between p0 + s (p1 - p0) and a + b1 (b - a) + b2 (c - a).
float squaredDistanceSegmentTriangle(Vec3 const& p0, Vec3 const& p1, Vec3 const& a, Vec3 const& b,
                                     Vec3 const& c, float& s, float& b1, float& b2);
float distancePointPlane(Vec3 const& p, Vec3 const& n, float d);

struct sPlaneSideCounts
{
    int mBelow = 0;
    int mOn = 0;
    int mAbove = 0;
};

// Signed distances and sides (-1, 0, 1; within 1e-6 counts as on the plane and
// stores 0) of count points.
void classifyPointsByPlane(Vec3 const* points, uint32_t count, Vec3 const& n, float d, float* distances,
                           int* sides, sPlaneSideCounts& counts);

} // namespace kwrGeometry
