#pragma once

#include "math/Vector3.h"

#include <cstdint>

namespace kwrGeometry
{

// Intersections of lines, rays and segments with planes, spheres, boxes,
// triangles, tetrahedra, cylinders and capsules. The line through P0 and P1 is
// P0 + t (P1 - P0); a ray is O + t D for t >= 0. Outputs not reached before an
// early false keep the caller's values.

using Vector3 = zopMath::Vector3<float>;

enum eCylinderKind : int32_t
{
    kInfinite = 0,
    kCapped = 1,
    kOpen = 2,
};

// Plane n . x = d. A line parallel to the plane counts as lying in it when
// |n . P0 - d| is within 2^-23 of the larger of |d| and |n| |P0|.
bool intersectLinePlane(Vector3 const& p0, Vector3 const& p1, Vector3 const& n, float d, float& t);
bool intersectLineSphere(Vector3 const& p0, Vector3 const& p1, Vector3 const& centre, float radius, float& t0,
                         float& t1);
// Slab test over [0, largest float].
bool clipRayToBox(Vector3 const& origin, Vector3 const& direction, Vector3 const& boxMin,
                  Vector3 const& boxMax, float& tEntry, float& tExit);
bool castRayAtBox(Vector3 const& origin, Vector3 const& direction, Vector3 const& inverseDirection,
                  Vector3 const& boxMin, Vector3 const& boxMax, Vector3& hit, float& t);
bool castSegmentAtBox(Vector3 const& start, Vector3 const& end, Vector3 const& boxMin, Vector3 const& boxMax,
                      Vector3& hit, float& t);
// u is the weight of a, v of b; c has 1 - u - v.
bool castSegmentAtTriangle(Vector3 const& p, Vector3 const& q, Vector3 const& a, Vector3 const& b,
                           Vector3 const& c, bool twoSided, float& t, float& u, float& v);
bool castRayAtTriangle(Vector3 const& origin, Vector3 const& direction, Vector3 const& a, Vector3 const& b,
                       Vector3 const& c, bool twoSided, float& t, float& u, float& v);
bool intersectSegmentTetrahedron(Vector3 const& a, Vector3 const& b, Vector3 const& q0, Vector3 const& q1,
                                 Vector3 const& q2, Vector3 const& q3, float& tFirst, float& tLast);
bool intersectSegmentCylinder(Vector3 const& start, Vector3 const& end, Vector3 const& p, Vector3 const& q,
                              float radius, eCylinderKind kind, float& t0, float& t1, float& s0, float& s1);
bool intersectLineCapsule(Vector3 const& p0, Vector3 const& p1, Vector3 const& p, Vector3 const& q,
                          float radius, float& t0, float& t1);
// Number of hits in [0, 1].
int intersectSegmentCapsule(Vector3 const& p0, Vector3 const& p1, Vector3 const& p, Vector3 const& q,
                            float radius, float& t0, float& t1);

} // namespace kwrGeometry
