#include "geometry/Sweeps.h"
#include "geometry/TriangleCuts.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kwrGeometry;
using V3 = zopMath::Vector3<float>;

namespace
{

void expectNear(V3 const& actual, V3 const& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

V3 const q0{0, 0, 0}, q1{1, 0, 0}, q2{0, 1, 0}, q3{0, 0, 1};

} // namespace

TEST(TriangleCutsTest, SpheresAndTetrahedra)
{
    V3 weights;
    V3 a{-10, -10, 0}, b{10, -10, 0}, c{0, 10, 0};
    EXPECT_TRUE(overlapSphereTriangle({0, 0, 0.5f}, a, b, c, 1, weights));
    EXPECT_FALSE(overlapSphereTriangle({0, 0, 1.5f}, a, b, c, 1, weights));
    // Equilateral triangle: 0.9 beyond corner a on the line from the centroid.
    V3 ea{0, 1, 0}, eb{-std::sqrt(3.0f) / 2, -0.5f, 0}, ec{std::sqrt(3.0f) / 2, -0.5f, 0};
    EXPECT_TRUE(overlapSphereTriangle({0, 1.9f, 0}, ea, eb, ec, 1, weights));
    expectNear(weights, {1, 0, 0});

    float w[4] = {9, 9, 9, 9};
    V3 centroid = (q0 + q1 + q2 + q3) * 0.25f;
    EXPECT_TRUE(isPointInTetrahedron(centroid, q0, q1, q2, q3, w));
    for (float x : w)
        EXPECT_NEAR(x, 0.25f, 1e-6f);
    EXPECT_TRUE(isPointInTetrahedronByVolumes(centroid, q0, q1, q2, q3, w));
    for (float x : w)
        EXPECT_NEAR(x, 0.25f, 1e-6f);
    EXPECT_TRUE(isPointInTetrahedron(q0, q0, q1, q2, q3, w));
    EXPECT_NEAR(w[0], 1.0f, 1e-6f);
    float untouched[4] = {7, 7, 7, 7};
    EXPECT_FALSE(isPointInTetrahedron(centroid, q0, q1, q2, {1, 1, 0}, untouched));
    EXPECT_FALSE(isPointInTetrahedronByVolumes(centroid, q0, q1, q2, {1, 1, 0}, untouched));
    EXPECT_EQ(untouched[0], 7.0f);
}

TEST(TriangleCutsTest, PlaneCuts)
{
    V3 a{0, 0, 0}, b{1, 1, 0}, c{1, -1, 0};
    V3 first, second;
    // Plane x = 0 through corner A with B and C on the same side: only A touches.
    EXPECT_FALSE(intersectPlaneTriangle({1, 0, 0}, 0, a, b, c, first, second));
    // Plane y = 0 through A with B and C on opposite sides.
    EXPECT_TRUE(intersectPlaneTriangle({0, 1, 0}, 0, a, b, c, first, second));
    EXPECT_EQ(first, a);
    expectNear(second, {1, 0, 0});
    // A plane containing edge AB: A and B.
    EXPECT_TRUE(intersectPlaneTriangle({1, -1, 0}, 0, a, b, c, first, second));
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
    EXPECT_FALSE(intersectPlaneTriangle({0, 0, 1}, 0, a, b, c, first, second));
    // Corner C alone on the far side of x = 0.5 ... both crossings on CA and CB.
    EXPECT_TRUE(intersectPlaneTriangle({0, 1, 0}, 0.5f, a, b, c, first, second));
    expectNear(first, {0.5f, -0.5f, 0});
    expectNear(second, {1, -0.5f, 0});
}

TEST(TriangleCutsTest, TrianglePairs)
{
    // Two triangles crossing like links of a chain.
    V3 v0{-1, 0, -1}, v1{1, 0, -1}, v2{0, 0, 1};
    V3 u0{0, -1, 0}, u1{0, 1, 0}, u2{0, 0, 2};
    V3 first, second;
    int firstId = -1, secondId = -1;
    ASSERT_TRUE(intersectTriangles(v0, v1, v2, u0, u1, u2, false, first, second, firstId, secondId));
    EXPECT_NEAR(first.x, 0.0f, 1e-6f);
    EXPECT_NEAR(second.x, 0.0f, 1e-6f);
    EXPECT_NEAR(std::min(first.z, second.z), 0.0f, 1e-5f);
    EXPECT_NEAR(std::max(first.z, second.z), 1.0f, 1e-5f);
    EXPECT_TRUE((firstId < 3) != (secondId < 3));

    int remappedFirst = -1, remappedSecond = -1;
    intersectTriangles(v0, v1, v2, u0, u1, u2, true, first, second, remappedFirst, remappedSecond);
    EXPECT_EQ(remappedFirst, kEdgeToOppositeVertex[firstId]);
    EXPECT_EQ(remappedSecond, kEdgeToOppositeVertex[secondId]);

    EXPECT_FALSE(intersectTriangles(v0, v1, v2, v0 + V3{0, 1, 0}, v1 + V3{0, 1, 0}, v2 + V3{0, 1, 0}, false,
                                    first, second, firstId, secondId));

    // One corner of U on V's plane, the other two on one side: U touches V at
    // that corner only, inside V.
    V3 t0{0, 0, 0}, t1{0, 1, 1}, t2{0.5f, 1, 1};
    ASSERT_TRUE(intersectTriangles(v0, v1, v2, t0, t1, t2, false, first, second, firstId, secondId));
    expectNear(first, t0);
    expectNear(second, t0);
    EXPECT_EQ(secondId, 3);
}

TEST(TriangleCutsTest, TriangleThroughTetrahedron)
{
    // A triangle with corner 0 inside the tetrahedron, cutting through face (0, 1, 2)'s
    // neighbour x + y + z = 1 ... the slanted face (1, 2, 3).
    V3 t0{0.2f, 0.2f, 0.2f}, t1{2, 0.2f, 0.2f}, t2{0.2f, 2, 0.2f};
    zopCore::cArray<V3> points;
    zopCore::cArray<sCutOrigin> origins;
    zopCore::cArray<sCutSegment> segments;
    ASSERT_TRUE(intersectTriangleTetrahedron(t0, t1, t2, q0, q1, q2, q3, points, origins, segments));
    ASSERT_EQ(points.count(), 3u);
    EXPECT_EQ(points[2], t0);
    EXPECT_EQ(origins[2].mFirst, 0);
    EXPECT_EQ(origins[2].mSecond, -1);
    ASSERT_EQ(segments.count(), 3u);
    EXPECT_EQ(segments[0].mKind, 0);
    EXPECT_EQ(segments[1].mKind, 1);
    EXPECT_EQ(segments[2].mKind, 1);
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_NEAR(points[i].x + points[i].y + points[i].z, 1.0f, 1e-5f);

    // Wholly inside: nothing is produced.
    EXPECT_FALSE(intersectTriangleTetrahedron({0.1f, 0.1f, 0.1f}, {0.2f, 0.1f, 0.1f}, {0.1f, 0.2f, 0.1f}, q0,
                                              q1, q2, q3, points, origins, segments));
    EXPECT_TRUE(points.isEmpty());
}

TEST(SweepsTest, MovingSpheres)
{
    float t = -1;
    EXPECT_TRUE(intersectMovingSpherePlane({0, 0, 3}, {0, 0, -4}, {0, 0, 0}, {0, 0, 1}, 1, t));
    EXPECT_EQ(t, 0.5f);
    EXPECT_TRUE(intersectMovingSpherePlane({0, 0, 0.5f}, {0, 0, -4}, {0, 0, 0}, {0, 0, 1}, 1, t));
    EXPECT_EQ(t, 0.0f);
    EXPECT_FALSE(intersectMovingSpherePlane({0, 0, 3}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 1, t));

    V3 low{0, 0, 0}, high{1, 1, 1};
    EXPECT_TRUE(intersectMovingSphereBox({-3, 0.5f, 0.5f}, {4, 0, 0}, low, high, 1, t));
    EXPECT_EQ(t, 0.5f);
    // Diagonally past the corner (1, 1, 1): the path's distance decides.
    V3 past{3, 3, 3};
    V3 side = V3{1, -1, 0} / std::sqrt(2.0f);
    EXPECT_TRUE(intersectMovingSphereBox(past + side * 0.5f, V3{-4, -4, -4}, low, high, 1, t));
    EXPECT_GT(t, 0.0f);
    EXPECT_FALSE(intersectMovingSphereBox(past + side * 3.0f, V3{-4, -4, -4}, low, high, 1, t));
    EXPECT_EQ(getBoxCorner(low, high, 5), (V3{1, 0, 1}));

    V3 weights;
    V3 a{-5, -5, 0}, b{5, -5, 0}, c{0, 5, 0};
    EXPECT_TRUE(intersectMovingSphereTriangle({0, 0, 3}, {0, 0, -4}, a, b, c, 1, false, t, weights));
    EXPECT_EQ(t, 0.5f);
    EXPECT_FALSE(intersectMovingSphereTriangle({0, 0, 3}, {0, 0, 4}, a, b, c, 1, false, t, weights));
    EXPECT_FALSE(intersectMovingSphereTriangle({0, 0, 3}, {1, 0, 0}, a, b, c, 1, false, t, weights));
    // Already penetrating at the start: counts only with the start test.
    EXPECT_FALSE(intersectMovingSphereTriangle({0, 0, 0.5f}, {0, 0, -1}, a, b, c, 1, false, t, weights));
    EXPECT_TRUE(intersectMovingSphereTriangle({0, 0, 0.5f}, {0, 0, -1}, a, b, c, 1, true, t, weights));
    EXPECT_FALSE(intersectMovingSphereTriangle({20, 0, 0.5f}, {0, 0, -1}, a, b, c, 1, true, t, weights));
}

TEST(SweepsTest, SweptCylindersAndCapsules)
{
    V3 p{0, 0, -1}, q{0, 0, 1}, w{0, 2, 0};
    float first = -1, second = -1;
    EXPECT_EQ(
        messageOf(
            [&] {
                intersectSegmentSweptCylinder({0, 0, 0}, {1, 0, 0}, p, q, {0, 1, 1}, 0.5f, first, second);
            }),
        "Sweep vector must be perpindicular to cylinder axis.");
    // Straight through both flat faces: first the face at -r along the frame's
    // normal W x (P - Q), which points along -x here, then the face at +r.
    ASSERT_EQ(intersectSegmentSweptCylinder({-2, 1, 0}, {2, 1, 0}, p, q, w, 0.5f, first, second), 2);
    EXPECT_FLOAT_EQ(first, 2.5f / 4);
    EXPECT_FLOAT_EQ(second, 1.5f / 4);
    EXPECT_EQ(intersectSegmentSweptCylinder({-2, 10, 0}, {2, 10, 0}, p, q, w, 0.5f, first, second), 0);

    // The swept capsule: through the middle of the parallelogram.
    sSweptCapsule capsule(p, q, w, 0.5f);
    ASSERT_EQ(intersectSegmentSweptCapsule(capsule, {-2, 1, 0}, {2, 1, 0}, p, q, w, 0.5f, first, second), 2);
    EXPECT_FLOAT_EQ(std::min(first, second), 1.5f / 4);
    EXPECT_FLOAT_EQ(std::max(first, second), 2.5f / 4);
    EXPECT_EQ(intersectSegmentSweptCapsule(capsule, {-2, 10, 0}, {2, 10, 0}, p, q, w, 0.5f, first, second),
              0);
    // Axis parallel to the sweep: one capsule from P to Q + W.
    sSweptCapsule along(p, q, {0, 0, 2}, 0.5f);
    EXPECT_EQ(along.mSine, 0.0f);
    EXPECT_EQ(
        intersectSegmentSweptCapsule(along, {-2, 0, 2}, {2, 0, 2}, p, q, {0, 0, 2}, 0.5f, first, second), 2);
}
