/*
 * Checks the kwrGeometry primitives with GoogleTest, mostly by feeding small hand-computed shapes
 * to a function and comparing its return value and output arguments. Outputs that are exact in
 * float are compared with EXPECT_EQ, rounded ones with a tolerance. Several tests reuse the same
 * output variables from call to call, so a check belongs to the call just before it and statements
 * can't be reordered freely. Four tests draw random shapes from fixed seeds and compare against a
 * property, a dense sampling or a second function instead of stored numbers. The tests share no
 * mutable state.
 */
#include "geometry/Boxes.h"
#include "geometry/Distances.h"
#include "geometry/Intersections.h"
#include "geometry/Planar.h"
#include "geometry/Predicates.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace kwrGeometry;
using V3 = zopMath::Vector3<float>;
using V2 = zopMath::Vector2<float>;

namespace
{

constexpr float kLargest = std::numeric_limits<float>::max();

// The tolerance is absolute and applies to each component separately. The checks are non-fatal, so
// one call can report up to three failures, and they carry the line in this helper, not that of
// the caller.
void expectNear(V3 const& actual, V3 const& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(PredicatesTest, MeasuresAndWeights)
{
    // orient2D gives twice the signed area, positive for a counter-clockwise turn: 1 here, against
    // the area of 0.5 for the same triangle below.
    EXPECT_EQ(orient2D({0, 0}, {1, 0}, {0, 1}), 1.0f);
    EXPECT_EQ(getTriangleArea({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0.5f);

    V3 w;
    EXPECT_TRUE(barycentric2D({1.0f / 3, 1.0f / 3}, {0, 0}, {1, 0}, {0, 1}, w));
    expectNear(w, {1.0f / 3, 1.0f / 3, 1.0f / 3});
    // (0.5, 0.5) lies on the edge opposite the first corner, so that corner's weight is 0 and the
    // point still counts as having valid weights.
    EXPECT_TRUE(barycentric2D({0.5f, 0.5f}, {0, 0}, {1, 0}, {0, 1}, w));
    EXPECT_NEAR(w.x, 0.0f, 1e-6f);
    // Collinear corners have no barycentric weights; the call reports false and overwrites w with
    // -1 in every component.
    EXPECT_FALSE(barycentric2D({0, 0}, {0, 0}, {1, 1}, {2, 2}, w));
    EXPECT_EQ(w, (V3{-1, -1, -1}));

    // A zero normal leaves nothing to project along. The expected fallback weights depend on the
    // flag, (1, 1, -1) without it and (0.5, 0.5, 0) with it, and both still sum to 1.
    EXPECT_TRUE(barycentricByProjection({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, false, w));
    EXPECT_EQ(w, (V3{1, 1, -1}));
    EXPECT_FALSE(barycentricByProjection({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, true, w));
    EXPECT_EQ(w, (V3{0.5f, 0.5f, 0}));
    // With the flag set, a point outside is pulled to the nearest part of the triangle, here the
    // first corner, and the false result tells that it was outside.
    EXPECT_FALSE(barycentricByProjection({-1, -1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, true, w));
    EXPECT_EQ(w, (V3{1, 0, 0}));

    struct sFeatureCase
    {
        V3 mPoint;
        eTriangleFeature mFeature;
    };
    // The first point is 5 above the plane yet belongs to the face, since height doesn't matter.
    // (2, -0.5) is past B along AB and also before B along BC (the dot product with (-1, 1) is
    // -1.5), which leaves the vertex.
    for (sFeatureCase const& c : {sFeatureCase{{0.2f, 0.2f, 5}, kFace}, sFeatureCase{{0.5f, -1, 0}, kEdgeAB},
                                  sFeatureCase{{-1, -1, 0}, kVertexA}, sFeatureCase{{1, 1, 0}, kEdgeBC},
                                  sFeatureCase{{2, -0.5f, 0}, kVertexB}})
    {
        V3 n;
        EXPECT_EQ(getClosestTriangleFeature(c.mPoint, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, w, n), c.mFeature)
            << c.mPoint.x << "," << c.mPoint.y;
    }
}

TEST(PredicatesTest, CirclesAndTolerantTests)
{
    // Co-circular points tie; the centre is inside (false); far away is outside.
    EXPECT_EQ(inCircleTolerant({1, 0}, {0, 1}, {-1, 0}, {0, -1}, true), true);
    // The last argument is the answer for a tie, so a caller can decide which way co-circular
    // points fall.
    EXPECT_EQ(inCircleTolerant({1, 0}, {0, 1}, {-1, 0}, {0, -1}, false), false);
    EXPECT_FALSE(inCircleTolerant({1, 0}, {0, 1}, {-1, 0}, {0, 0}, true));
    EXPECT_TRUE(inCircleTolerant({1, 0}, {0, 1}, {-1, 0}, {5, 5}, false));
    // Near 1e4 a cross product of 1e-4 is below the tolerance; 1 is not.
    for (bool tie : {true, false})
        EXPECT_EQ(isCrossPositiveTolerant({1e4f, 1e4f}, {1e4f, 1e4f + 1e-2f}, {1e4f + 1e-2f, 1e4f},
                                          {1e4f, 1e4f}, tie),
                  tie);
    EXPECT_TRUE(
        isCrossPositiveTolerant({1e4f, 1e4f}, {1e4f + 1, 1e4f}, {1e4f, 1e4f + 1}, {1e4f, 1e4f}, false));
    // Swapping the two outer points reverses the turn, so the cross product of 1 becomes -1 and
    // the negative test must accept it.
    EXPECT_TRUE(
        isCrossNegativeTolerant({1e4f, 1e4f}, {1e4f, 1e4f + 1}, {1e4f + 1, 1e4f}, {1e4f, 1e4f}, false));

    // Starts at a value no check expects, so the first comparison proves that the centre was
    // written.
    V2 centre{9, 9};
    EXPECT_NEAR(getCircumcircle2D({0, 0}, {2, 0}, {0, 2}, centre), std::sqrt(2.0f), 1e-6f);
    EXPECT_EQ(centre, (V2{1, 1}));
    // Collinear points have no circumcircle: the radius is kLargest, and the centre expected next
    // equals the one already held from the call above.
    EXPECT_EQ(getCircumcircle2D({0, 0}, {1, 1}, {2, 2}, centre), kLargest);
    EXPECT_EQ(centre, (V2{1, 1}));
    // For the 3-4-5 triangle the inradius is twice the area over the perimeter, 12 / 12 = 1, which
    // also puts the centre at (1, 1).
    EXPECT_NEAR(getIncircle2D({0, 0}, {4, 0}, {0, 3}, centre), 1.0f, 1e-6f);
    EXPECT_NEAR(centre.x, 1.0f, 1e-6f);
    EXPECT_NEAR(getRadiusRatio({0, 0, 0}, {1, 0, 0}, {0.5f, std::sqrt(3.0f) / 2, 0}), 1.0f, 1e-4f);
    // The ratio is circumradius over twice the inradius, so an equilateral triangle scores 1 and
    // worse shapes score more. Here it is 0.7071 / (2 * 0.2929) = 1.2071; a flat triangle gives
    // kLargest.
    EXPECT_NEAR(getRadiusRatio2D({0, 0}, {1, 0}, {0, 1}), 1.2071f, 1e-3f);
    EXPECT_EQ(getRadiusRatio({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), kLargest);

    float wq = 0, wr = 0;
    // wq is the weight of the first corner: 1 - 0.25 - 0.25 = 0.5. The same triangle listed
    // clockwise, two lines below, is rejected, so winding matters to this function.
    EXPECT_TRUE(isPointInTriangle2D({0.25f, 0.25f}, {0, 0}, {1, 0}, {0, 1}, wq, wr));
    EXPECT_NEAR(wq, 0.5f, 1e-6f);
    EXPECT_FALSE(isPointInTriangle2D({0.25f, 0.25f}, {0, 0}, {0, 1}, {1, 0}, wq, wr));
    // Unlike inCircleTolerant, this takes the tested point first and returns true for inside.
    EXPECT_TRUE(inCircle({0.1f, 0.1f}, {1, 0}, {0, 1}, {-1, 0}));
    // Swapping two of the sphere's points flips the orientation and with it the answer. The check
    // only asks that the two results differ, not which orientation yields true.
    EXPECT_TRUE(inSphere({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}) !=
                inSphere({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}));
}

// Return conventions differ between these functions: closestPointOnSegment, closestPointInBox and
// closestPointInRectangle2D return squared distances, while directionToSegment,
// distancePointLine2D and distancePointSegment2D return plain lengths.
TEST(DistancesTest, PointsSegmentsAndBoxes)
{
    V3 offset;
    float t = 9;
    // A segment of zero length is treated as its start point: 1 + 1 = 2 squared, with t written as
    // 0 instead of a division by zero.
    EXPECT_EQ(closestPointOnSegment({1, 1, 0}, {0, 0, 0}, {0, 0, 0}, offset, t, true), 2.0f);
    EXPECT_EQ(t, 0.0f);
    // The last argument limits t to the segment. Without it the foot lies at t = 3 on the endless
    // line; with it t stops at 1 and the squared distance grows to 2 * 2 + 1 * 1 = 5.
    EXPECT_EQ(closestPointOnSegment({3, 1, 0}, {0, 0, 0}, {1, 0, 0}, offset, t, false), 1.0f);
    EXPECT_EQ(t, 3.0f);
    EXPECT_EQ(closestPointOnSegment({3, 1, 0}, {0, 0, 0}, {1, 0, 0}, offset, t, true), 5.0f);
    V3 direction;
    EXPECT_EQ(directionToSegment({0.5f, 2, 0}, {0, 0, 0}, {1, 0, 0}, direction, t, true), 2.0f);
    EXPECT_EQ(direction, (V3{0, -1, 0}));

    // A line whose two points coincide falls back to the distance to that point, and t becomes
    // kLargest, not the 0 that closestPointOnSegment writes.
    EXPECT_EQ(distancePointLine2D({3, 4}, {0, 0}, {0, 0}, t), 5.0f);
    EXPECT_EQ(t, kLargest);
    EXPECT_EQ(distancePointSegment2D({2, 1}, {0, 0}, {1, 0}, t, true), std::sqrt(2.0f));

    float s = 0;
    EXPECT_EQ(
        closestPointsSegmentSegment({-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, offset, s, t, true, true),
        0.0f);
    EXPECT_EQ(s, 0.5f);
    EXPECT_EQ(t, 0.5f);
    // For parallel segments a whole range of pairs is equally near; the expected choice is the one
    // starting at s = 0.
    EXPECT_EQ(
        closestPointsSegmentSegment({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, offset, s, t, true, true),
        1.0f);
    EXPECT_EQ(s, 0.0f);

    V3 closest;
    EXPECT_EQ(closestPointInBox({0.5f, 0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}, closest), 0.0f);
    EXPECT_EQ(closest, (V3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(closestPointInBox({2, 0.5f, -1}, {0, 0, 0}, {1, 1, 1}, closest), 2.0f);
    V2 corner;
    EXPECT_EQ(closestPointInRectangle2D({10, 0}, {0, 0}, {2, 0}, {0, 1}, corner), 64.0f);
    EXPECT_EQ(corner, (V2{2, 0}));

    // Distances within a small tolerance of the plane snap to exactly 0, so 5e-7 counts as on the
    // plane. classifyPointsByPlane must apply the same rule to its first point.
    EXPECT_EQ(distancePointPlane({0, 0, 5e-7f}, {0, 0, 1}, 0), 0.0f);
    V3 points[3] = {{0, 0, 5e-7f}, {0, 0, 2}, {0, 0, -3}};
    float distances[3];
    int sides[3];
    sPlaneSideCounts counts;
    classifyPointsByPlane(points, 3, {0, 0, 1}, 0, distances, sides, counts);
    EXPECT_EQ(distances[0], 0.0f);
    EXPECT_EQ(sides[2], -1);
    // Packs three counts into one number, so 111 means exactly one point below, one on and one
    // above.
    EXPECT_EQ(counts.mBelow + counts.mOn * 10 + counts.mAbove * 100, 111);
}

TEST(DistancesTest, TrianglesAndSegments)
{
    V3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
    float s = 0, t = 0, b1 = 0, b2 = 0;
    EXPECT_NEAR(squaredDistancePointTriangle({0.25f, 0.25f, 2}, a, b, c, s, t), 4.0f, 1e-6f);
    // The nearest point is the middle of edge bc, (0.5, 0.5), giving 1.5 * 1.5 * 2 = 4.5. The
    // parameter s is the weight of b.
    EXPECT_NEAR(squaredDistancePointTriangle({2, 2, 0}, a, b, c, s, t), 4.5f, 1e-5f);
    EXPECT_NEAR(s, 0.5f, 1e-6f);

    // A segment piercing the triangle; one lying in its plane.
    EXPECT_EQ(squaredDistanceSegmentTriangle({0.25f, 0.25f, -1}, {0.25f, 0.25f, 1}, a, b, c, s, b1, b2),
              0.0f);
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(b1, 0.25f);
    EXPECT_NEAR(squaredDistanceSegmentTriangle({2, 0, 0}, {2, 1, 0}, a, b, c, s, b1, b2), 1.0f, 1e-6f);

    // Both ends project into the face: the smaller end distance, not 0.
    V3 weights;
    EXPECT_NEAR(distanceSegmentTriangleByFeature({0.2f, 0.2f, 1}, {0.3f, 0.3f, -2}, a, b, c, t, weights),
                1.0f, 1e-6f);
    EXPECT_EQ(t, 0.0f);
    // The first argument is a radius taken off the distance: 2 - 0.5 = 1.5. The result is a plain
    // length, not squared.
    EXPECT_NEAR(distancePointTriangle(0.5f, {0.25f, 0.25f, 2}, a, b, c, weights), 1.5f, 1e-6f);
}

TEST(DistancesTest, SegmentTriangleDistanceMatchesDenseSampling)
{
    // A fixed seed makes a failure repeatable, but the standard leaves the distribution's
    // arithmetic to the library, so another standard library may draw other shapes.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-2.0f, 2.0f);
    // Braces guarantee that x, y and z are drawn left to right; the reference capture lets every
    // call advance the same generator.
    auto point = [&] { return V3{coordinate(random), coordinate(random), coordinate(random)}; };
    for (int round = 0; round < 200; ++round)
    {
        V3 p0 = point(), p1 = point(), a = point(), b = point(), c = point();
        float s = 0, b1 = 0, b2 = 0;
        float squared = squaredDistanceSegmentTriangle(p0, p1, a, b, c, s, b1, b2);
        // The reported parameters give a pair at the reported distance.
        V3 onSegment = p0 + (p1 - p0) * s;
        V3 onTriangle = a + (b - a) * b1 + (c - a) * b2;
        EXPECT_NEAR((onSegment - onTriangle).dot(onSegment - onTriangle), squared, 1e-3f) << round;
        // No sample of the segment lies nearer to the triangle.
        float sampled = kLargest;
        for (int i = 0; i <= 400; ++i)
        {
            float u = 0, v = 0;
            sampled =
                std::min(sampled, squaredDistancePointTriangle(p0 + (p1 - p0) * (i / 400.0f), a, b, c, u, v));
        }
        // Each sample is a point of the segment, so the true minimum can't exceed the sampled one
        // beyond rounding.
        EXPECT_LE(squared, sampled + 1e-4f) << round;
        // The nearest sample is at most L / 800 from the best point, L being the segment's length.
        // Distances stay below 6.93, the diagonal of the coordinate cube, so squares differ by
        // about 2 * 6.93 * L / 800 = 0.0173 L at most, within the 0.02 L allowed.
        EXPECT_GE(squared, sampled - 0.02f * (p1 - p0).length() - 1e-4f) << round;
    }
}

TEST(IntersectionsTest, PlanesAndSpheres)
{
    float t = 0;
    // The second argument is a point on the line, not a direction: going from z = -1 to z = 1
    // meets z = 0 halfway.
    EXPECT_TRUE(intersectLinePlane({0, 0, -1}, {0, 0, 1}, {0, 0, 1}, 0, t));
    EXPECT_EQ(t, 0.5f);
    // A parallel line off the plane writes -1 to t and fails; one in the plane, as with offset 1
    // below, succeeds with t = 0.
    EXPECT_FALSE(intersectLinePlane({0, 0, 1}, {1, 0, 1}, {0, 0, 1}, 0, t));
    EXPECT_EQ(t, -1.0f);
    EXPECT_TRUE(intersectLinePlane({0, 0, 1}, {1, 0, 1}, {0, 0, 1}, 1, t));
    EXPECT_EQ(t, 0.0f);
    // A line lying in a plane through the origin counts as in the plane.
    EXPECT_TRUE(intersectLinePlane({0, 0, 0}, {1, 1, 0}, {0, 0, 1}, 0, t));
    EXPECT_TRUE(intersectLinePlane({3, 4, 0}, {1, 1, 0}, {0, 0, 2}, 0, t));

    float t0 = 7, t1 = 7;
    EXPECT_TRUE(intersectLineSphere({-2, 0, 0}, {2, 0, 0}, {0, 0, 0}, 1, t0, t1));
    EXPECT_EQ(t0, 0.25f);
    EXPECT_EQ(t1, 0.75f);
    // Reversing the line must still deliver the smaller parameter in t0.
    EXPECT_TRUE(intersectLineSphere({2, 0, 0}, {-2, 0, 0}, {0, 0, 0}, 1, t0, t1));
    EXPECT_EQ(t0, 0.25f);
    t0 = t1 = 7;
    // Two equal points define no line. The call fails and leaves the preset 7 in place, so callers
    // mustn't read the parameters after false.
    EXPECT_FALSE(intersectLineSphere({1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 1, t0, t1));
    EXPECT_EQ(t0, 7.0f);
}

TEST(IntersectionsTest, BoxesAndTriangles)
{
    float entry = 0, exit = 0;
    // The origin is inside, so entry is cut off at 0 and doesn't report the box face 0.5 behind
    // it.
    EXPECT_TRUE(clipRayToBox({0.5f, 0.5f, 0.5f}, {1, 0, 0}, {0, 0, 0}, {1, 1, 1}, entry, exit));
    EXPECT_EQ(entry, 0.0f);
    EXPECT_EQ(exit, 0.5f);
    EXPECT_FALSE(clipRayToBox({2, 0.5f, 0.5f}, {0, 1, 0}, {0, 0, 0}, {1, 1, 1}, entry, exit));
    // The tiny x component puts the x faces about 5e7 away along the ray, so they mustn't narrow
    // the interval set by z.
    EXPECT_TRUE(clipRayToBox({0.5f, 0.5f, -1}, {1e-8f, 0, 1}, {0, 0, 0}, {1, 1, 1}, entry, exit));

    V3 hit;
    float t = 5;
    // The third argument is the reciprocal of the direction, with kLargest where a component is 0.
    // An origin inside the box is itself the hit, at t = 0.
    EXPECT_TRUE(
        castRayAtBox({0.5f, 0.5f, 0.5f}, {1, 0, 0}, {1, kLargest, kLargest}, {0, 0, 0}, {1, 1, 1}, hit, t));
    EXPECT_EQ(hit, (V3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(t, 0.0f);
    EXPECT_TRUE(
        castRayAtBox({0.5f, 0.5f, -2}, {0, 0, 1}, {kLargest, kLargest, 1}, {0, 0, 0}, {1, 1, 1}, hit, t));
    EXPECT_EQ(hit, (V3{0.5f, 0.5f, 0}));
    EXPECT_EQ(t, 2.0f);
    EXPECT_FALSE(
        castRayAtBox({0.5f, 0.5f, -2}, {0, 0, -1}, {kLargest, kLargest, -1}, {0, 0, 0}, {1, 1, 1}, hit, t));
    EXPECT_FALSE(castSegmentAtBox({0.5f, 0.5f, -2}, {0.5f, 0.5f, -1}, {0, 0, 0}, {1, 1, 1}, hit, t));

    V3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
    float u = 0, v = 0;
    // The flag before t accepts hits from behind. With it off, only rays running against (b - a) x
    // (c - a) count, which is why the same triangle is missed from below.
    EXPECT_TRUE(castRayAtTriangle({0.25f, 0.25f, 1}, {0, 0, -1}, a, b, c, false, t, u, v));
    EXPECT_EQ(t, 1.0f);
    EXPECT_FALSE(castRayAtTriangle({0.25f, 0.25f, -1}, {0, 0, 1}, a, b, c, false, t, u, v));
    EXPECT_TRUE(castRayAtTriangle({0.25f, 0.25f, -1}, {0, 0, 1}, a, b, c, true, t, u, v));
    EXPECT_EQ(t, 1.0f);
    // u and v are the weights of a and b, unlike b1 and b2 of squaredDistanceSegmentTriangle,
    // which weigh b and c.
    EXPECT_FLOAT_EQ(u, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_TRUE(castRayAtTriangle({0.5f, 0, 1}, {0, 0, -1}, a, b, c, false, t, u, v));
    EXPECT_FALSE(castSegmentAtTriangle({0.25f, 0.25f, 3}, {0.25f, 0.25f, 2}, a, b, c, true, t, u, v));
    EXPECT_FALSE(castRayAtTriangle({0, 0, 1}, {1, 0, 0}, a, b, c, true, t, u, v));
}

// Rays aimed at points of the edges shared by two triangles of a jittered,
// tilted fan must meet one of the two, whatever the rounding: a gap there lets
// a pick fall through a closed surface.
TEST(IntersectionsTest, RaysThroughSharedEdgesNeverMiss)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int missed = 0;
    for (int round = 0; round < 100'000; ++round)
    {
        // Two triangles (a, b, c) and (b, a, d) sharing the edge ab.
        V3 const a{unit(random) * 3 - 1.5f, unit(random) * 3 - 1.5f, unit(random) - 0.5f};
        V3 const b{unit(random) * 3 + 0.5f, unit(random) * 3 + 0.5f, unit(random) - 0.5f};
        // In x and y this is the edge ab turned by a right angle, so adding and subtracting it
        // places c and d on opposite sides. The factors of at least 0.3 keep the triangles from
        // going flat against the edge.
        V3 const side{b.y - a.y, a.x - b.x, 0.3f * (unit(random) - 0.5f)};
        V3 const c = (a + b) * 0.5f + side * (0.3f + unit(random));
        V3 const d = (a + b) * 0.5f - side * (0.3f + unit(random));
        float const s = unit(random);
        // Rounding usually moves the target slightly off the exact edge, to either side, which is
        // the situation under test.
        V3 const target = a + (b - a) * s;
        V3 const origin{unit(random) * 20 - 10, unit(random) * 20 - 10, 5 + unit(random) * 5};
        V3 const direction = target - origin;
        float t = 0, u = 0, v = 0;
        bool const first = castRayAtTriangle(origin, direction, a, b, c, true, t, u, v);
        // The edge is passed in the opposite direction, as neighbours in a consistently wound
        // surface share it.
        bool const second = castRayAtTriangle(origin, direction, b, a, d, true, t, u, v);
        // A hit in both triangles is fine; only a miss in both counts. Tallying keeps a broken
        // routine from printing up to 100,000 failures.
        missed += !first && !second;
    }
    EXPECT_EQ(missed, 0);
}

TEST(IntersectionsTest, TriangleFacesWeightsAndSegments)
{
    // The same triangle seen along each axis and both ways: front faces are those
    // seen against (b - a) x (c - a), and the weights give back the point aimed at.
    std::mt19937 random(23);
    std::uniform_real_distribution<float> coordinate(-2.0f, 2.0f);
    for (int round = 0; round < 500; ++round)
    {
        V3 const a{coordinate(random), coordinate(random), coordinate(random)};
        V3 const b{coordinate(random), coordinate(random), coordinate(random)};
        V3 const c{coordinate(random), coordinate(random), coordinate(random)};
        V3 const normal = (b - a).cross(c - a);
        // Skips slivers with twice the area below 0.1, where small rounding errors shift the
        // weights too much for the 1e-3 tolerance.
        if (normal.length() < 0.1f)
            continue;
        V3 const target = a * 0.2f + b * 0.3f + c * 0.5f;
        V3 const origin{coordinate(random) * 3, coordinate(random) * 3, coordinate(random) * 3};
        V3 const direction = target - origin;
        float const facing = direction.dot(normal);
        // A ray nearly parallel to the triangle has no reliable facing sign, and its hit parameter
        // is unstable.
        if (std::fabs(facing) < 1e-3f)
            continue;
        float t = -1, u = 0, v = 0;
        EXPECT_EQ(castRayAtTriangle(origin, direction, a, b, c, false, t, u, v), facing < 0);
        // Fatal on purpose of use: t, u and v below only mean something after a hit.
        ASSERT_TRUE(castRayAtTriangle(origin, direction, a, b, c, true, t, u, v));
        // The direction runs unnormalised from origin to target, so the target is at t = 1. That
        // is also why a segment of 0.9 times the direction stops short and one of 1.1 reaches it.
        EXPECT_NEAR(t, 1.0f, 1e-3f);
        EXPECT_NEAR(u, 0.2f, 1e-3f);
        EXPECT_NEAR(v, 0.3f, 1e-3f);
        // Behind the origin and beyond a segment's end nothing is met.
        EXPECT_FALSE(castRayAtTriangle(origin, -direction, a, b, c, true, t, u, v));
        EXPECT_FALSE(castSegmentAtTriangle(origin, origin + direction * 0.9f, a, b, c, true, t, u, v));
        EXPECT_TRUE(castSegmentAtTriangle(origin, origin + direction * 1.1f, a, b, c, true, t, u, v));
    }
    float t = 0, u = 0, v = 0;
    EXPECT_FALSE(castRayAtTriangle({0, 0, 1}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true, t, u, v));
}

TEST(IntersectionsTest, SlabTestAgreesWithCastRayAtBox)
{
    std::mt19937 random(9);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    for (int round = 0; round < 2000; ++round)
    {
        V3 origin{coordinate(random), coordinate(random), coordinate(random)};
        V3 direction{coordinate(random), coordinate(random), coordinate(random)};
        V3 inverse{1 / direction.x, 1 / direction.y, 1 / direction.z};
        // The box differs in size per axis and is off centre in z, so mixing up axes or corners
        // would change the results.
        V3 low{-1, -0.5f, -1}, high{1, 0.5f, 2};
        float entry = 0, exit = 0, t = 0;
        V3 hit;
        bool slab = clipRayToBox(origin, direction, low, high, entry, exit);
        bool cast = castRayAtBox(origin, direction, inverse, low, high, hit, t);
        ASSERT_EQ(slab, cast) << round;
        // When both miss, this compares 0 with 0. After a hit the tolerance grows with distance,
        // for example to 0.0011 at t = 10.
        EXPECT_NEAR(slab ? entry : 0.0f, slab ? t : 0.0f, 1e-4f * (1 + t)) << round;
    }
}

TEST(IntersectionsTest, TetrahedraCylindersAndCapsules)
{
    V3 q0{0, 0, 0}, q1{1, 0, 0}, q2{0, 1, 0}, q3{0, 0, 1};
    float first = 0, last = 0;
    EXPECT_TRUE(
        intersectSegmentTetrahedron({0.1f, 0.1f, 0.1f}, {0.2f, 0.1f, 0.1f}, q0, q1, q2, q3, first, last));
    EXPECT_EQ(first, 0.0f);
    EXPECT_EQ(last, 1.0f);
    EXPECT_FALSE(intersectSegmentTetrahedron({2, 2, 0}, {3, 2, 0}, q0, q1, q2, q3, first, last));
    // Enters through z = 0 at (0 + 1) / 2 = 0.5 and leaves through x + y + z = 1 at z = 0.8, so at
    // 1.8 / 2 = 0.9.
    EXPECT_TRUE(intersectSegmentTetrahedron({0.1f, 0.1f, -1}, {0.1f, 0.1f, 1}, q0, q1, q2, q3, first, last));
    EXPECT_FLOAT_EQ(first, 0.5f);
    EXPECT_FLOAT_EQ(last, 0.9f);

    float t0 = 0, t1 = 0, s0 = 9, s1 = 9;
    // t0 and t1 run along the segment, s0 and s1 along the cylinder's axis. Running from z = -1 to
    // 3, the segment meets the ends z = 0 and z = 2 at 1 / 4 and 3 / 4.
    EXPECT_TRUE(
        intersectSegmentCylinder({0, 0, -1}, {0, 0, 3}, {0, 0, 0}, {0, 0, 2}, 1, kOpen, t0, t1, s0, s1));
    EXPECT_EQ(s0, 0.0f);
    EXPECT_EQ(s1, 1.0f);
    EXPECT_EQ(t0, 0.25f);
    EXPECT_EQ(t1, 0.75f);
    // A line parallel to the axis never crosses the wall of an endless cylinder, so kInfinite
    // reports no hit where kOpen does.
    EXPECT_FALSE(
        intersectSegmentCylinder({0, 0, -1}, {0, 0, 3}, {0, 0, 0}, {0, 0, 2}, 1, kInfinite, t0, t1, s0, s1));
    EXPECT_TRUE(
        intersectSegmentCylinder({-2, 0, 1}, {2, 0, 1}, {0, 0, 0}, {0, 0, 2}, 1, kCapped, t0, t1, s0, s1));
    EXPECT_EQ(t0, 0.25f);
    EXPECT_EQ(t1, 0.75f);

    // Entering through the sphere at p, leaving through the side.
    EXPECT_TRUE(intersectLineCapsule({0, 0, -3}, {1, 0, 1}, {0, 0, 0}, {0, 0, 4}, 1, t0, t1));
    V3 entry = V3{0, 0, -3} + V3{1, 0, 4} * t0;
    EXPECT_NEAR(entry.length(), 1.0f, 1e-4f);
    EXPECT_LT(entry.z, 0.0f);
    EXPECT_NEAR(t1, 1.0f, 1e-5f);
    // A segment wholly inside crosses no part of the surface, so the result is 0 although the
    // shapes overlap.
    EXPECT_EQ(intersectSegmentCapsule({0, 0, 1}, {0, 0, 2}, {0, 0, 0}, {0, 0, 4}, 1, t0, t1), 0);
    // A degenerate axis writes "no value", whatever the caller left.
    t0 = 0.5f;
    t1 = 0.5f;
    EXPECT_EQ(intersectSegmentCapsule({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1, t0, t1), 0);
}

TEST(BoxesTest, OverlapTests)
{
    // Boxes that merely share a face overlap; a gap of 0.0001 separates them.
    EXPECT_TRUE(overlapBoxes({{0, 0, 0}, {1, 1, 1}}, {{1, 0, 0}, {2, 1, 1}}));
    EXPECT_FALSE(overlapBoxes({{0, 0, 0}, {1, 1, 1}}, {{1.0001f, 0, 0}, {2, 1, 1}}));

    sOrientedBox cube({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5f, 0.5f, 0.5f});
    float const angle = 3.14159265f / 4;
    // The quaternion takes x, y, z, w and half the angle. Turned by 45 degrees, the unit cube
    // reaches 0.7071 along x, so it touches the other up to a centre distance of 1.2071: 1.2
    // overlaps, 1.25 doesn't.
    zopMath::QuaternionT<float> turn(0, 0, std::sin(angle / 2), std::cos(angle / 2));
    EXPECT_TRUE(overlapOrientedBoxes(cube, sOrientedBox({1.2f, 0, 0}, turn, {0.5f, 0.5f, 0.5f})));
    EXPECT_FALSE(overlapOrientedBoxes(cube, sOrientedBox({1.25f, 0, 0}, turn, {0.5f, 0.5f, 0.5f})));
    EXPECT_TRUE(overlapBoxOrientedBox({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                      sOrientedBox({1.2f, 0, 0}, turn, {0.5f, 0.5f, 0.5f})));
    EXPECT_FALSE(overlapOrientedBoxes(
        cube, sOrientedBox({1.01f, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5f, 0.5f, 0.5f})));

    float const r = std::sqrt(3.0f);
    // The nearest corner (1, 1, 1) is exactly sqrt(3) away, so touching counts as overlap.
    EXPECT_TRUE(overlapSphereBox({2, 2, 2}, {0, 0, 0}, {1, 1, 1}, r));
    EXPECT_FALSE(overlapSphereBox({2, 2, 2}, {0, 0, 0}, {1, 1, 1}, r - 1e-6f * 2));

    EXPECT_TRUE(overlapCapsuleBox({-2, 0.5f, 0.5f}, {3, 0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}, 0.1f));
    EXPECT_FALSE(overlapCapsuleBox({-2, 3, 0.5f}, {3, 3, 0.5f}, {0, 0, 0}, {1, 1, 1}, 0.5f));
    EXPECT_TRUE(overlapCapsuleBox({-2, 1.4f, 0.5f}, {3, 1.4f, 0.5f}, {0, 0, 0}, {1, 1, 1}, 0.5f));
    // Passing a box edge diagonally: near the corner region but apart.
    EXPECT_FALSE(overlapCapsuleBox({1.5f, 2, -1}, {2, 1.5f, 2}, {0, 0, 0}, {1, 1, 1}, 0.3f));
    // The axis passes the box edge x = y = 1 at 0.3 / sqrt(2) = 0.21, inside the radius of 0.3. In
    // the next case it is 0.5 / sqrt(2) = 0.35, although the bounds of axis and box still meet.
    EXPECT_TRUE(overlapCapsuleBox({1.3f, 1, -1}, {1, 1.3f, 2}, {0, 0, 0}, {1, 1, 1}, 0.3f));
    EXPECT_FALSE(overlapCapsuleBox({1.5f, 1, -1}, {1, 1.5f, 2}, {0, 0, 0}, {1, 1, 1}, 0.3f));

    V3 low, high;
    // The radius widens only the directions across the axis, since the ends are flat: z stays 0 to
    // 2. An axis of zero length yields just the point, without the radius.
    getCylinderBounds({0, 0, 0}, {0, 0, 2}, 1, low, high);
    EXPECT_EQ(low, (V3{-1, -1, 0}));
    EXPECT_EQ(high, (V3{1, 1, 2}));
    getCylinderBounds({1, 1, 1}, {1, 1, 1}, 1, low, high);
    EXPECT_EQ(low, (V3{1, 1, 1}));
}

TEST(BoxesTest, PlaneCutsAndPseudoAngles)
{
    // The box's high corner comes before its low one here. The checks fix the starting corner as
    // well as the counter-clockwise order.
    auto square = intersectPlaneBox({0, 0, 1}, {0, 0, 0.5f}, {1, 1, 1}, {0, 0, 0});
    ASSERT_EQ(square.count(), 4u);
    EXPECT_EQ(square[0], (V3{0, 0, 0.5f}));
    EXPECT_EQ(square[1], (V3{1, 0, 0.5f}));
    EXPECT_EQ(square[2], (V3{1, 1, 0.5f}));
    EXPECT_EQ(square[3], (V3{0, 1, 0.5f}));
    V3 n = V3{1, 1, 1} / std::sqrt(3.0f);
    // The plane touches only the corner at the origin, where three box edges meet; they must yield
    // one point, not three.
    auto corner = intersectPlaneBox(n, {0, 0, 0}, {1, 1, 1}, {0, 0, 0});
    EXPECT_EQ(corner.count(), 1u);
    EXPECT_TRUE(intersectPlaneBox({0, 0, 1}, {0, 0, 5}, {1, 1, 1}, {0, 0, 0}).isEmpty());

    // A hexagon: every turn is counter-clockwise about the normal.
    auto hexagon = intersectPlaneBox(n, {0.5f, 0.5f, 0.5f}, {1, 1, 1}, {0, 0, 0});
    // Must be fatal, since the loop indexes six corners.
    ASSERT_EQ(hexagon.count(), 6u);
    for (uint32_t i = 0; i < 6; ++i)
    {
        V3 e1 = hexagon[(i + 1) % 6] - hexagon[i], e2 = hexagon[(i + 2) % 6] - hexagon[(i + 1) % 6];
        EXPECT_GT(e1.cross(e2).dot(n), 0.0f) << i;
    }

    EXPECT_EQ(pseudoAngle({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1.0f);
    EXPECT_NEAR(pseudoAngle({1, 0, 0}, V3{-1, 0.0001f, 0}, {0, 0, 1}), 2.0f, 1e-3f);
    EXPECT_EQ(pseudoAngle({1, 0, 0}, {0, -1, 0}, {0, 0, 1}), -1.0f);
}

TEST(PlanarTest, LinesRectanglesAndSegments)
{
    V2 x;
    float t1 = 0, t2 = 0;
    EXPECT_EQ(intersectLines2D({0, 0}, {1, 0}, {1, -1}, {0, 1}, x, t1, t2), 0.0f);
    EXPECT_EQ(x, (V2{1, 0}));
    EXPECT_EQ(t1, 1.0f);
    EXPECT_EQ(t2, 1.0f);
    // Parallel lines return their gap, 2, whatever the direction's length, and mark both
    // parameters as kLargest.
    EXPECT_EQ(intersectLines2D({0, 0}, {1, 0}, {0, 2}, {3, 0}, x, t1, t2), 2.0f);
    EXPECT_EQ(t1, kLargest);
    EXPECT_EQ(t2, kLargest);

    float below = 99, above = 99;
    EXPECT_TRUE(intersectLineRectangle({0, 0}, {1, 0}, {0, 0}, {2, 0}, {0, 1}, below, above));
    EXPECT_EQ(below, -2.0f);
    EXPECT_EQ(above, 2.0f);
    below = above = 99;
    // The rectangle is given by centre and half-axes. Its sides are at -3 and -7 from the line's
    // origin; below receives the nearer one, and above keeps its preset because nothing lies
    // ahead.
    EXPECT_TRUE(intersectLineRectangle({5, 0}, {1, 0}, {0, 0}, {2, 0}, {0, 1}, below, above));
    EXPECT_EQ(below, -3.0f);
    EXPECT_EQ(above, 99.0f);
    EXPECT_FALSE(intersectLineRectangle({0, 5}, {1, 0}, {0, 0}, {2, 0}, {0, 1}, below, above));

    EXPECT_TRUE(intersectSegments2D({0, 0}, {2, 2}, {0, 2}, {2, 0}));
    EXPECT_TRUE(intersectSegments2D({0, 0}, {1, 0}, {1, 0}, {2, 0}));
    EXPECT_FALSE(intersectSegments2D({0, 0}, {1, 0}, {2, 0}, {3, 0}));
    // The flags say which segment ends are bounded; opening one lets the separate collinear pieces
    // meet.
    EXPECT_TRUE(intersectSegments2D({0, 0}, {1, 0}, {2, 0}, {3, 0}, true, false, true, true));
    EXPECT_FALSE(intersectSegments2D({0, 0}, {1, 0}, {0, 1}, {1, 1}));

    EXPECT_FALSE(areParallel2D({0, 0}, {1, 0}, {0, 1}, {1, 1.000001f}));
    EXPECT_TRUE(areParallel2D({0, 0}, {1, 0}, {0, 1}, {1, 1}));
    // Extreme exponents no longer make every pair parallel.
    EXPECT_FALSE(areParallel2D({0, 0}, {1e30f, 0}, {0, 0}, {0, 1e30f}));
    // Products of such lengths are about 1e-30, and those above about 1e60, past float's range, so
    // the verdict has to depend on direction and not on size.
    EXPECT_FALSE(areParallel2D({0, 0}, {1e-15f, 0}, {0, 0}, {0, 1e-15f}));
    EXPECT_TRUE(areParallel2D({0, 0}, {1e30f, 0}, {0, 1}, {1e30f, 1}));

    zopCore::cArray<V2> square;
    for (V2 corner : {V2{0, 0}, V2{1, 0}, V2{1, 1}, V2{0, 1}})
        square.append(corner);
    EXPECT_TRUE(isPointInPolygon2D({0.5f, 0.5f}, square));
    EXPECT_FALSE(isPointInPolygon2D({1.5f, 0.5f}, square));
    zopCore::cArray<V2> single;
    single.append({0, 0});
    EXPECT_FALSE(isPointInPolygon2D({5, 5}, single));
    // An empty polygon ends in this error message, while a single point simply contains nothing.
    EXPECT_EQ(messageOf(
                  [] {
                      isPointInPolygon2D({0, 0}, zopCore::cArray<V2>());
                  }),
              "Index outside of array bounds");

    EXPECT_TRUE(doRaysMeet2D({0, 0}, {1, 0}, {1, -1}, {0, 1}));
    // The lines cross at (1, 0), but that is behind the second ray's start.
    EXPECT_FALSE(doRaysMeet2D({0, 0}, {1, 0}, {1, 1}, {0, 1}));
    bool nearAxis = false;
    // Relative to the direction (1, 0), points just above it are in quadrant 3 and just below it
    // in 0, so numbers wrap there. A point on the axis also sets nearAxis.
    EXPECT_EQ(getQuadrant({0, 0}, {2, 1}, {1, 0}, nearAxis), 3);
    EXPECT_EQ(getQuadrant({0, 0}, {2, -1}, {1, 0}, nearAxis), 0);
    EXPECT_EQ(getQuadrant({0, 0}, {-1, 0}, {1, 0}, nearAxis), 2);
    EXPECT_TRUE(nearAxis);
}
