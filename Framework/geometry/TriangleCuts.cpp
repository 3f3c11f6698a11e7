/*
 * Cuts triangles against spheres, planes, other triangles and tetrahedra, and weighs points
 * against a tetrahedron's corners. The triangle-triangle cut reduces the problem to one line: each
 * triangle covers an interval of the line where the two planes meet, and the overlap of the
 * intervals is the cut. The tetrahedron cut runs that test on the four faces, merges ends that
 * fall on a shared tetrahedron edge, then adds triangle corners lying inside and joins the points
 * along the triangle's edges. The edge numbering of the tables ties these steps together, so the
 * tables and the edge loops must change together. Nothing is kept between calls.
 */
#include "geometry/TriangleCuts.h"

#include "geometry/Distances.h"
#include "geometry/Intersections.h"
#include "geometry/Predicates.h"
#include "math/Matrix4.h"

#include <algorithm>
#include <cmath>

namespace kwrGeometry
{

// Namespace-scope constants have internal linkage by default; the extern declarations in the
// header are what make these tables visible to other sources.
int const kTetrahedronFaces[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
// Row is the face, column the edge within it, running 0-1, 1-2, 2-0 over the face's corners. Face
// 1 is (Q0, Q1, Q3), so its edge 1 joins Q1 and Q3, which is tetrahedron edge 4.
int const kFaceEdgeToTetrahedronEdge[4][3] = {{0, 3, 1}, {0, 4, 2}, {1, 5, 2}, {3, 5, 4}};
// Entries 0 to 2 serve the first triangle and 3 to 5 the second, whose corners are numbered from 3
// as well: edge 3 joins corners 3 and 4, so its opposite is 5.
unsigned char const kEdgeToOppositeVertex[6] = {2, 0, 1, 5, 3, 4};

namespace
{

// A zero vector comes back unchanged, so the normal of a triangle without area stays zero instead
// of becoming NaN.
Point normalised(Point const& v)
{
    float length = v.length();
    return length != 0.0f ? v / length : v;
}

// The inverse of the matrix whose columns are (Q_i, 1); false when flat.
bool tetrahedronMatrix(Point const* q, zopMath::Matrix4<float>& m, double limit)
{
    // The bottom row of ones forces the weights to sum to 1, which turns the solve for (p, 1) into
    // barycentric weights.
    for (int i = 0; i < 4; ++i)
    {
        m(0, i) = q[i].x;
        m(1, i) = q[i].y;
        m(2, i) = q[i].z;
        m(3, i) = 1.0f;
    }
    return std::fabs(m.invert()) >= limit;
}

// Multiplies the inverse by (p, 1); row r yields the weight of corner r.
void applyInverse(zopMath::Matrix4<float> const& m, Point const& p, float weights[4])
{
    for (int r = 0; r < 4; ++r)
        weights[r] = m(r, 0) * p.x + m(r, 1) * p.y + m(r, 2) * p.z + m(r, 3);
}

// After lineInterval the values ascend and mId names the triangle edge behind each one. A count of
// 1 means a single touching point, with both slots filled alike; at 0 the slots are unset.
struct sInterval
{
    float mValue[2];
    int mId[2];
    int mCount = 0;
};

// The interval of a triangle on the line R + s D from its signed distances to
// the other plane.
sInterval lineInterval(Point const* v, float const* dist, int const* side, Point const& r, Point const& d)
{
    float proj[3];
    for (int i = 0; i < 3; ++i)
        proj[i] = (v[i] - r).dot(d);
    sInterval interval;
    // Each edge is listed start corner first, so the start corner's index g doubles as the edge
    // id.
    int const edges[3][2] = {{2, 0}, {0, 1}, {1, 2}};
    for (auto const& e : edges)
    {
        int g = e[0], f = e[1];
        if (side[g] * side[f] < 0 && interval.mCount < 2)
        {
            // Interpolates the projection to where the distance is zero. With distances 2 and -1
            // and projections 0 and 3 this gives (3 * 2 - 0 * -1) / 3 = 2, two thirds of the way
            // along.
            interval.mValue[interval.mCount] = (proj[f] * dist[g] - proj[g] * dist[f]) / (dist[g] - dist[f]);
            interval.mId[interval.mCount++] = g;
        }
    }
    // A corner on the other plane lies on the line itself: its own projection,
    // with the id of the edge that starts at it.
    if (interval.mCount <= 1)
        for (int k = 0; k < 3 && interval.mCount < 2; ++k)
            if (side[k] == 0)
            {
                interval.mValue[interval.mCount] = proj[k];
                interval.mId[interval.mCount++] = k;
            }
    // The copy lets the caller compare both ends without a special case for a touching corner.
    if (interval.mCount == 1)
    {
        interval.mValue[1] = interval.mValue[0];
        interval.mId[1] = interval.mId[0];
    }
    else if (interval.mCount == 2 && interval.mValue[1] < interval.mValue[0])
    {
        std::swap(interval.mValue[0], interval.mValue[1]);
        std::swap(interval.mId[0], interval.mId[1]);
    }
    return interval;
}

} // namespace

// Inclusive test: a sphere that just touches counts. The weights stay unwritten when the plane is
// out of reach; otherwise they are filled in whatever the result.
bool overlapSphereTriangle(Point const& centre, Point const& a, Point const& b, Point const& c, float radius,
                           Point& weights)
{
    Point m = (b - a).cross(c - a);
    Point n = normalised(m);
    float dist = n.dot(a - centre);
    if (std::fabs(dist) > radius)
        return false;
    // n * dist leads from the centre to the plane, so q is the foot of the perpendicular. If it
    // lies inside the triangle, the plane distance already checked settles the answer.
    Point q = centre + n * dist;
    barycentricByProjection(q, a, b, c, m, false, weights);
    if (weights.x >= 0 && weights.y >= 0 && weights.z >= 0)
        return true;
    for (int i = 0; i < 3; ++i)
        weights[i] = std::max(weights[i], 0.0f);
    weights = weights / (weights.x + weights.y + weights.z);
    Point x = a * weights.x + b * weights.y + c * weights.z;
    return radius * radius >= (centre - x).dot(centre - x);
}

bool isPointInTetrahedron(Point const& p, Point const& q0, Point const& q1, Point const& q2, Point const& q3,
                          float weights[4])
{
    Point const corners[4] = {q0, q1, q2, q3};
    zopMath::Matrix4<float> m;
    if (!tetrahedronMatrix(corners, m, 1e-12))
        return false;
    applyInverse(m, p, weights);
    // Points on a face, edge or corner count as inside, since both bounds are inclusive.
    return std::all_of(weights, weights + 4, [](float w) { return w >= 0.0f && w <= 1.0f; });
}

// Finds each weight as a ratio of signed volumes, in double precision. Weights are written in the
// order 3, 2, 1, 0 and the function returns at the first one out of range, so after false the
// remaining entries may be unset.
bool isPointInTetrahedronByVolumes(Point const& p, Point const& q0, Point const& q1, Point const& q2,
                                   Point const& q3, float weights[4])
{
    struct sD
    {
        double x, y, z;
        sD operator-(sD const& o) const { return {x - o.x, y - o.y, z - o.z}; }
        double dot(sD const& o) const { return x * o.x + y * o.y + z * o.z; }
        sD cross(sD const& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    };
    auto of = [](Point const& v) { return sD{v.x, v.y, v.z}; };
    sD e1 = of(q1) - of(q0), e2 = of(q2) - of(q0), e3 = of(q3) - of(q0), q = of(p) - of(q0);
    double volume = e1.cross(e2).dot(e3);
    if (std::fabs(volume) < 1e-12)
        return false;
    auto inRange = [](double w) { return w >= 0.0 && w <= 1.0; };
    double w3 = e1.cross(e2).dot(q) / volume;
    weights[3] = static_cast<float>(w3);
    if (!inRange(w3))
        return false;
    // Cyclic order keeps this triple product equal to volume up to rounding, so the flatness check
    // above covers this divisor and the next one too.
    double w2 = e3.cross(e1).dot(q) / e3.cross(e1).dot(e2);
    weights[2] = static_cast<float>(w2);
    if (!inRange(w2))
        return false;
    double w1 = e2.cross(e3).dot(q) / e2.cross(e3).dot(e1);
    weights[1] = static_cast<float>(w1);
    if (!inRange(w1))
        return false;
    // Taken as the remainder so that the four weights sum to 1; its range check rejects points
    // beyond the face opposite Q0.
    double w0 = 1.0 - (w1 + w2 + w3);
    weights[0] = static_cast<float>(w0);
    return inRange(w0);
}

// True for a cut along a segment, including a triangle edge lying in the plane. A triangle in the
// plane, or one that meets it at a single corner, gives false, and in the latter case first and
// second may still have been written.
bool intersectPlaneTriangle(Point const& n, float k, Point const& a, Point const& b, Point const& c,
                            Point& first, Point& second)
{
    auto distance = [&](Point const& p)
    {
        double d = static_cast<double>(n.dot(p)) + k;
        // Snapping tiny distances to exact zero lets the comparisons with 0 below pick out corners
        // on the plane.
        return std::fabs(d) < 1e-12 ? 0.0 : d;
    };
    double da = distance(a), db = distance(b), dc = distance(c);
    if ((da * db > 0 && da * dc > 0) || (da == 0 && db == 0 && dc == 0))
        return false;
    auto crossing = [&](Point const& from, Point const& to)
    {
        float t = 0;
        // intersectLinePlane is given the plane as n . x = -k, hence the changed sign.
        intersectLinePlane(from, to, n, -k, t);
        return from + (to - from) * t;
    };
    auto strictlyApart = [](double lone, double other1, double other2)
    { return lone * other1 < 0 && lone * other2 < 0; };
    // One corner strictly across from the other two: the plane crosses both edges that meet at it.
    // Distances (1, 2, -1) make c the lone corner.
    if (strictlyApart(dc, da, db))
    {
        first = crossing(c, a);
        second = crossing(c, b);
        return true;
    }
    if (strictlyApart(da, db, dc))
    {
        first = crossing(a, b);
        second = crossing(a, c);
        return true;
    }
    if (strictlyApart(db, da, dc))
    {
        first = crossing(a, b);
        second = crossing(b, c);
        return true;
    }
    // From here at least one corner is on the plane. With a there, the other end is a crossing of
    // b-c, or b or c if that is on the plane too; if b and c share a side, control falls through
    // to the final false.
    if (da == 0)
    {
        first = second = a;
        if (db * dc < 0)
            second = crossing(b, c);
        else if (db == 0)
            second = b;
        else if (dc == 0)
            second = c;
        if (db * dc < 0 || db == 0 || dc == 0)
            return true;
    }
    // Here da is not zero, because a and b both on the plane has returned above.
    if (db == 0)
    {
        first = second = b;
        if (da * dc < 0)
        {
            second = crossing(a, c);
            return true;
        }
        if (dc == 0)
        {
            second = c;
            return true;
        }
        return false;
    }
    if (dc == 0 && da * db < 0)
    {
        first = second = c;
        second = crossing(a, b);
        return true;
    }
    return false;
}

// The outputs are written only on success. Coplanar and parallel triangles give false, while
// triangles touching at one point give true with first equal to second.
bool intersectTriangles(Point const& v0, Point const& v1, Point const& v2, Point const& u0, Point const& u1,
                        Point const& u2, bool remap, Point& first, Point& second, int& firstId, int& secondId)
{
    Point const v[3] = {v0, v1, v2};
    Point const u[3] = {u0, u1, u2};
    Point n1 = normalised((v1 - v0).cross(v2 - v1));
    float d1 = -n1.dot(v0);
    Point n2 = normalised((u1 - u0).cross(u2 - u1));
    float d2 = -n2.dot(u0);
    float distU[3], distV[3];
    int sideU[3], sideV[3];
    sPlaneSideCounts counts;
    // Each triangle is classified against the other's plane. counts serves both calls, so its test
    // has to come before the second one.
    classifyPointsByPlane(u, 3, n1, d1, distU, sideU, counts);
    if (counts.mAbove == 3 || counts.mBelow == 3 || counts.mOn == 3)
        return false;
    classifyPointsByPlane(v, 3, n2, d2, distV, sideV, counts);
    if (counts.mAbove == 3 || counts.mBelow == 3 || counts.mOn == 3)
        return false;
    Point direction = normalised(n1.cross(n2));
    float dot = n1.dot(n2);
    // With unit normals this is the squared sine of the angle between the planes, zero when they
    // are parallel and share no single line.
    float denominator = 1 - dot * dot;
    if (denominator == 0.0f)
        return false;
    // The point common to both planes that is nearest the origin. For x = 2 and y = 3, dot is 0,
    // d1 is -2 and d2 is -3, giving r = (2, 3, 0).
    Point r = n1 * ((dot * d2 - d1) / denominator) + n2 * ((dot * d1 - d2) / denominator);
    sInterval a = lineInterval(v, distV, sideV, r, direction);
    sInterval b = lineInterval(u, distU, sideU, r, direction);
    if (a.mCount == 0 || b.mCount == 0 || b.mValue[0] > a.mValue[1] || b.mValue[1] < a.mValue[0])
        return false;
    float start = std::max(a.mValue[0], b.mValue[0]);
    // The overlap starts at the later start and ends at the earlier end, each taking the id of the
    // triangle that supplies it. Intervals [1, 4] and [2, 6] give 2 from the second triangle and 4
    // from the first. On ties the start goes to the first triangle and the end to the second.
    firstId = b.mValue[0] > a.mValue[0] ? b.mId[0] + 3 : a.mId[0];
    float end = std::min(a.mValue[1], b.mValue[1]);
    secondId = b.mValue[1] > a.mValue[1] ? a.mId[1] : b.mId[1] + 3;
    first = r + direction * start;
    second = start == end ? first : r + direction * end;
    if (remap)
    {
        firstId = kEdgeToOppositeVertex[firstId];
        secondId = kEdgeToOppositeVertex[secondId];
    }
    return true;
}

bool intersectTriangleTetrahedron(Point const& t0, Point const& t1, Point const& t2, Point const& q0,
                                  Point const& q1, Point const& q2, Point const& q3,
                                  zopCore::cArray<Point>& points, zopCore::cArray<sCutOrigin>& origins,
                                  zopCore::cArray<sCutSegment>& segments)
{
    points.resize(0);
    origins.resize(0);
    segments.resize(0);
    Point const triangle[3] = {t0, t1, t2};
    Point const corners[4] = {q0, q1, q2, q3};
    // Each triangle edge holds at most the two points that bound it; a further
    // point on the same edge (degenerate input only) is not recorded there.
    struct sEdgePoints
    {
        uint32_t mIndex[2];
        int mCount = 0;
        void add(uint32_t index)
        {
            if (mCount < 2)
                mIndex[mCount++] = index;
        }
    } triangleEdges[3];
    // Point index per tetrahedron edge, -1 until one is found. Two faces share each edge, so the
    // second face reuses the point and the outline stays connected.
    int64_t tetrahedronEdges[6] = {-1, -1, -1, -1, -1, -1};
    auto appendPoint = [&](Point const& p, sCutOrigin origin)
    {
        points.append(p);
        origins.append(origin);
        return static_cast<uint32_t>(points.count() - 1);
    };
    for (int face = 0; face < 4; ++face)
    {
        Point ends[2];
        int ids[2];
        auto const& f = kTetrahedronFaces[face];
        if (!intersectTriangles(t0, t1, t2, corners[f[0]], corners[f[1]], corners[f[2]], false, ends[0],
                                ends[1], ids[0], ids[1]))
            continue;
        uint32_t indices[2];
        for (int e = 0; e < 2; ++e)
        {
            // Ids from 3 up mean the end lies on an edge of the face, hence of the tetrahedron;
            // lower ids mean a triangle edge pierces the face.
            if (ids[e] >= 3)
            {
                int edge = kFaceEdgeToTetrahedronEdge[face][ids[e] - 3];
                if (tetrahedronEdges[edge] < 0)
                    tetrahedronEdges[edge] = appendPoint(ends[e], {-1, edge});
                indices[e] = static_cast<uint32_t>(tetrahedronEdges[edge]);
            }
            else
            {
                indices[e] = appendPoint(ends[e], {face, ids[e]});
                triangleEdges[ids[e]].add(indices[e]);
            }
        }
        segments.append({indices[0], indices[1], 0});
    }
    // A triangle that meets no face, whether outside or wholly inside, ends here with empty
    // arrays.
    if (points.isEmpty())
        return false;
    zopMath::Matrix4<float> m;
    // For a flat tetrahedron the corner test is skipped and the face cuts stand alone.
    if (tetrahedronMatrix(corners, m, 1e-12))
        for (int j = 0; j < 3; ++j)
        {
            float weights[4];
            applyInverse(m, triangle[j], weights);
            if (!std::all_of(weights, weights + 4, [](float w) { return w >= 0.0f && w <= 1.0f; }))
                continue;
            uint32_t index = appendPoint(triangle[j], {j, -1});
            // Corner j ends edge (j + 2) % 3 and starts edge j: corner 0 bounds edges 2 and 0.
            triangleEdges[(j + 2) % 3].add(index);
            triangleEdges[j].add(index);
        }
    // Two points on an edge bound its inside part: two face cuts, a cut and an inside corner, or
    // two inside corners. An edge with fewer adds no segment.
    for (auto const& edge : triangleEdges)
        if (edge.mCount == 2)
            segments.append({edge.mIndex[0], edge.mIndex[1], 1});
    return true;
}

} // namespace kwrGeometry
