/*
 * Finds nearest points and distances by projecting onto a direction and limiting the resulting
 * parameter to the range of the shape. The segment against segment solver is the shared core: both
 * segment against triangle routines go through it and keep the smallest of several candidates
 * together with its parameters. Some routines return squared distances and others plain ones, so
 * the two kinds must not be compared without a root. Nothing is kept between calls; results beyond
 * the return value go into reference or pointer parameters.
 */
#include "geometry/Distances.h"

#include "geometry/Predicates.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kwrGeometry
{

namespace
{

// Starting value for minimum searches, so that the first ordinary distance wins. The 2D routines
// also store it in t when the line has no direction.
constexpr float kLargest = std::numeric_limits<float>::max();

float clamp01(float x)
{
    return std::clamp(x, 0.0f, 1.0f);
}

// A zero vector comes back unchanged instead of being divided by zero, so a triangle without area
// yields a zero normal.
Vec3 normalised(Vec3 const& v)
{
    float length = v.length();
    return length != 0.0f ? v / length : v;
}

// Turns the parameter u along an edge into weights of a, b and c. Edges run a to b, b to c and c
// to a, so edge 2 starts at c: u = 0.25 gives (0.25, 0, 0.75). The numbering has to match the
// corner lookup in distanceSegmentTriangleByFeature.
Vec3 edgeWeights(int edge, float u)
{
    switch (edge)
    {
    case 0:
        return {1 - u, u, 0};
    case 1:
        return {0, 1 - u, u};
    default:
        return {u, 0, 1 - u};
    }
}

} // namespace

// projection is t times e, so the range tests need no division and a clamped end returns a or b
// exactly. With a = 0, b = 4 and p = 6 on one axis, projection is 24 and e is 16, so t becomes 1
// and offset is -2.
float closestPointOnSegment(Vec3 const& p, Vec3 const& a, Vec3 const& b, Vec3& offset, float& t, bool clamp)
{
    Vec3 ab = b - a;
    float e = ab.dot(ab);
    Vec3 c;
    if (e <= 0.0f)
    {
        t = 0.0f;
        c = a;
    }
    else
    {
        float projection = (p - a).dot(ab);
        if (clamp && projection < 0.0f)
        {
            t = 0.0f;
            c = a;
        }
        else if (clamp && projection > e)
        {
            t = 1.0f;
            c = b;
        }
        else
        {
            t = projection / e;
            c = a + ab * t;
        }
    }
    offset = c - p;
    return offset.dot(offset);
}

float directionToSegment(Vec3 const& p, Vec3 const& a, Vec3 const& b, Vec3& direction, float& t, bool clamp)
{
    Vec3 ab = b - a;
    float e = ab.dot(ab);
    Vec3 c = a;
    t = 0.0f;
    if (e > 0.0f)
    {
        t = (p - a).dot(ab) / e;
        if (clamp)
            t = clamp01(t);
        c = a + ab * t;
    }
    direction = c - p;
    float length = direction.length();
    // With p on the segment the length is zero and direction stays the zero vector, so callers
    // must check the result before relying on a unit vector.
    if (length != 0.0f)
        direction = direction / length;
    return length;
}

float distancePointLine2D(Vec2 const& p, Vec2 const& a, Vec2 const& d, float& t)
{
    float c = d.dot(d);
    if (c <= 0.0f)
    {
        // Without a direction no parameter exists; the distance is then taken to a.
        t = kLargest;
        return (p - a).length();
    }
    t = (p - a).dot(d) / c;
    return ((p - a) - d * t).length();
}

float distancePointSegment2D(Vec2 const& p, Vec2 const& a, Vec2 const& b, float& t, bool clamp)
{
    Vec2 d = b - a;
    float c = d.dot(d);
    if (c <= 0.0f)
    {
        // This value lies outside 0 to 1 even when clamp is set, so a caller has to check t before
        // interpolating with it.
        t = kLargest;
        return (p - a).length();
    }
    t = (p - a).dot(d) / c;
    if (clamp)
        t = clamp01(t);
    return ((p - a) - d * t).length();
}

// Solves for s first and derives t from it. If t has to be limited, s is solved again for that
// fixed end, because the nearest point on the first segment moves with it. Example: (0,0,0) to
// (2,0,0) against (3,1,0) to (3,3,0) gives s = 1.5, limited to 1, then tn = -2, so t = 0 and s
// stays 1; offset is (1,1,0) and the result 2.
float closestPointsSegmentSegment(Vec3 const& p1, Vec3 const& q1, Vec3 const& p2, Vec3 const& q2,
                                  Vec3& offset, float& s, float& t, bool clampS, bool clampT)
{
    constexpr float kPoint = 1e-6f;
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    auto limitS = [clampS](float x) { return clampS ? clamp01(x) : x; };
    // Squared lengths up to kPoint count as points. Taking these cases out first keeps the
    // divisions by a and e away from zero.
    if (a <= kPoint && e <= kPoint)
        s = t = 0.0f;
    else if (a <= kPoint)
    {
        s = 0.0f;
        t = clampT ? clamp01(f / e) : f / e;
    }
    else
    {
        float c = d1.dot(r);
        if (e <= kPoint)
        {
            t = 0.0f;
            s = limitS(-c / a);
        }
        else
        {
            float b = d1.dot(d2);
            float denominator = a * e - b * b;
            // Parallel segments have no single nearest pair; s = 0 picks one and t follows from
            // it.
            s = denominator != 0.0f ? limitS((b * f - c * e) / denominator) : 0.0f;
            float tn = b * s + f;
            t = tn / e;
            if (clampT && tn < 0.0f)
            {
                t = 0.0f;
                s = limitS(-c / a);
            }
            else if (clampT && tn > e)
            {
                t = 1.0f;
                s = limitS((b - c) / a);
            }
        }
    }
    offset = (p2 + d2 * t) - (p1 + d1 * s);
    return offset.dot(offset);
}

// m is the centre and u and v are half sides, so each coordinate runs from -1 to 1. The axes are
// limited independently, which gives the nearest point only when u and v are perpendicular. With u
// = (2, 0) and w = (3, 0) the projection 6 exceeds 4, so alpha is 1.
float closestPointInRectangle2D(Vec2 const& p, Vec2 const& m, Vec2 const& u, Vec2 const& v, Vec2& closest)
{
    Vec2 w = p - m;
    auto coordinate = [&w](Vec2 const& axis)
    {
        float length = axis.dot(axis);
        float projection = w.dot(axis);
        if (projection < -length)
            return -1.0f;
        if (projection > length)
            return 1.0f;
        return projection / length;
    };
    float alpha = coordinate(u), beta = coordinate(v);
    closest = m + u * alpha + v * beta;
    Vec2 offset = closest - p;
    return offset.dot(offset);
}

// Limiting each component alone is enough because the box is axis aligned. A point inside comes
// back unchanged with distance 0.
float closestPointInBox(Vec3 const& p, Vec3 const& boxMin, Vec3 const& boxMax, Vec3& closest)
{
    for (int i = 0; i < 3; ++i)
        closest[i] = p[i] < boxMin[i] ? boxMin[i] : std::min(p[i], boxMax[i]);
    Vec3 offset = closest - p;
    return offset.dot(offset);
}

float distancePointTriangle(float r, Vec3 const& p, Vec3 const& a, Vec3 const& b, Vec3 const& c,
                            Vec3& weights)
{
    Vec3 m = (b - a).cross(c - a);
    Vec3 n = normalised(m);
    // n enters this product twice, so the winding of the triangle does not matter.
    Vec3 projected = p + n * (a - p).dot(n);
    barycentricByProjection(projected, a, b, c, m, false, weights);
    // Subtracting r turns the distance into the gap to a sphere of radius r around p: distance 3
    // with r = 5 gives -2.
    if (weights.x >= 0 && weights.y >= 0 && weights.z >= 0)
        return std::fabs((a - p).dot(n)) - r;
    for (int i = 0; i < 3; ++i)
        weights[i] = std::max(weights[i], 0.0f);
    weights = weights / (weights.x + weights.y + weights.z);
    Vec3 closest = a * weights.x + b * weights.y + c * weights.z;
    return (closest - p).length() - r;
}

// Uses the triangle feature nearest to each end of the segment to decide which distances to
// measure. Apart from kFace, an even number 2 * i means corner i and an odd 2 * i + 1 means edge
// i, so 4 is corner c and 3 is the edge from b to c. t and weights change only when a candidate
// beats best, so they belong to the returned distance.
float distanceSegmentTriangleByFeature(Vec3 const& p, Vec3 const& q, Vec3 const& a, Vec3 const& b,
                                       Vec3 const& c, float& t, Vec3& weights)
{
    Vec3 weightsP, weightsQ, n;
    eTriangleFeature featureP = getClosestTriangleFeature(p, a, b, c, weightsP, n);
    eTriangleFeature featureQ = getClosestTriangleFeature(q, a, b, c, weightsQ, n);
    float best = kLargest;
    if (featureP == kFace)
    {
        best = std::fabs((p - a).dot(n));
        weights = weightsP;
        t = 0.0f;
    }
    if (featureQ == kFace && std::fabs((q - a).dot(n)) < best)
    {
        best = std::fabs((q - a).dot(n));
        weights = weightsQ;
        t = 1.0f;
    }
    if (featureP == kFace && featureQ == kFace)
        return best;
    Vec3 const corners[3] = {a, b, c};
    auto measureEdge = [&](int edge)
    {
        Vec3 offset;
        float s = 0, u = 0;
        // The solver returns a square while best holds plain distances, hence the root.
        float d = std::sqrt(closestPointsSegmentSegment(p, q, corners[edge], corners[(edge + 1) % 3], offset,
                                                        s, u, true, true));
        if (d < best)
        {
            best = d;
            t = s;
            weights = edgeWeights(edge, u);
        }
    };
    // With different features at the two ends no single edge can be singled out, so the three
    // edges compete with an end distance that may already be in best.
    if (featureP != featureQ)
    {
        for (int edge = 0; edge < 3; ++edge)
            measureEdge(edge);
        return best;
    }
    // Both ends share one corner or edge here, so a single measurement is enough.
    if (featureP % 2 == 0)
    {
        int corner = featureP / 2;
        Vec3 offset;
        float s = 0;
        float d = std::sqrt(closestPointOnSegment(corners[corner], p, q, offset, s, true));
        if (d < best)
        {
            best = d;
            t = s;
            weights = {};
            weights[corner] = 1.0f;
        }
        return best;
    }
    measureEdge(featureP / 2);
    return best;
}

// Minimises the squared distance as a quadratic in s and t. Both first hold the unconstrained
// minimum multiplied by det, so their signs and their sum against det show which edges to search
// before anything is divided.
float squaredDistancePointTriangle(Vec3 const& p, Vec3 const& a, Vec3 const& b, Vec3 const& c, float& s,
                                   float& t)
{
    // diff points from p to a, so a negative b0 means that moving from a towards b comes closer to
    // p, and b1 says the same for c.
    Vec3 e0 = b - a, e1 = c - a, diff = a - p;
    float a00 = e0.dot(e0), a01 = e0.dot(e1), a11 = e1.dot(e1);
    float b0 = e0.dot(diff), b1 = e1.dot(diff), cc = diff.dot(diff);
    float det = std::fabs(a00 * a11 - a01 * a01);
    s = a01 * b1 - a11 * b0;
    t = a01 * b0 - a00 * b1;
    auto onEdgeS0 = [&]() // s = 0, t in [0, 1]
    {
        s = 0;
        if (b1 >= 0)
            t = 0;
        else if (-b1 >= a11)
            t = 1;
        else
            t = -b1 / a11;
    };
    auto onEdgeT0 = [&]() // t = 0, s in [0, 1]
    {
        t = 0;
        if (b0 >= 0)
            s = 0;
        else if (-b0 >= a00)
            s = 1;
        else
            s = -b0 / a00;
    };
    if (s + t <= det)
    {
        if (s < 0)
        {
            // Beyond corner a two edges are candidates; b0 < 0 says the distance falls along a to
            // b, so that edge is searched.
            if (t < 0 && b0 < 0)
                onEdgeT0();
            else
                onEdgeS0();
        }
        else if (t < 0)
            onEdgeT0();
        else
        {
            s /= det;
            t /= det;
        }
    }
    else if (s < 0)
    {
        float tmp0 = a01 + b0, tmp1 = a11 + b1;
        // Beyond corner c, tmp1 > tmp0 means the distance falls when leaving c towards b;
        // otherwise the edge from a to c is searched.
        if (tmp1 > tmp0)
        {
            float numer = tmp1 - tmp0, denom = a00 - 2 * a01 + a11;
            s = numer >= denom ? 1 : numer / denom;
            t = 1 - s;
        }
        else
        {
            s = 0;
            t = tmp1 <= 0 ? 1 : (b1 >= 0 ? 0 : -b1 / a11);
        }
    }
    else if (t < 0)
    {
        float tmp0 = a01 + b1, tmp1 = a00 + b0;
        // The same choice at corner b, with s and t exchanged: t is solved first because it is 0
        // at b.
        if (tmp1 > tmp0)
        {
            float numer = tmp1 - tmp0, denom = a00 - 2 * a01 + a11;
            t = numer >= denom ? 1 : numer / denom;
            s = 1 - t;
        }
        else
        {
            t = 0;
            s = tmp1 <= 0 ? 1 : (b0 >= 0 ? 0 : -b0 / a00);
        }
    }
    else
    {
        // Nearest point on the edge from b to c. For a = (0,0,0), b = (1,0,0), c = (0,1,0) and p =
        // (1,1,0), numer is 1 and denom 2, so s = t = 0.5 and the squared distance is 0.5.
        float numer = a11 + b1 - a01 - b0;
        if (numer <= 0)
        {
            s = 0;
            t = 1;
        }
        else
        {
            float denom = a00 - 2 * a01 + a11;
            s = numer >= denom ? 1 : numer / denom;
            t = 1 - s;
        }
    }
    float squared = s * (a00 * s + a01 * t + 2 * b0) + t * (a01 * s + a11 * t + 2 * b1) + cc;
    // Near zero, rounding can leave the sum slightly negative.
    return std::fabs(squared);
}

float squaredDistanceSegmentSegment(Vec3 const& p0, Vec3 const& p1, Vec3 const& q0, Vec3 const& q1, float& s,
                                    float& t)
{
    Vec3 offset;
    return std::fabs(closestPointsSegmentSegment(p0, p1, q0, q1, offset, s, t, true, true));
}

float squaredDistanceSegmentTriangle(Vec3 const& p0, Vec3 const& p1, Vec3 const& a, Vec3 const& b,
                                     Vec3 const& c, float& s, float& b1, float& b2)
{
    Vec3 dir = p1 - p0, e0 = b - a, e1 = c - a;
    Vec3 n = e0.cross(e1);
    float nd = n.dot(dir);
    // Compares the squared cosine between dir and n with 1e-12, whatever the size of the input. A
    // zero-length segment or a triangle without area passes as 0 >= 0, but ss is then infinite or
    // NaN, the range test fails and the search below takes over.
    if (nd * nd >= 1e-12f * dir.dot(dir) * n.dot(n))
    {
        float ss = n.dot(a - p0) / nd;
        Vec3 w = p0 + dir * ss - a;
        // w lies in the plane; its dot products with e0 and e1 form a 2 by 2 system for u and v.
        float d00 = e0.dot(e0), d01 = e0.dot(e1), d11 = e1.dot(e1), d20 = w.dot(e0), d21 = w.dot(e1);
        float denom = d00 * d11 - d01 * d01;
        float u = (d11 * d20 - d01 * d21) / denom, v = (d00 * d21 - d01 * d20) / denom;
        if (ss >= 0 && ss <= 1 && u >= 0 && v >= 0 && u + v <= 1)
        {
            s = ss;
            b1 = u;
            b2 = v;
            return 0.0f;
        }
    }
    // The nearest pair lies on an end point against the triangle or on the
    // segment against an edge.
    float best = kLargest;
    auto take = [&](float squared, float segment, float w1, float w2)
    {
        // The strict comparison keeps the earlier candidate on a tie and refuses NaN.
        if (squared < best)
        {
            best = squared;
            s = segment;
            b1 = w1;
            b2 = w2;
        }
    };
    // Each distance is computed before its parameters are read.
    float ss = 0, u = 0;
    float squared = squaredDistanceSegmentSegment(p0, p1, a, b, ss, u);
    // u runs along a different edge each time and must be converted: u = 0.25 on the edge from b
    // to c stores b1 = 0.75 and b2 = 0.25.
    take(squared, ss, u, 0);
    squared = squaredDistanceSegmentSegment(p0, p1, a, c, ss, u);
    take(squared, ss, 0, u);
    squared = squaredDistanceSegmentSegment(p0, p1, b, c, ss, u);
    take(squared, ss, 1 - u, u);
    float w1 = 0, w2 = 0;
    squared = squaredDistancePointTriangle(p0, a, b, c, w1, w2);
    take(squared, 0, w1, w2);
    squared = squaredDistancePointTriangle(p1, a, b, c, w1, w2);
    take(squared, 1, w1, w2);
    return best;
}

// n must have unit length, or both the result and the tolerance scale with it. The side of the
// plane is lost here; classifyPointsByPlane keeps it.
float distancePointPlane(Vec3 const& p, Vec3 const& n, float d)
{
    float distance = n.dot(p) + d;
    return std::fabs(distance) <= 1e-6f ? 0.0f : std::fabs(distance);
}

// distances and sides need room for count entries. counts is reset first, so totals of earlier
// calls do not add up.
void classifyPointsByPlane(Vec3 const* points, uint32_t count, Vec3 const& n, float d, float* distances,
                           int* sides, sPlaneSideCounts& counts)
{
    counts = {};
    for (uint32_t i = 0; i < count; ++i)
    {
        float distance = n.dot(points[i]) + d;
        if (distance > 1e-6f)
        {
            sides[i] = 1;
            ++counts.mAbove;
        }
        else if (distance < -1e-6f)
        {
            sides[i] = -1;
            ++counts.mBelow;
        }
        else
        {
            distance = 0.0f;
            sides[i] = 0;
            ++counts.mOn;
        }
        distances[i] = distance;
    }
}

} // namespace kwrGeometry
