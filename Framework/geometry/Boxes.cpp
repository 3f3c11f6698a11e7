/*
 * Tests boxes for overlap with boxes, spheres and capsules, bounds cylinders, and cuts a box with
 * a plane. Tests involving an oriented box end in one separating-axis routine that works in the
 * first box's frame. The sphere and capsule tests first compare ranges along the coordinate axes,
 * then squared distances with the squared radius. The plane cut collects corner points edge by
 * edge and orders them with pseudoAngle. Nothing is kept between calls.
 */
#include "geometry/Boxes.h"

#include "geometry/Distances.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kwrGeometry
{

namespace
{

using Vector3 = zopMath::Vector3<float>;

constexpr float kEpsilon = 1.1920929e-07f;

// A zero vector comes back unchanged instead of being divided by zero; getCylinderBounds meets
// this case when its two end points coincide.
Vector3 normalised(Vector3 const& v)
{
    float length = v.length();
    return length != 0.0f ? v / length : v;
}

// The separating-axis test with R[i][j] = a.axis i . b.axis j and t in a's frame.
bool separatingAxisTest(float const r[3][3], Vector3 const& t, Vector3 const& ha, Vector3 const& hb)
{
    float absR[3][3];
    // The small addition matters for nearly parallel edges: their cross product is almost zero,
    // and rounding could otherwise report a separation that does not exist.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            absR[i][j] = std::fabs(r[i][j]) + kEpsilon;
    for (int i = 0; i < 3; ++i)
    {
        // Reach of b along a's axis i. The boxes are apart on an axis when the distance between
        // centres exceeds the sum of both reaches.
        float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::fabs(t[i]) > ha[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j)
    {
        float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        float distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(distance) > ra + hb[j])
            return false;
    }
    for (int i = 0; i < 3; ++i)
    {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j)
        {
            // k and l are the two axes of b other than j: 1 and 2 for j = 0, 0 and 2 for j = 1, 0
            // and 1 for j = 2.
            int k = j == 0 ? 1 : 0;
            int l = j == 2 ? 1 : 2;
            // a.axis i x b.axis j; the index pair (i1, i2) in ascending order.
            int lo = std::min(i1, i2), hi = std::max(i1, i2);
            float ra = ha[lo] * absR[hi][j] + ha[hi] * absR[lo][j];
            float distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            float rb = hb[k] * absR[i][l] + hb[l] * absR[i][k];
            if (std::fabs(distance) > ra + rb)
                return false;
        }
    }
    return true;
}

// Returns the squared distance; offset receives the vector from p to the closest point of the
// segment, so p + offset is that point.
float squaredDistanceToSegment(Vector3 const& p, Vector3 const& a, Vector3 const& b, Vector3& offset)
{
    float t = 0;
    return closestPointOnSegment(p, a, b, offset, t, true);
}

} // namespace

sOrientedBox::sOrientedBox(Vector3 const& center, Vector3 const& axis0, Vector3 const& axis1,
                           Vector3 const& axis2, Vector3 const& halfExtents)
    : mCenter(center), mAxes{axis0, axis1, axis2}, mHalfExtents(halfExtents)
{
}

sOrientedBox::sOrientedBox(Vector3 const& center, zopMath::QuaternionT<float> const& q,
                           Vector3 const& halfExtents)
    : mCenter(center), mHalfExtents(halfExtents)
{
    // Needs a unit quaternion, since the diagonal terms rely on the squares adding up to 1. A
    // quarter turn about z has w = z = 0.7071, so axis 0 becomes (0, 1, 0).
    float x = q.x, y = q.y, z = q.z, w = q.w;
    mAxes[0] = {2 * (w * w + x * x) - 1, 2 * (x * y + w * z), 2 * (x * z - w * y)};
    mAxes[1] = {2 * (x * y - w * z), 2 * (w * w + y * y) - 1, 2 * (y * z + w * x)};
    mAxes[2] = {2 * (x * z + w * y), 2 * (y * z - w * x), 2 * (w * w + z * z) - 1};
}

// The axes keep their default values, the coordinate axes.
sOrientedBox::sOrientedBox(sAxisAlignedBox const& box)
    : mCenter(box.getCenter()), mHalfExtents(box.getHalfExtents())
{
}

bool overlapBoxes(Vector3 const& min1, Vector3 const& max1, Vector3 const& min2, Vector3 const& max2)
{
    for (int i = 0; i < 3; ++i)
        if (min1[i] > max2[i] || min2[i] > max1[i])
            return false;
    return true;
}

bool overlapBoxes(sAxisAlignedBox const& a, sAxisAlignedBox const& b)
{
    return overlapBoxes(a.mMin, a.mMax, b.mMin, b.mMax);
}

