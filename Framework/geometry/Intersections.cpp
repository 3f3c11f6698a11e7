/*
 * Intersects lines, rays and segments with planes, triangles and solids by solving for the
 * parameter t along the line. Flat-sided solids are handled by narrowing an interval of t or by
 * choosing a face, round ones by the roots of a quadratic. The segment tests for boxes, triangles
 * and capsules reuse the ray or line code with the unnormalised difference of the two points as
 * direction, so t = 1 falls on the second point. Outputs count only after a true result or a
 * nonzero count, as some routines write them before they reject.
 */
#include "geometry/Intersections.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kwrGeometry
{

namespace
{

// Serves as a relative tolerance where it is scaled by dd * nn, but as an absolute limit on
// direction components in clipRayToBox and on squared lengths in intersectLineCapsule.
constexpr float kEpsilon = 1.1920929e-07f;
constexpr float kLargest = std::numeric_limits<float>::max();

// For each axis on which the origin is outside, only the face on that side can be the entry. The
// ray is inside all slabs once it has passed the farthest of these faces, so the largest distance
// decides. With the box from -1 to 1, origin (-3,0,0) and direction (2,0,0), x gives (-1 + 3) / 2
// = 1 and the hit is (-1,0,0).
bool castAtBox(Vector3 const& origin, Vector3 const& direction, Vector3 const* inverse, Vector3 const& boxMin,
               Vector3 const& boxMax, Vector3& hit, float& t)
{
    Vector3 distance{-1, -1, -1};
    bool inside = true;
    for (int i = 0; i < 3; ++i)
    {
        float face;
        if (origin[i] < boxMin[i])
            face = boxMin[i];
        else if (origin[i] > boxMax[i])
            face = boxMax[i];
        else
            continue;
        hit[i] = face;
        inside = false;
        // An outside axis without movement keeps -1. If another axis supplies best, the range
        // check below rejects the ray, since this coordinate never changes.
        if (direction[i] != 0.0f)
            distance[i] = inverse ? (face - origin[i]) * (*inverse)[i] : (face - origin[i]) / direction[i];
    }
    if (inside)
    {
        hit = origin;
        t = 0.0f;
        return true;
    }
    int axis = 0;
    if (distance.y > distance.x)
        axis = 1;
    if (distance.z > distance[axis])
        axis = 2;
    float best = distance[axis];
    if (best < 0.0f)
        return false;
    for (int j = 0; j < 3; ++j)
    {
        // The chosen axis keeps the exact face coordinate, free of rounding.
        if (j == axis)
            continue;
        hit[j] = origin[j] + best * direction[j];
        if (hit[j] < boxMin[j] || hit[j] > boxMax[j])
            return false;
    }
    t = best;
    return true;
}

} // namespace

bool intersectLinePlane(Vector3 const& p0, Vector3 const& p1, Vector3 const& n, float d, float& t)
{
    float denom = n.dot(p1 - p0);
    if (denom != 0.0f)
    {
        t = (d - n.dot(p0)) / denom;
        return true;
    }
    // Parallel: in the plane within a tolerance relative to the magnitudes that
    // make up n . P0 - d, so that planes through the origin work as well.
    float scale = std::max(std::fabs(d), n.length() * p0.length());
    if (std::fabs(n.dot(p0) - d) <= kEpsilon * scale)
    {
        t = 0.0f;
        return true;
    }
    // A miss stores -1, but a true result may also have a negative t, so only the return value
    // tells them apart.
    t = -1.0f;
    return false;
}

// Roots of a t^2 + 2 b t + c, with the factor 2 cancelled, so t0 <= t1 and a tangent gives equal
// values. From (-3,0,0) to (-1,0,0) against the unit sphere at the origin, a = 4, b = -6 and disc
// = 4, so t0 = 1 and t1 = 2.
bool intersectLineSphere(Vector3 const& p0, Vector3 const& p1, Vector3 const& centre, float radius, float& t0,
                         float& t1)
{
    Vector3 e = p1 - p0;
    float a = e.dot(e);
    if (a == 0.0f)
        return false;
    Vector3 m = p0 - centre;
    float b = e.dot(m);
    float disc = b * b - (m.dot(m) - radius * radius) * a;
    // Written as a negation so that a NaN is rejected too.
    if (!(disc >= 0.0f))
        return false;
    float root = std::sqrt(disc);
    t0 = (-b - root) / a;
    t1 = (root - b) / a;
    return true;
}

bool clipRayToBox(Vector3 const& origin, Vector3 const& direction, Vector3 const& boxMin,
                  Vector3 const& boxMax, float& tEntry, float& tExit)
{
    tEntry = 0.0f;
    tExit = kLargest;
    for (int i = 0; i < 3; ++i)
    {
        // Treated as parallel to this pair of faces: the origin must lie between them, and the
        // axis then sets no limit on t.
        if (std::fabs(direction[i]) < kEpsilon)
        {
            if (origin[i] < boxMin[i] || origin[i] > boxMax[i])
                return false;
            continue;
        }
        float k = 1.0f / direction[i];
        float t1 = (boxMin[i] - origin[i]) * k;
        float t2 = (boxMax[i] - origin[i]) * k;
        // A negative direction swaps near and far face, which min and max sort out. Starting from
        // 0, tEntry stays 0 for an origin inside the box.
        tEntry = std::max(tEntry, std::min(t1, t2));
        tExit = std::min(tExit, std::max(t1, t2));
        if (tEntry > tExit)
            return false;
    }
    return true;
}

bool castRayAtBox(Vector3 const& origin, Vector3 const& direction, Vector3 const& inverseDirection,
                  Vector3 const& boxMin, Vector3 const& boxMax, Vector3& hit, float& t)
{
    return castAtBox(origin, direction, &inverseDirection, boxMin, boxMax, hit, t);
}

bool castSegmentAtBox(Vector3 const& start, Vector3 const& end, Vector3 const& boxMin, Vector3 const& boxMax,
                      Vector3& hit, float& t)
{
    // castAtBox has no upper limit, so hit and t may already be written when the box lies beyond
    // the end.
    return castAtBox(start, end - start, nullptr, boxMin, boxMax, hit, t) && t >= 0.0f && t <= 1.0f;
}

sShearedRay::sShearedRay(Vector3 const& rayOrigin, Vector3 const& direction) : origin(rayOrigin)
{
    Vector3 const size{std::fabs(direction.x), std::fabs(direction.y), std::fabs(direction.z)};
    // Dividing by the largest component keeps sx and sy within -1 to 1. Direction (0,0,-2) gives
    // kz = 2, kx and ky swapped to 1 and 0, and sz = -0.5.
    kz = size.x >= size.y ? (size.x >= size.z ? 0 : 2) : (size.y >= size.z ? 1 : 2);
    kx = (kz + 1) % 3;
    ky = (kx + 1) % 3;
    // Swapping keeps the winding: front faces stay those with a positive determinant.
    if (direction[kz] < 0.0f)
        std::swap(kx, ky);
    valid = direction[kz] != 0.0f && std::isfinite(direction[kz]);
    // The shear factors keep their zero defaults; the triangle test checks valid before it uses
    // them.
    if (!valid)
        return;
    sx = direction[kx] / direction[kz];
    sy = direction[ky] / direction[kz];
    sz = 1.0f / direction[kz];
}

bool castSegmentAtTriangle(Vector3 const& p, Vector3 const& q, Vector3 const& a, Vector3 const& b,
                           Vector3 const& c, bool twoSided, float& t, float& u, float& v)
{
    // The ray is prepared anew on each call; for many triangles, one sShearedRay can be passed to
    // castShearedRayAtTriangle directly.
    return castShearedRayAtTriangle(sShearedRay(p, q - p), a, b, c, twoSided, true, t, u, v);
}

bool castRayAtTriangle(Vector3 const& origin, Vector3 const& direction, Vector3 const& a, Vector3 const& b,
                       Vector3 const& c, bool twoSided, float& t, float& u, float& v)
{
    return castShearedRayAtTriangle(sShearedRay(origin, direction), a, b, c, twoSided, false, t, u, v);
}

// Clips the whole line against the four face planes and limits the interval to the segment only at
// the end. A segment wholly inside gives 0 and 1.
bool intersectSegmentTetrahedron(Vector3 const& a, Vector3 const& b, Vector3 const& q0, Vector3 const& q1,
                                 Vector3 const& q2, Vector3 const& q3, float& tFirst, float& tLast)
{
    Vector3 const corners[4] = {q0, q1, q2, q3};
    // Three corners of a face, then the corner opposite to it.
    int const faces[4][4] = {{0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 3, 1}, {1, 2, 3, 0}};
    float first = -kLargest, last = kLargest;
    for (auto const& f : faces)
    {
        Vector3 const& c0 = corners[f[0]];
        Vector3 n = (corners[f[1]] - c0).cross(corners[f[2]] - c0);
        // The opposite corner must be on the negative side, so n points outwards whatever the
        // order of the corners.
        if (n.dot(corners[f[3]] - c0) > 0.0f)
            n = -n;
        float dist = n.dot(a - c0);
        float denom = n.dot(b - a);
        if (denom == 0.0f)
        {
            if (dist > 0.0f)
                return false;
        }
        else
        {
            // A positive denom means the line leaves through this plane, a negative one that it
            // enters: dist = 2 and denom = -4 give an entry at 0.5.
            float t = -dist / denom;
            if (denom > 0.0f)
                last = std::min(last, t);
            else
                first = std::max(first, t);
        }
        if (last < first)
            return false;
    }
    if (first > 1.0f || last < 0.0f)
        return false;
    tFirst = std::max(first, 0.0f);
    tLast = std::min(last, 1.0f);
    return true;
}

// t0 and t1 belong to the line through sa and sb and are not cut to 0 to 1. Dot products with d
// place points along the axis: 0 is the plane through p, dd the plane through q.
bool intersectSegmentCylinder(Vector3 const& sa, Vector3 const& sb, Vector3 const& p, Vector3 const& q,
                              float radius, eCylinderKind kind, float& t0, float& t1, float& s0, float& s1)
{
    Vector3 d = q - p, m = sa - p, n = sb - sa;
    float dd = d.dot(d), nn = n.dot(n);
    if (dd == 0.0f || nn == 0.0f)
        return false;
    float md = m.dot(d), nd = n.dot(d);
    // Both ends beyond the same end plane.
    if (kind != kInfinite && ((md < 0.0f && md + nd < 0.0f) || (md > dd && md + nd > dd)))
        return false;
    float a = dd * nn - nd * nd;
    float k = m.dot(m) - radius * radius;
    float c = dd * k - md * md;
    float mn = m.dot(n);
    // a is the squared length of the cross product of d and n, so it vanishes for parallel
    // directions and the quadratic cannot be used. The sign of c tells whether sa is outside the
    // radius.
    if (kEpsilon * dd * nn > std::fabs(a))
    {
        if (kind != kOpen || c > 0.0f)
            return false;
        // These are the parameters level with p and q, so t0 exceeds t1 when the segment runs
        // against the axis.
        t0 = -mn / nn;
        s0 = 0.0f;
        t1 = t0 + nd / nn;
        s1 = 1.0f;
        return true;
    }
    float b = dd * mn - nd * md;
    float disc = b * b - a * c;
    if (disc < 0.0f)
        return false;
    float root = std::sqrt(disc);
    t0 = (-b - root) / a;
    t1 = (root - b) / a;
    // At right angles to the axis the end planes are never crossed, and the divisions by nd below
    // would fail.
    if (nd == 0.0f)
        return true;
    if (kind == kOpen)
    {
        s0 = (md + t0 * nd) / dd;
        s1 = (md + t1 * nd) / dd;
        return true;
    }
    if (kind == kInfinite)
        return true;
    // Parameters at which the line enters and leaves the space between the end planes. With dd =
    // 4, md = -2 and nd = 8 they are 0.25 and 0.75.
    float tEnter = (nd > 0.0f ? -md : dd - md) / nd;
    float tExit = (nd > 0.0f ? dd - md : -md) / nd;
    if (t0 < tEnter)
    {
        // The line has left the round surface before it reaches the first end plane.
        if (t1 < tEnter)
            return false;
        t0 = tEnter;
        s0 = nd > 0.0f ? 0.0f : 1.0f;
    }
    else if (t0 > tExit)
        return false;
    else
        s0 = (md + t0 * nd) / dd;
    if (t1 > tExit)
    {
        t1 = tExit;
        s1 = nd > 0.0f ? 1.0f : 0.0f;
    }
    else
        s1 = (md + t1 * nd) / dd;
    return true;
}

// Combines the infinite cylinder with a sphere at each end. t0 and t1 are not sorted: a line
// running against the axis can give t0 > t1.
bool intersectLineCapsule(Vector3 const& p0, Vector3 const& p1, Vector3 const& p, Vector3 const& q,
                          float radius, float& t0, float& t1)
{
    Vector3 d = q - p, n = p1 - p0;
    float dd = d.dot(d), nn = n.dot(n);
    if (dd < kEpsilon || nn < kEpsilon)
        return false;
    // kLargest means that no hit is stored yet; the steps below test for it.
    t0 = t1 = kLargest;
    Vector3 m = p0 - p;
    float md = m.dot(d), nd = n.dot(d), mn = m.dot(n), k = m.dot(m) - radius * radius;
    float hp = mn * mn - nn * k;
    // mq, kq and hq are mn, k and hp restated for a sphere around q.
    float mq = mn - nd;
    float kq = k - 2 * md + dd;
    float hq = mq * mq - nn * kq;
    bool metP = hp >= 0.0f, metQ = hq >= 0.0f;
    float rootP = metP ? std::sqrt(hp) : 0.0f, rootQ = metQ ? std::sqrt(hq) : 0.0f;
    float nearP = (-mn - rootP) / nn, farP = (rootP - mn) / nn;
    float nearQ = (-mq - rootQ) / nn, farQ = (rootQ - mq) / nn;
    float a = dd * nn - nd * nd;
    float c = dd * k - md * md;
    if (kEpsilon * dd * nn > std::fabs(a))
    {
        if (c > 0.0f)
            return false;
        if (metP)
            t0 = nd > 0.0f ? nearP : farP;
        if (metQ)
            t1 = nd > 0.0f ? farQ : nearQ;
        return t0 != kLargest;
    }
    float b = dd * mn - nd * md;
    float disc = b * b - c * a;
    if (disc < 0.0f)
        return false;
    float root = std::sqrt(disc);
    float tA = (-b - root) / a, tB = (root - b) / a;
    // Axis positions of the two cylinder hits, scaled by dd: only those from 0 to dd are on the
    // capsule, the others are replaced by hits on the sphere at that end.
    float sA = md + tA * nd, sB = md + tB * nd;
    if ((sA < 0.0f || sB < 0.0f) && metP)
    {
        if (sA < 0.0f && sB < 0.0f)
        {
            t0 = nearP;
            t1 = farP;
        }
        else
            t0 = nd > 0.0f ? nearP : farP;
    }
    if ((sA > dd || sB > dd) && metQ)
    {
        if (sA > dd && sB > dd)
        {
            t0 = nearQ;
            t1 = farQ;
        }
        else
            t1 = nd > 0.0f ? farQ : nearQ;
    }
    if (sA >= 0.0f && sA <= dd)
    {
        // A line running from q to p has stored its exit from the sphere at p in t0; it moves to
        // t1 to make room for the entry.
        if (t0 != kLargest)
            t1 = t0;
        t0 = tA;
    }
    if (sB >= 0.0f && sB <= dd)
    {
        if (t1 != kLargest)
            t0 = t1;
        t1 = tB;
    }
    return t0 != kLargest;
}

int intersectSegmentCapsule(Vector3 const& p0, Vector3 const& p1, Vector3 const& p, Vector3 const& q,
                            float radius, float& t0, float& t1)
{
    // A degenerate axis or segment writes nothing; start from "no value" so the
    // count never depends on what the caller left in the outputs.
    t0 = t1 = kLargest;
    intersectLineCapsule(p0, p1, p, q, radius, t0, t1);
    bool in0 = t0 >= 0.0f && t0 <= 1.0f;
    // A touching line has equal values and counts once. A single hit is returned in t0, so t1
    // counts only when the result is 2.
    if (t1 >= 0.0f && t1 <= 1.0f && t1 != t0)
    {
        if (in0)
        {
            if (t1 < t0)
                std::swap(t0, t1);
            return 2;
        }
        t0 = t1;
        return 1;
    }
    return in0 ? 1 : 0;
}

} // namespace kwrGeometry
