/*
 * Pins down the geometry of a tube swept along a spline through outline records, from a single
 * record up to finished meshes. Helpers build circular outlines and straight tubes along +z, so
 * expected positions, normals and counts can be worked out by hand. The first and last control
 * points are phantoms that steer the ends, and the curve runs between the inner ones, so four
 * points give one segment. Failure cases compare the exception text through messageOf.
 */
#include "geometry/tubes/cIrregularCylindricalSpline.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{

using kwrGeometry::cIrregularCylindricalSpline;
using kwrGeometry::ClosureType;
using kwrGeometry::sIrregularCylinderControlPoint;
using Vec = zopMath::Vector3<float>;
using Vec2 = zopMath::Vector2<float>;
using tRecord = sIrregularCylinderControlPoint;

void expectNear(Vec const& expected, Vec const& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// A record whose outline is a counter-clockwise circle of the given radius.
tRecord circleAt(Vec const& position, uint32_t vertices = 8, float radius = 1)
{
    tRecord record(position, vertices, {0, 1, 0}, {0, 1, 0});
    for (uint32_t k = 0; k < vertices; ++k)
    {
        float const angle = float(k) * 2 * std::numbers::pi_v<float> / float(vertices);
        record.getControlPoint(k) = {radius * std::cos(angle), radius * std::sin(angle)};
    }
    return record;
}

// A tube along +z with control points at z = -1, 0, 1, ... (count of them).
void fillStraight(cIrregularCylindricalSpline& tube, int count, uint32_t vertices = 8)
{
    // A count of 4 puts points at z = -1, 0, 1 and 2, so the curve itself runs from z = 0 to z =
    // 1.
    for (int i = 0; i < count; ++i)
        tube.addControlPoint(circleAt({0, 0, float(i - 1)}, vertices));
}

TEST(IrregularControlPoint, DefaultsCopiesAndRadius)
{
    tRecord const fresh;
    EXPECT_EQ(0u, fresh.getControlPointCount());
    EXPECT_TRUE(fresh.isClosed());
    EXPECT_EQ(Vec(0, 1, 0), fresh.getUp());
    EXPECT_EQ(Vec(0, 1, 0), fresh.getVAxis());

    tRecord square({1, 2, 3}, 4, {0, 1, 0}, {0, 1, 0});
    Vec2 const corners[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (uint32_t k = 0; k < 4; ++k)
        square.getControlPoint(k) = corners[k];
    // The radius is that of a circle of equal area. Each pair of neighbouring corners has a cross
    // product of 2, so the sum is 8, twice the area of 4, and the radius is sqrt(4 / pi), about
    // 1.128.
    EXPECT_NEAR(std::sqrt(8 / (2 * std::numbers::pi_v<float>)), square.getEquivalentRadius(), 1e-6f);
    // A clockwise outline has the same radius, not NaN.
    tRecord reversed = square;
    // Swapping corners 1 and 3 reverses the order, which turns the signed area into -4; a square
    // root of that would be NaN.
    std::swap(reversed.getControlPoint(1), reversed.getControlPoint(3));
    EXPECT_FLOAT_EQ(square.getEquivalentRadius(), reversed.getEquivalentRadius());

    // Assignment keeps the outline and drops the target's listeners.
    int heard = 0;
    tRecord target;
    target.controlPointsChanged.connect(
        &heard, [&](zopMath::cUniformSplineBase&, zopCore::ListChangeType, uint64_t) { ++heard; });
    target = square;
    target.setControlPoint(0, {5, 5});
    EXPECT_EQ(0, heard);
    EXPECT_EQ(Vec(1, 2, 3), target.point);
    EXPECT_EQ(Vec2(1, 1), (square + square * -0.5f).getControlPoint(0) * 2.0f);
}

TEST(IrregularCylindricalSpline, RefusesMismatchedOutlines)
{
    cIrregularCylindricalSpline tube({2, 1}, "tube");
    tube.addControlPoint(circleAt({}, 8));
    int events = 0;
    tube.controlPointsWillChange.connect(
        &events, [&](zopMath::cUniformSplineBase&, zopCore::ListChangeType, uint64_t) { ++events; });
    std::string const mismatch = "All control points must contain same number of vertices.";
    EXPECT_EQ(mismatch, messageOf([&] { tube.addControlPoint(circleAt({}, 6)); }));
    EXPECT_EQ(mismatch, messageOf([&] { tube.insertControlPoint(0, circleAt({}, 6)); }));
    EXPECT_EQ(mismatch, messageOf([&] { tube.setControlPoint(0, circleAt({}, 6)); }));
    // The vertex count is checked before the will-change event goes out, so a refused call is
    // invisible to listeners and leaves the tube as it was.
    EXPECT_EQ(0, events);
    EXPECT_EQ(1u, tube.getControlPointCount());

    cIrregularCylindricalSpline empty({2, 2}, "empty");
    EXPECT_EQ("Index outside of array bounds", messageOf([&] { empty.setControlPoint(0, circleAt({})); }));
    EXPECT_EQ(0u, empty.getOutlineVertexCount());
}

TEST(IrregularCylindricalSpline, RingFramePlacesOutlines)
{
    tRecord record({0, 0, 0}, 2, {0, 1, 0}, {0, 1, 0});
    record.getControlPoint(0) = {1, 0};
    record.getControlPoint(1) = {0, 1};
    // The expected positions fit an outline x axis of vAxis cross direction: (0, 1, 0) x (0, 0, 1)
    // = (1, 0, 0), and for a direction along +x it is (0, 0, -1). The direction's length of 5 does
    // not scale the outline.
    auto const alongZ = cIrregularCylindricalSpline::computeRingFrame(record, {0, 0, 5});
    expectNear({1, 0, 0}, cIrregularCylindricalSpline::getRingVertexPosition(record, 0, alongZ));
    expectNear({0, 1, 0}, cIrregularCylindricalSpline::getRingVertexPosition(record, 1, alongZ));
    auto const alongX = cIrregularCylindricalSpline::computeRingFrame(record, {1, 0, 0});
    expectNear({0, 0, -1}, cIrregularCylindricalSpline::getRingVertexPosition(record, 0, alongX));
}

TEST(IrregularCylindricalSpline, CurveAndEndDirection)
{
    cIrregularCylindricalSpline tube({2, 1}, "tube");
    tube.addControlPoint(circleAt({0, 0, -1}));
    tube.addControlPoint(circleAt({0, 0, 0}));
    tube.addControlPoint(circleAt({3, 0, 0}));
    tube.addControlPoint(circleAt({4, 1, 0}));
    expectNear({0, 0, 0}, tube.getPositionAt(0));
    // The tangent at a control point is half the difference of its neighbours: ((3, 0, 0) - (0, 0,
    // -1)) / 2 = (1.5, 0, 0.5).
    expectNear(Vec{3, 0, 1} * 0.5f, tube.getTangentAt(0));
    // Equal outlines blend to themselves: the octagon's equal-area radius.
    EXPECT_NEAR(std::sqrt(2 * std::sqrt(2.0f) / std::numbers::pi_v<float>),
                tube.getCylinderControlPointAt(0.5f).radius, 1e-5f);

    // Setting the end direction moves the phantom point 3, not the end of the curve. It lands at
    // (0, 0, 6), and half its offset from point 1 at the origin gives the tangent (0, 0, 3).
    tube.setEndDirection(1, {0, 0, 2});
    expectNear({0, 0, 6}, tube.getControlPointPosition(3));
    expectNear({0, 0, 3}, tube.getTangentAt(1));
    // The phantom takes its neighbour's outline.
    EXPECT_EQ(tube.getOutlineVertex(1, 2), tube.getOutlineVertex(3, 2));

    // A zero direction is accepted and gives a zero tangent, so code that normalises the tangent
    // must expect this.
    tube.setEndDirection(0, {0, 0, 0});
    expectNear({0, 0, 0}, tube.getTangentAt(0));

    // The outlines start out equal, so comparing points 1 and 2 shows their relative shift: one
    // vertex forward first, then two steps back for a net shift of -1, which wraps round to vertex
    // 7 of 8.
    tube.shiftOutlineVertices(1, true);
    EXPECT_EQ(tube.getOutlineVertex(2, 1), tube.getOutlineVertex(1, 0));
    tube.shiftOutlineVertices(1, false);
    tube.shiftOutlineVertices(1, false);
    EXPECT_EQ(tube.getOutlineVertex(2, 7), tube.getOutlineVertex(1, 0));
}

TEST(IrregularCylindricalSpline, MeshCountsAndOutwardFaces)
{
    cIrregularCylindricalSpline tube({2, 1}, "tube");
    fillStraight(tube, 4);
    auto const open = tube.createTriangleMesh();
    // A ring has 8 * 5 = 40 vertices, and 5 steps along the one segment need 6 rings, so 240
    // vertices. The wall has 40 * 5 quads of two triangles each, 400 in total.
    EXPECT_EQ(240u, open->getVertexCount());
    EXPECT_EQ(400u, open->getTriangleCount());

    tube.setHeadClosureType(ClosureType::Flat);
    tube.setTailClosureType(ClosureType::Flat);
    auto const closed = tube.createTriangleMesh();
    // Each flat cap adds its own 40 rim vertices and a centre, and 40 triangles: 240 + 2 * 41 =
    // 322 and 400 + 2 * 40 = 480. Separate rim vertices let the cap normals differ from the wall
    // normals at the same positions.
    ASSERT_EQ(322u, closed->getVertexCount());
    ASSERT_EQ(480u, closed->getTriangleCount());
    for (uint32_t v = 0; v < 240; ++v)
    {
        Vec const p = closed->getVertex(v);
        // Normals are compared with the radial direction by cosine, since the interpolated
        // eight-point outline is only nearly a circle.
        EXPECT_GT(kwrGeometry::normalised(Vec{p.x, p.y, 0}).dot(closed->getNormal(v)), 0.99f)
            << "vertex " << v;
    }
    expectNear({0, 0, -1}, closed->getNormal(240));
    // The first cap starts at vertex 240 and its centre comes last, at 240 + 40 = 280.
    expectNear({0, 0, 0}, closed->getVertex(280));
    for (uint32_t t = 0; t < closed->getTriangleCount(); ++t)
    {
        // The normal computed from the winding must agree with the vertex normals; a triangle
        // wound the wrong way gives a negative product.
        Vec face;
        closed->computeTriangleNormal(t, face, true);
        auto const tri = closed->getTriangle(t);
        Vec const average = closed->getNormal(tri[0]) + closed->getNormal(tri[1]) + closed->getNormal(tri[2]);
        EXPECT_GT(face.dot(average), 0) << "triangle " << t;
    }

    // The surface normal points into the tube for a counter-clockwise outline.
    expectNear({-1, 0, 0}, tube.getSurfaceNormal(0, 0.5f), 1e-3f);
    expectNear({1, 0, 0.5f}, tube.getSurfacePoint(0, 0.5f), 1e-3f);
}

TEST(IrregularCylindricalSpline, MeshArgumentsAndShortTubes)
{
    cIrregularCylindricalSpline tube({2, 1}, "tube");
    fillStraight(tube, 3);
    zopCore::cArray<Vec> vertices, normals;
    tube.generateTubeGeometry(5, 5, vertices, normals, nullptr, 0, false);
    // Three points contain no full segment. The geometry call then yields a single vertex at the
    // middle control point with the axis as its normal, while the mesh call returns an empty mesh.
    ASSERT_EQ(1u, vertices.count());
    expectNear({0, 0, 0}, vertices[0]);
    expectNear({0, 0, 1}, normals[0]);
    EXPECT_EQ(0u, tube.createTriangleMesh()->getVertexCount());

    tube.addControlPoint(circleAt({0, 0, 2}));
    EXPECT_EQ("verticesPerRingPt must be greater than 1.", messageOf([&] { tube.createTriangleMesh(1, 5); }));
    EXPECT_EQ("segmentsPerControlPoint must be greater than 0.",
              messageOf([&] { tube.createTriangleMesh(2, 0); }));
    // Two vertices per outline point give rings of 16, and one step along the segment needs two
    // rings.
    auto const coarse = tube.createTriangleMesh(2, 1);
    EXPECT_EQ(32u, coarse->getVertexCount());

    cIrregularCylindricalSpline two({2, 2}, "two");
    fillStraight(two, 2);
    EXPECT_EQ("Index outside of array bounds",
              messageOf([&] { two.generateTubeGeometry(5, 5, vertices, normals, nullptr, 0, false); }));
    EXPECT_EQ("Not enough control points to compute value.",
              messageOf([&] { two.getCylinderControlPointAt(0); }));
}

TEST(IrregularCylindricalSpline, SmoothHeadClosesInATip)
{
    cIrregularCylindricalSpline tube({2, 1}, "tube");
    fillStraight(tube, 5);
    tube.setHeadClosureType(ClosureType::Smooth);
    zopCore::cArray<Vec> vertices, normals;
    tube.generateTubeGeometry(2, 2, vertices, normals, nullptr, 0, false);
    // Five points give two segments of two steps each, so 2 * 2 + 1 = 5 rings of 8 * 2 vertices.
    ASSERT_EQ(16u * 5, vertices.count());
    // The first ring is shrunk to a point on the axis: its 16 vertices coincide, and their normals
    // point backwards out of the tube.
    for (uint32_t w = 0; w < 16; ++w)
    {
        expectNear({0, 0, 0}, vertices[w]);
        expectNear({0, 0, -1}, normals[w], 1e-3f);
    }
}

TEST(IrregularCylindricalSpline, SeamsTexturesAndRings)
{
    cIrregularCylindricalSpline tube({2, 1}, "tube");
    fillStraight(tube, 4, 4);
    zopCore::cArray<Vec> vertices, normals;
    zopCore::cArray<Vec2> uv;
    tube.generateTubeGeometry(2, 1, vertices, normals, &uv, 0.5f, true);
    // Two rings of 4 · 2 + 1 vertices.
    ASSERT_EQ(18u, vertices.count());
    ASSERT_EQ(18u, uv.count());
    // The seam vertex repeats the ring's first position, here 17 against 9, so that the texture
    // coordinate can run on to 2 there instead of jumping back to its start.
    expectNear(vertices[9], vertices[17]);
    EXPECT_FLOAT_EQ(2, uv[17].x);
    EXPECT_FLOAT_EQ(1, uv[17].y);

    // Without seam vertices there is one coordinate per stored vertex.
    vertices.clear();
    normals.clear();
    tube.generateTubeGeometry(2, 1, vertices, normals, &uv, 0.5f, false);
    // The coordinates were not cleared before this call, so a count of 16 and not 34 shows that it
    // replaces the old contents.
    EXPECT_EQ(16u, uv.count());

    // Ring interpolation at u = 0, step 0 gives ring 1's points exactly.
    cIrregularCylindricalSpline::tRings rings;
    tube.computeControlPointRings(0, rings);
    // The ring is written through a bare pointer, so the buffer must already hold 4 outline
    // vertices times 2. The original points land on the even indices.
    std::vector<Vec> out(8);
    cIrregularCylindricalSpline::interpolateRing(0, rings, 2, out.data());
    for (uint32_t v = 0; v < 4; ++v)
        EXPECT_EQ(rings[1][v], out[v * 2]);
    EXPECT_EQ(8u, tube.getRingAt(0.5f, 2).count());
}

TEST(IrregularCylindricalSpline, BoxAndFrames)
{
    cIrregularCylindricalSpline tube({2, 1}, "tube");
    fillStraight(tube, 3, 4);
    // The points at z = -1 and z = 1 are phantoms and do not widen the box, which therefore has no
    // depth: just the outline at z = 0 counts.
    zopMath::cBoundingBox<float> const box = tube.getBoundingBox(true);
    expectNear({-1, -1, 0}, box.minimum);
    expectNear({1, 1, 0}, box.maximum);

    tube.addControlPoint(circleAt({0, 0, 2}, 4));
    tube.alignFramesToCurve(true);
    // A straight curve gives the frames no reason to turn, so the up vector and the v axis stay
    // put at all four points, phantoms included.
    for (uint32_t i = 0; i < 4; ++i)
    {
        expectNear({0, 1, 0}, tube.getControlPoint(i).vAxis);
        expectNear({0, 1, 0}, tube.getControlPointUp(i));
    }
    cIrregularCylindricalSpline two({2, 2}, "two");
    fillStraight(two, 2, 4);
    EXPECT_EQ("Index outside of array bounds", messageOf([&] { two.alignFramesToCurve(false); }));
}

} // namespace