bool overlapOrientedBoxes(sOrientedBox const& a, sOrientedBox const& b)
{
    float r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a.mAxes[i].dot(b.mAxes[j]);
    // Both the centre offset and b's axes are expressed in a's frame, as the test expects.
    Vector3 d = b.mCenter - a.mCenter;
    Vector3 t{d.dot(a.mAxes[0]), d.dot(a.mAxes[1]), d.dot(a.mAxes[2])};
    return separatingAxisTest(r, t, a.mHalfExtents, b.mHalfExtents);
}

bool overlapBoxOrientedBox(sAxisAlignedBox const& a, sOrientedBox const& b)
{
    return overlapOrientedBoxes(sOrientedBox(a), b);
}

bool overlapSphereBox(Vector3 const& c, Vector3 const& boxMin, Vector3 const& boxMax, float radius)
{
    for (int i = 0; i < 3; ++i)
        if (c[i] - radius > boxMax[i] || boxMin[i] > c[i] + radius)
            return false;
    // The range check alone lets near misses at corners through. For a box from -1 to 1 and a
    // radius 1 sphere at (1.9, 1.9, 0), each range touches, but the squared distance is 0.81 +
    // 0.81 = 1.62, more than 1.
    Vector3 closest;
    return closestPointInBox(c, boxMin, boxMax, closest) <= radius * radius;
}

bool overlapCapsuleBox(Vector3 const& a, Vector3 const& b, Vector3 const& boxMin, Vector3 const& boxMax,
                       float radius)
{
    for (int i = 0; i < 3; ++i)
        if (boxMax[i] < std::min(a[i], b[i]) - radius || boxMin[i] > std::max(a[i], b[i]) + radius)
            return false;
    Vector3 c = (boxMin + boxMax) * 0.5f;
    Vector3 h = boxMax - c;
    Vector3 offset;
    squaredDistanceToSegment(c, a, b, offset);
    // The point of the segment nearest the box's centre. If it lies within the radius of the box,
    // the capsule certainly overlaps.
    Vector3 q = c + offset;
    Vector3 closest;
    float r2 = radius * radius;
    if (closestPointInBox(q - c, -h, h, closest) <= r2)
        return true;
    // Picks the box corner on the same side of the centre as q, axis by axis.
    Vector3 k;
    for (int i = 0; i < 3; ++i)
        k[i] = (q - c)[i] > 0.0f ? h[i] : -h[i];
    Vector3 corner = c + k;
    if (squaredDistanceToSegment(corner, a, b, offset) <= r2)
        return true;
    bool flags[3];
    int flagged = 0;
    for (int i = 0; i < 3; ++i)
    {
        // Set when the way from the corner to the segment leads back towards the box's inside on
        // axis i. The number of such axes selects the case below.
        flags[i] = (k[i] > 0.0f) != (offset[i] > 0.0f);
        flagged += flags[i];
    }
    if (flagged == 3)
        return true;
    // The offset points outward on all axes, so the corner is the box's furthest point that way.
    // The whole segment lies beyond the plane through its closest point, and that distance already
    // exceeds the radius.
    if (flagged == 0)
        return false;
    Vector3 direction = b - a;
    int lastFlagged = 0;
    for (int i = 0; i < 3; ++i)
    {
        if (!flags[i])
            continue;
        lastFlagged = i;
        int j = (i + 1) % 3, l = (i + 2) % 3;
        Vector3 separating;
        // The cross product of box axis i and the segment's direction. Along it the whole segment
        // projects to one value, so testing a is enough. For i = 0 and direction (0, 3, 4), y
        // becomes -4 and z becomes 3.
        separating[j] = -direction[l];
        separating[l] = direction[j];
        separating = normalised(separating);
        float projected = std::fabs(h[j] * separating[j]) + std::fabs(h[l] * separating[l]);
        if (std::fabs((a - c).dot(separating)) > projected + radius)
            return false;
    }
    if (flagged >= 2)
        return true;
    // One flagged axis remains: the box edge leaving the corner along it decides. With k = (1, 2,
    // 3) and y flagged, the edge ends at (1, -2, 3).
    Vector3 edgeEnd = k;
    edgeEnd[lastFlagged] = -k[lastFlagged];
    float s = 0, t = 0;
    return squaredDistanceSegmentSegment(corner, c + edgeEnd, a, b, s, t) <= r2;
}

