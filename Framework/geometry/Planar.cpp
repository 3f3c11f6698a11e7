/*
 * Answers crossing, parallelism and containment questions for planar lines, rays and segments,
 * mostly by reading the signs and ratios of 2D cross products. Two notions of zero are in use:
 * intersectLines2D and doRaysMeet2D compare the cross product with exactly 0, while areParallel2D
 * and intersectSegments2D take a bound from zeroBound that grows with the coordinates. The
 * rectangle test is built on intersectLines2D and the polygon test on intersectSegments2D, so a
 * change to either primitive reaches them too. No state is kept between calls.
 */
#include "geometry/Planar.h"

#include "geometry/Distances.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kwrGeometry
{

namespace
{

constexpr float kLargest = std::numeric_limits<float>::max();
// The gap between 1 and the next larger float, 2^-23.
constexpr float kEpsilon = 1.1920929e-07f;

// Positive when v lies counter-clockwise of u, negative when clockwise, 0 when they are parallel
// or one is zero.
float cross2(Point2D const& u, Point2D const& v)
{
    return u.x * v.y - u.y * v.x;
}

// The mask drops the sign bit that the shift leaves on top. 1.0f gives 127, zero and subnormals
// give 0, infinity and NaN give 255.
int biasedExponent(float x)
{
    return static_cast<int>((std::bit_cast<uint32_t>(x) >> 23) & 0xFF);
}

// The rounding bound of two segments: a value x counts as zero when
// |x| < 2^(E - 278), which is |x| S < 1 for S = 2^(24 - e1 - e2) with the
// unbiased exponents, computed directly so that no exponent overflows a shift.
double zeroBound(Point2D const& p0, Point2D const& p1, Point2D const& q0, Point2D const& q1)
{
    // Each sum stands for one product of the cross product: an edge difference times the larger
    // coordinate on the other segment. With differences and coordinates near 1 the sum is 127 +
    // 127 = 254, and the bound is 2^-24.
    int e = std::max({biasedExponent(q1.y - q0.y) + std::max(biasedExponent(p0.x), biasedExponent(p1.x)),
                      biasedExponent(p1.x - p0.x) + std::max(biasedExponent(q0.y), biasedExponent(q1.y)),
                      biasedExponent(p1.y - p0.y) + std::max(biasedExponent(q0.x), biasedExponent(q1.x)),
                      biasedExponent(q1.x - q0.x) + std::max(biasedExponent(p0.y), biasedExponent(p1.y))});
    return std::ldexp(1.0, e - 278);
}

} // namespace

float intersectLines2D(Point2D const& p, Point2D const& d1, Point2D const& r, Point2D const& d2, Point2D& x,
                       float& t1, float& t2)
{
    float c = cross2(d1, d2);
    if (c != 0.0f)
    {
        // Crossing p + t1 d1 = r + t2 d2 with d2 removes t2. For p (0,0), d1 (1,0), r (2,-1), d2
        // (0,2): c = 2, t1 = 4 / 2 = 2, x = (2,0), and as d2.x is 0, t2 = (0 + 1) / 2 = 0.5.
        t1 = cross2(r - p, d2) / c;
        x = p + d1 * t1;
        t2 = d2.x != 0.0f ? (x.x - r.x) / d2.x : (x.y - r.y) / d2.y;
        return 0.0f;
    }
    bool d1Zero = d1.x == 0.0f && d1.y == 0.0f;
    bool d2Zero = d2.x == 0.0f && d2.y == 0.0f;
    if (!d1Zero && !d2Zero)
    {
        // Parallel lines have no single crossing, so x keeps the caller's value here.
        t1 = t2 = kLargest;
        float t = 0;
        return distancePointLine2D(p, r, d2, t);
    }
    if (d1Zero)
    {
        // A zero d1 makes the first line the point p, which is then measured against the second
        // line. Two zero directions also end up here.
        x = p;
        t1 = kLargest;
        return distancePointLine2D(p, r, d2, t2);
    }
    x = r;
    t2 = kLargest;
    return distancePointLine2D(r, p, d1, t1);
}

bool intersectLineRectangle(Point2D const& point, Point2D const& direction, Point2D const& centre,
                            Point2D const& a, Point2D const& b, float& tBelow, float& tAbove)
{
    struct sEdge
    {
        Point2D mStart;
        Point2D mDirection;
    };
    // Each side runs its whole length over the parameter range 0 to 1, which is what the test on
    // t2 below relies on.
    sEdge const edges[4] = {{centre + a - b, b * 2.0f},
                            {centre + b - a, a * 2.0f},
                            {centre - a - b, b * 2.0f},
                            {centre - a - b, a * 2.0f}};
    bool any = false, anyAbove = false, anyBelow = false;
    for (sEdge const& edge : edges)
    {
        Point2D x;
        float t1 = 0, t2 = 0;
        intersectLines2D(point, direction, edge.mStart, edge.mDirection, x, t1, t2);
        // A side parallel to the line comes back with t2 at the largest float and drops out here;
        // the negated form drops NaN as well.
        if (!(t2 >= 0.0f && t2 <= 1.0f))
            continue;
        any = true;
        if (t1 > 0.0f)
        {
            // The flags keep the caller's incoming tAbove and tBelow out of the comparison. From
            // the centre of a square of half width 1 along +x, the hits at 1 and -1 give tAbove =
            // 1 and tBelow = -1.
            if (!anyAbove || t1 < tAbove)
                tAbove = t1;
            anyAbove = true;
        }
        else
        {
            if (!anyBelow || t1 > tBelow)
                tBelow = t1;
            anyBelow = true;
        }
    }
    return any;
}

bool areParallel2D(Point2D const& p0, Point2D const& p1, Point2D const& q0, Point2D const& q1)
{
    double bound = zeroBound(p0, p1, q0, q1);
    // A segment of zero length has cross product 0 and so counts as parallel to everything, the
    // bound being above 0.
    return std::fabs(static_cast<double>(cross2(p1 - p0, q1 - q0))) < bound;
}

bool intersectSegments2D(Point2D const& p0, Point2D const& p1, Point2D const& q0, Point2D const& q1,
                         bool closeP0, bool closeP1, bool closeQ0, bool closeQ1)
{
    Point2D dp = p1 - p0, dq = q1 - q0;
    float h = cross2(dp, dq);
    double bound = zeroBound(p0, p1, q0, q1);
    if (std::fabs(static_cast<double>(h)) >= bound)
    {
        // l / h is the crossing's parameter on P. Its sign is read from l and h, without relying
        // on the quotient.
        float l = cross2(q0 - p0, dq);
        float sp = l / h;
        if (closeP0 && !(l == 0.0f || (l > 0.0f) == (h > 0.0f)))
            return false;
        if (closeP1 && sp > 1.0f)
            return false;
        // The crossing is placed on Q by the coordinate in which Q extends further, judged by
        // exponent, so that span is not the smaller, less exact one.
        bool alongX = biasedExponent(dq.y) < biasedExponent(dq.x);
        float o = alongX ? p0.x + sp * dp.x - q0.x : p0.y + sp * dp.y - q0.y;
        float span = alongX ? dq.x : dq.y;
        if (o == 0.0f)
            return true;
        if (closeQ0 && (o > 0.0f) != (span > 0.0f))
            return false;
        return !closeQ1 || std::fabs(o) <= std::fabs(span);
    }
    float lengthP = dp.dot(dp);
    if (lengthP > 0.0f)
    {
        // Parallel case: m0 and m1 are the parameters of q0 and q1 on P, and offset is the
        // distance vector between q0 and P's line. P (0,0)-(4,0) with Q (6,0)-(5,0) gives m0 = 1.5
        // and m1 = 1.25.
        float m0 = (q0 - p0).dot(dp) / lengthP;
        float m1 = m0 + dq.dot(dp) / lengthP;
        Point2D offset = p0 + dp * m0 - q0;
        if (offset.dot(offset) >= bound)
            return false;
        float lo = std::min(m0, m1), hi = std::max(m0, m1);
        // When Q runs against P, its ends swap roles: in that example lo comes from q1, so closeQ1
        // decides whether Q stops short of P. An end that just touches, lo = 1, still meets.
        bool hiEndClosed = m0 <= m1 ? closeQ1 : closeQ0;
        bool loEndClosed = m0 <= m1 ? closeQ0 : closeQ1;
        if (hi < 0.0f && closeP0 && hiEndClosed)
            return false;
        if (lo > 1.0f && closeP1 && loEndClosed)
            return false;
        return true;
    }
    float lengthQ = dq.dot(dq);
    // P is a single point here, and m is its parameter on Q. If Q is a point as well, m stays 0
    // and the distance alone decides.
    float m = lengthQ > 0.0f ? (p0 - q0).dot(dq) / lengthQ : 0.0f;
    Point2D offset = q0 + dq * m - p0;
    if (offset.dot(offset) >= bound)
        return false;
    return !((m < 0.0f && closeQ0) || (m > 1.0f && closeQ1));
}

bool intersectSegments2D(Point2D const& p0, Point2D const& p1, Point2D const& q0, Point2D const& q1)
{
    return intersectSegments2D(p0, p1, q0, q1, true, true, true, true);
}

bool isPointInPolygon2D(Point2D const& point, zopCore::cArray<Point2D> const& polygon)
{
    uint64_t n = polygon.count();
    // Must stay ahead of the count check: with no corners the index wraps around and the access
    // throws, as the header promises, where the check would return false.
    Point2D last = polygon[n - 1];
    // Fewer than three corners enclose no area.
    if (n < 3)
        return false;
    Point2D m = (last + polygon[0]) * 0.5f;
    // The ray from the point through the middle of the closing edge hits that edge by
    // construction, so it is counted in advance and the loop covers the others. For the square
    // (0,0), (2,0), (2,2), (0,2), the point (1,1) ends with 1, inside; (3,1) also crosses x = 2
    // and ends with 2, outside.
    int count = 1;
    for (uint64_t i = 1; i < n; ++i)
        if (intersectSegments2D(point, m, polygon[i - 1], polygon[i], true, false, true, true))
            ++count;
    return count % 2 == 1;
}

bool doRaysMeet2D(Point2D const& p, Point2D const& d1, Point2D const& q, Point2D const& d2)
{
    float l = cross2(d1, d2);
    if (l != 0.0f)
    {
        float m = cross2(q - p, d2);
        if ((l > 0.0f) != (m > 0.0f))
            return false;
        Point2D x = p + d1 * (m / l);
        // Compares along a coordinate in which d2 is not zero; l != 0 guarantees there is one.
        int k = d2.x != 0.0f ? 0 : 1;
        return (l * (x - q)[k] > 0.0f) == (l * d2[k] > 0.0f);
    }
    if (d1.dot(q - p) != 0.0f)
        return true;
    return (q - p).dot(d2) <= 0.0f;
}

int getQuadrant(Point2D const& a, Point2D const& p, Point2D const& b, bool& nearAxis)
{
    Point2D ap = p - a, ab = b - a;
    float dot = ap.dot(ab);
    float cross = cross2(ap, ab);
    // Compared with squares, so no root is needed: with the farthest point at distance 1 from the
    // origin, |cross| or |dot| below about 2.4e-7 counts as zero.
    float tolerance = 4 * kEpsilon * kEpsilon * std::max({p.dot(p), a.dot(a), b.dot(b)});
    bool crossZero = cross * cross < tolerance;
    bool dotZero = dot * dot < tolerance;
    nearAxis = crossZero || dotZero;
    // Points on the line through A and B get 0 ahead of A and 2 behind it, so P equal to A gives
    // 2. Off the axes, 0 is ahead and right, 1 behind and right, 2 behind and left, 3 ahead and
    // left.
    if (crossZero)
        return dot > 0.0f ? 0 : 2;
    if (dotZero)
        return cross > 0.0f ? 1 : 3;
    if (dot > 0.0f)
        return cross > 0.0f ? 0 : 3;
    return cross > 0.0f ? 1 : 2;
}

} // namespace kwrGeometry
