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
// A ray prepared for the watertight triangle test: the axis along which the
// direction is largest becomes the ray's own, and the triangle's corners are
// sheared so that the ray runs along it through the origin. The edge functions
// of a shared edge then come out exactly opposite in its two triangles, so a ray
// through the edge meets at least one of them. A zero direction meets nothing.
struct sShearedRay
{
    sShearedRay(Vector3 const& origin, Vector3 const& direction);

    Vector3 origin;
    int kx = 0, ky = 1, kz = 2;
    float sx = 0, sy = 0, sz = 0;
    bool valid = false;
};

// The watertight test of one triangle: t in units of the ray's direction,
// t >= 0 (and t <= 1 for a segment); u is the weight of a, v of b. Outputs are
// written only on a hit. A front face is seen against its normal (b - a) x (c - a).
inline bool castShearedRayAtTriangle(sShearedRay const& ray, Vector3 const& a, Vector3 const& b,
                                     Vector3 const& c, bool twoSided, bool segment, float& t, float& u,
                                     float& v)
{
    if (!ray.valid)
        return false;
    Vector3 const pa = a - ray.origin, pb = b - ray.origin, pc = c - ray.origin;
    float const ax = pa[ray.kx] - ray.sx * pa[ray.kz], ay = pa[ray.ky] - ray.sy * pa[ray.kz];
    float const bx = pb[ray.kx] - ray.sx * pb[ray.kz], by = pb[ray.ky] - ray.sy * pb[ray.kz];
    float const cx = pc[ray.kx] - ray.sx * pc[ray.kz], cy = pc[ray.ky] - ray.sy * pc[ray.kz];
    float const eu = cx * by - cy * bx;
    float const ev = ax * cy - ay * cx;
    float const ew = bx * ay - by * ax;
    bool const front = eu >= 0.0f && ev >= 0.0f && ew >= 0.0f;
    bool const back = eu <= 0.0f && ev <= 0.0f && ew <= 0.0f;
    if (!(front || (twoSided && back)))
        return false;
    float const det = eu + ev + ew;
    if (det == 0.0f || (!twoSided && det < 0.0f))
        return false;
    float const scaled = eu * (ray.sz * pa[ray.kz]) + ev * (ray.sz * pb[ray.kz]) + ew * (ray.sz * pc[ray.kz]);
    float const hit = scaled / det;
    if (!(hit >= 0.0f) || (segment && hit > 1.0f))
        return false;
    t = hit;
    u = eu / det;
    v = ev / det;
    return true;
}

// u is the weight of a, v of b; c has 1 - u - v. Watertight (see sShearedRay).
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