void getCylinderBounds(Vector3 const& p, Vector3 const& q, float radius, Vector3& minimum, Vector3& maximum)
{
    Vector3 a = normalised(q - p);
    float ax = std::fabs(a.x), ay = std::fabs(a.y), az = std::fabs(a.z);
    // o is the axis direction's largest component and m its smallest, with k the remaining one.
    // Building u from the larger two keeps it well away from zero length.
    int o, m;
    if (ax > ay)
    {
        o = ax > az ? 0 : 2;
        m = ay > az && ax > az ? 2 : 1;
    }
    else
    {
        o = ay > az ? 1 : 2;
        m = ay > az && ax > az ? 2 : 0;
    }
    int k = 3 - o - m;
    Vector3 u;
    u[m] = 0;
    u[k] = a[o];
    u[o] = -a[k];
    u = normalised(u);
    Vector3 v = a.cross(u);
    for (int i = 0; i < 3; ++i)
    {
        // u and v span the end discs, so this is a disc's reach along axis i. For a cylinder along
        // z it is the radius in x and y and 0 in z, which leaves the ends flat.
        float extent = radius * std::sqrt(u[i] * u[i] + v[i] * v[i]);
        minimum[i] = std::min(p[i], q[i]) - extent;
        maximum[i] = std::max(p[i], q[i]) + extent;
    }
}

// Orders angles without trigonometry, for unit vectors perpendicular to n. Up to a right angle it
// is the sine; beyond that it is folded on: 90 degrees gives 1, 135 gives 2 - 0.707 = 1.293, 180
// gives 2, and -90 gives -1.
float pseudoAngle(Vector3 const& a, Vector3 const& b, Vector3 const& n)
{
    float g = a.cross(b).dot(n);
    if (a.dot(b) < 0.0f)
        return g >= 0.0f ? 2.0f - g : -2.0f - g;
    return g;
}

zopCore::cArray<Vector3> intersectPlaneBox(Vector3 const& n, Vector3 const& point, Vector3 const& boxMax,
                                           Vector3 const& boxMin)
{
    Vector3 c = (boxMax + boxMin) * 0.5f;
    Vector3 h = (boxMax - boxMin) * 0.5f;
    Vector3 x = point - c;
    // u is perpendicular to n but vanishes when n runs along y, hence the fixed replacement.
    Vector3 u{n.z, 0, -n.x};
    if (u.length() < 0.01f)
        u = {1, 0, 0};
    else
        u = normalised(u);
    Vector3 v = normalised(n.cross(u));
    zopCore::cArray<Vector3> points;
    float const signs[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    // Visits the twelve edges: for each axis, the four parallel to it, told apart by the signs of
    // the other two coordinates.
    for (int axis = 0; axis < 3; ++axis)
    {
        int b = (axis + 1) % 3, d = (axis + 2) % 3;
        if (b > d)
            std::swap(b, d);
        for (auto const& s : signs)
        {
            // Equals n's component along the edge, up to sign; zero means the edge runs parallel
            // to the plane and has no single crossing.
            float det = u[b] * v[d] - u[d] * v[b];
            if (det == 0.0f)
                continue;
            float rb = s[0] * h[b] - x[b], rd = s[1] * h[d] - x[d];
            float alpha = (rb * v[d] - rd * v[b]) / det;
            float beta = (u[b] * rd - u[d] * rb) / det;
            Vector3 local = x + u * alpha + v * beta;
            // The slight slack keeps crossings at an edge's very end, where rounding may push them
            // just outside.
            if (std::fabs(local[axis]) > 1.0000100135803223f * h[axis])
                continue;
            local[b] = s[0] * h[b];
            local[d] = s[1] * h[d];
            Vector3 found = local + c;
            // A plane through a box corner meets three edges there, and the corner must be listed
            // once.
            bool duplicate = std::any_of(points.begin(), points.end(),
                                         [&](Vector3 const& p) { return (p - found).length() <= 2e-5f; });
            if (!duplicate)
                points.append(found);
        }
    }
    auto count = static_cast<uint32_t>(points.count());
    if (count < 3 || count > 6)
        return points;
    // Finds the point, from index first on, with the smallest pseudo-angle from direction d as
    // seen from origin.
    auto smallestFrom = [&](Vector3 const& d, Vector3 const& origin, uint32_t first, float& value)
    {
        uint32_t best = first;
        value = pseudoAngle(d, normalised(points[first] - origin), n);
        for (uint32_t j = first + 1; j < count; ++j)
        {
            float angle = pseudoAngle(d, normalised(points[j] - origin), n);
            if (angle < value)
            {
                value = angle;
                best = j;
            }
        }
        return best;
    };
    float value = 0;
    Vector3 d = normalised(points[1] - points[0]);
    uint32_t best = smallestFrom(d, points[0], 2, value);
    // A negative angle means a point lies clockwise of the first edge. Swapping in the most
    // clockwise one puts all the others on the counter-clockwise side, which already settles a
    // triangle.
    if (value < 0.0f)
        points.swap(1, best);
    if (count == 3)
        return points;
    // Walks round the outline: seen from the corner two places back, the next corner is the one
    // turning least from the edge just fixed.
    for (uint32_t i = 2; i < count; ++i)
    {
        d = normalised(points[i - 1] - points[i - 2]);
        best = smallestFrom(d, points[i - 2], i, value);
        if (best != i)
            points.swap(i, best);
    }
    return points;
}

} // namespace kwrGeometry
