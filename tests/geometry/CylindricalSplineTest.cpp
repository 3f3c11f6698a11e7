/*
 * Checks how a spline with a radius becomes a tube mesh: the index layout of sides and caps, the
 * mesh sizes, the generated rings with normals and texture coordinates, and the frame normals
 * along the curve. The first and last control points are phantoms that shape the end tangents but
 * are not on the curve, so n control points give n - 2 curve points and n - 3 segments. Most
 * expected values follow from that count. Curve positions are given as a parameter from 0 to 1
 * over all segments.
 */
#include "geometry/tubes/cCylindricalSpline.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using kwrGeometry::cCylindricalSpline;
using kwrGeometry::ClosureType;
using kwrGeometry::cSplinedGeometricObject;
using kwrGeometry::cTriangleMesh;
using kwrGeometry::cTriangleSimplex;
using kwrGeometry::sCylinderControlPoint;
using Vec = zopMath::Vector3<float>;

void expectNear(Vec const& expected, Vec const& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// A tube with control points at the given positions and radius 1.
void fill(cCylindricalSpline& spline, std::vector<Vec> const& positions)
{
    for (Vec const& p : positions)
        spline.addControlPoint({p, 1, {0, 1, 0}});
}

// Starts at x = -1 so that the first curve point, control point 1, lies at the origin. A count of
// 4 gives x = -1, 0, 1, 2 and a curve from 0 to 1.
std::vector<Vec> straightAlongX(int count)
{
    std::vector<Vec> positions;
    for (int i = 0; i < count; ++i)
        positions.push_back({float(i - 1), 0, 0});
    return positions;
}

TEST(TubeLayout, TrianglesAndCapsFollowTheLayout)
{
    using T = cTriangleSimplex;
    zopCore::cArray<cTriangleSimplex> list;
    cSplinedGeometricObject::buildTubeIndices(list, 1, 3, ClosureType::Flat, ClosureType::Flat, false);
    // One step with three vertices per ring: the rings are 0-2 and 3-5, the head cap has rim 6-8
    // and centre 9, the tail cap rim 10-12 and centre 13. The caps wind in opposite directions
    // because they face opposite ways.
    EXPECT_EQ(std::vector<T>({{3, 0, 4},
                              {1, 4, 0},
                              {4, 1, 5},
                              {2, 5, 1},
                              {5, 2, 3},
                              {0, 3, 2},
                              {9, 7, 6},
                              {9, 8, 7},
                              {9, 6, 8},
                              {13, 10, 11},
                              {13, 11, 12},
                              {13, 12, 10}}),
              std::vector<T>(list.begin(), list.end()));

    list.clear();
    cSplinedGeometricObject::buildTubeIndices(list, 1, 3, ClosureType::Open, ClosureType::Flat, false);
    // Without a head cap the tail cap moves up to rim 6-8 and centre 9 but keeps its own winding.
    // The first six triangles are the sides.
    EXPECT_EQ(std::vector<T>({{9, 6, 7}, {9, 7, 8}, {9, 8, 6}}),
              std::vector<T>(list.begin() + 6, list.end()));

    // With seam vertices each ring holds 4 vertices and the quads reach the seam.
    list.clear();
    cSplinedGeometricObject::buildTubeIndices(list, 1, 3, ClosureType::Flat, ClosureType::Open, true);
    // The rings are now 0-3 and 4-7. The cap rim also takes four places, 8-11, which puts its
    // centre at 12, yet its last triangle closes on vertex 8 and leaves the seam vertex 11 unused.
    EXPECT_EQ(std::vector<T>({{6, 2, 7}, {3, 7, 2}, {12, 9, 8}, {12, 10, 9}, {12, 8, 10}}),
              std::vector<T>({list[4], list[5], list[6], list[7], list[8]}));

    // addTubeTriangles gives the same triangles offset by the first vertex.
    cTriangleMesh mesh;
    for (int i = 0; i < 20; ++i)
        mesh.addVertex({0, 0, 0}, {0, 0, 1});
    cSplinedGeometricObject::addTubeTriangles(mesh, 5, 1, 3, ClosureType::Open, ClosureType::Open);
    mesh.update();
    ASSERT_EQ(6u, mesh.getTriangleCount());
    // The first side triangle (3, 0, 4) from above, with 5 added to each index.
    EXPECT_EQ(T(8, 5, 9), mesh.getTriangle(0));
    EXPECT_EQ(T(5, 8, 7), mesh.getTriangle(5));
}

TEST(TubeLayout, MeshSizes)
{
    struct sCase
    {
        uint32_t steps, n;
        ClosureType head, tail;
        uint32_t vertices, triangles;
    };
    // Sides take (steps + 1) * n vertices and 2 * steps * n triangles; a flat cap adds n + 1
    // vertices and n triangles, a smooth one nothing here: 6 * 10 + 11 = 71. With no steps a
    // single vertex replaces the rings, so two flat caps of 8 give 1 + 2 * 9 = 19.
    for (sCase const c : {sCase{0, 8, ClosureType::Flat, ClosureType::Flat, 19, 16},
                          sCase{0, 8, ClosureType::Open, ClosureType::Open, 1, 0},
                          sCase{5, 10, ClosureType::Open, ClosureType::Open, 60, 100},
                          sCase{5, 10, ClosureType::Flat, ClosureType::Smooth, 71, 110}})
    {
        uint32_t vertices = 0, triangles = 0;
        cSplinedGeometricObject::computeTubeMeshSize(vertices, triangles, c.steps, c.n, c.head, c.tail);
        EXPECT_EQ(c.vertices, vertices);
        EXPECT_EQ(c.triangles, triangles);
    }
}

TEST(CylindricalSpline, MeshCountsAndWindings)
{
    cCylindricalSpline spline({3, 1}, "tube");
    EXPECT_EQ(ClosureType::Open, spline.getHeadClosureType());
    EXPECT_EQ(ClosureType::Open, spline.getTailClosureType());
    fill(spline, {{-5, 0, 0}, {0, 0, 0}, {10, 5, 0}, {20, 5, 5}});
    auto open = spline.createTriangleMesh();
    // Six rings of 10 vertices, with 5 * 10 quads of two triangles between them. Two flat caps
    // later add 2 * 11 vertices and 2 * 10 triangles.
    EXPECT_EQ(60u, open->getVertexCount());
    EXPECT_EQ(100u, open->getTriangleCount());

    spline.setHeadClosureType(ClosureType::Flat);
    spline.setTailClosureType(ClosureType::Flat);
    auto closed = spline.createTriangleMesh();
    ASSERT_EQ(82u, closed->getVertexCount());
    ASSERT_EQ(120u, closed->getTriangleCount());

    // Every vertex normal of the rings points away from the centre line, and
    // every triangle faces the way its vertex normals point.
    for (uint32_t t = 0; t < closed->getTriangleCount(); ++t)
    {
        Vec face;
        closed->computeTriangleNormal(t, face, true);
        cTriangleSimplex const tri = closed->getTriangle(t);
        // Only the sign of the dot product matters, so the sum is not divided or normalised. A
        // triangle wound the wrong way would give a negative value.
        Vec const average = closed->getNormal(tri[0]) + closed->getNormal(tri[1]) + closed->getNormal(tri[2]);
        EXPECT_GT(face.dot(average), 0) << "triangle " << t;
    }
}

TEST(CylindricalSpline, StraightTubeFrameAndCaps)
{
    cCylindricalSpline spline({1, 0}, "straight");
    fill(spline, straightAlongX(4));
    spline.setHeadClosureType(ClosureType::Flat);
    zopCore::cArray<Vec> vertices, normals;
    // A vertex already in the lists shows that the generator appends and leaves earlier content
    // alone; the indices below are therefore one higher than in the tube itself.
    vertices.append({9, 9, 9});
    normals.append({9, 9, 9});
    spline.generateTubeGeometry(4, 1, vertices, normals, nullptr, 0, false);
    // One leading vertex, 2 rings of 4, a head cap of 5.
    ASSERT_EQ(14u, vertices.count());
    expectNear({0, 0, -1}, normals[1]);
    expectNear({0, 0, -1}, vertices[1]);
    expectNear({0, 1, 0}, normals[2]);
    expectNear({1, 0, -1}, vertices[5]);
    for (uint64_t i = 9; i < 14; ++i)
        expectNear({-1, 0, 0}, normals[i]);
    // The cap repeats the ring's positions as separate vertices, because its normals point along
    // the axis while the ring's point outwards.
    expectNear(vertices[1], vertices[9]);
    expectNear({0, 0, 0}, vertices[13]);

    // A tangent along y takes the frame normal (1, 0, 0).
    cCylindricalSpline upright({1, 1}, "upright");
    fill(upright, {{0, -1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
    vertices.clear();
    normals.clear();
    upright.generateTubeGeometry(4, 1, vertices, normals, nullptr, 0, false);
    expectNear({1, 0, 0}, normals[0]);
}

TEST(CylindricalSpline, SeamVerticesCarryTextureCoordinates)
{
    cCylindricalSpline spline({1, 0}, "textured");
    fill(spline, straightAlongX(5));
    zopCore::cArray<Vec> vertices, normals;
    zopCore::cArray<zopMath::Vector2<float>> uv;
    spline.generateTubeGeometry(4, 1, vertices, normals, &uv, 0.5f, true);
    // Five control points give three rings, each of 4 vertices plus the seam vertex.
    ASSERT_EQ(15u, vertices.count());
    ASSERT_EQ(15u, uv.count());
    for (uint32_t r = 0; r < 3; ++r)
    {
        // The seam vertex shares its position with the ring's first vertex but carries 1 instead
        // of 0 around the tube, so the texture does not run backwards across the last quad. Along
        // the tube, ring r gets r / 0.5, that is 0, 2 and 4.
        expectNear(vertices[r * 5], vertices[r * 5 + 4]);
        EXPECT_FLOAT_EQ(float(r) / 0.5f, uv[r * 5 + 4].x);
        EXPECT_FLOAT_EQ(1, uv[r * 5 + 4].y);
        EXPECT_FLOAT_EQ(0.25f, uv[r * 5 + 1].y);
    }

    // Without seam vertices the list holds exactly one coordinate per vertex.
    vertices.clear();
    normals.clear();
    // uv still holds the 15 entries of the first call; a count of 12 afterwards shows that the
    // call fits the list to the vertices.
    spline.generateTubeGeometry(4, 1, vertices, normals, &uv, 0.5f, false);
    EXPECT_EQ(12u, vertices.count());
    EXPECT_EQ(12u, uv.count());
}

TEST(CylindricalSpline, DegenerateTubes)
{
    cCylindricalSpline spline({1, 0}, "short");
    zopCore::cArray<Vec> vertices, normals;
    fill(spline, {{0, 0, 0}, {1, 2, 3}});
    // Two control points are both phantoms and leave no curve point. The failed call must add
    // nothing, since the next call is expected to leave exactly one vertex in the same lists.
    EXPECT_EQ("Index outside of array bounds",
              messageOf([&] { spline.generateTubeGeometry(4, 1, vertices, normals, nullptr, 0, false); }));
    spline.addControlPoint({{5, 5, 5}, 1, {0, 1, 0}});
    spline.generateTubeGeometry(4, 1, vertices, normals, nullptr, 0, false);
    ASSERT_EQ(1u, vertices.count());
    expectNear({1, 2, 3}, vertices[0]);
    expectNear({0, 0, 1}, normals[0]);

    // One vertex per loop yields the control points themselves.
    vertices.clear();
    normals.clear();
    // In this mode the phantoms are output too, and the 5 segments per control point have no
    // effect. createTriangleMesh below refuses a single vertex per loop.
    spline.generateTubeGeometry(1, 5, vertices, normals, nullptr, 0, false);
    ASSERT_EQ(3u, vertices.count());
    expectNear({5, 5, 5}, vertices[2]);

    EXPECT_EQ("VerticesPerLoop must be greater than 1.", messageOf([&] { spline.createTriangleMesh(1, 5); }));
    EXPECT_EQ("segmentsPerControlPoint must be greater than 0.",
              messageOf([&] { spline.createTriangleMesh(4, 0); }));
    EXPECT_EQ("cCylindricalSpline does not support smooth ends.",
              messageOf([&] { spline.setTailClosureType(ClosureType::Smooth); }));
    // The refused setting must leave the former closure type in place.
    EXPECT_EQ(ClosureType::Open, spline.getTailClosureType());
}

TEST(CylindricalSpline, EndDirectionSetsTheEndTangent)
{
    cCylindricalSpline spline({1, 0}, "bent");
    fill(spline, {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {4, 1, 0}, {5, 5, 5}});
    spline.setEndDirection(0, {0, 3, 0});
    // Only the direction of the argument counts, not its length 3: the tangent takes the length of
    // the first segment, from (0, 0, 0) to (2, 0, 0). The parameter range 0 to 1 covers two
    // segments, so halving gives the tangent per segment.
    expectNear({0, 2, 0}, spline.getTangentAt(0) * 0.5f, 1e-5f);
    spline.setEndDirection(1, {0, 0, -1});
    float const span = Vec{2, 1, 0}.length();
    expectNear({0, 0, -span}, spline.getTangentAt(1) * 0.5f, 1e-5f);
    // The phantom keeps the neighbour's radius and up.
    EXPECT_FLOAT_EQ(1, spline.getControlPoint(4).radius);

    // A zero direction gives a zero end tangent instead of NaN.
    spline.setEndDirection(0, {0, 0, 0});
    expectNear({0, 0, 0}, spline.getTangentAt(0));

    // Without segments both phantoms straddle the only curve point.
    cCylindricalSpline three({1, 1}, "three");
    fill(three, {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}});
    three.setEndDirection(0, {0, 0, 2});
    // The phantoms end up one unit before and after (1, 1, 1) along the normalised direction, so
    // setting end 0 also moves control point 2 away from (3, 3, 3).
    expectNear({1, 1, 0}, three.getControlPointPosition(0));
    expectNear({1, 1, 2}, three.getControlPointPosition(2));
}

TEST(CylindricalSpline, BoundingBoxAndEdits)
{
    cCylindricalSpline spline({1, 0}, "boxed");
    fill(spline, straightAlongX(4));
    zopMath::cBoundingBox<float> const box = spline.getBoundingBox(false);
    // The box covers the curve points, x = 0 to 1, widened by the radius 1. The phantoms at -1 and
    // 2 do not count; with them it would reach from -2 to 3.
    expectNear({-1, -1, -1}, box.minimum);
    expectNear({2, 1, 1}, box.maximum);
    spline.setControlPointPosition(2, {5, 0, 0});
    EXPECT_EQ(box, spline.getBoundingBox(false)) << "cached until recomputed";
    expectNear({6, 1, 1}, spline.getBoundingBox(true).maximum);
    // The box now runs from x = -1 to 6, so its centre is at 2.5.
    expectNear({3, 0, 0}, spline.getCenter(false) + Vec{0.5f, 0, 0});

    spline.setControlPointUp(1, {0, 0, 1});
    expectNear({0, 0, 1}, spline.getControlPointUp(1));
    EXPECT_EQ("Index outside of array bounds", messageOf([&] { spline.getControlPointPosition(4); }));
}

TEST(SplinedGeometricObject, FrameNormals)
{
    cCylindricalSpline alongX({1, 0}, "x");
    fill(alongX, straightAlongX(6));
    zopCore::cArray<Vec> const normals = alongX.computeFrameNormals();
    // One normal per curve point; the two phantoms get none.
    ASSERT_EQ(4u, normals.count());
    for (Vec const& n : normals)
        expectNear({0, 1, 0}, n);

    cCylindricalSpline alongY({1, 1}, "y");
    fill(alongY, {{0, -1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
    // These normals are not the ones the tube rings start from: for the same upright curve
    // generateTubeGeometry begins with (1, 0, 0).
    expectNear({0, 0, 1}, alongY.computeFrameNormals()[0]);

    // On a bent curve the normals stay unit length and perpendicular to the tangent.
    cCylindricalSpline bent({1, 2}, "bent");
    fill(bent, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, 2, 1}, {1, 3, 2}, {0, 3, 3}});
    zopCore::cArray<Vec> const bentNormals = bent.computeFrameNormals();
    for (uint32_t i = 0; i < bentNormals.count(); ++i)
    {
        // Four curve points span three segments, so normal i belongs to parameter i / 3. The
        // division must change along with the number of control points.
        Vec const tangent = kwrGeometry::normalised(bent.getTangentAt(float(i) / 3));
        EXPECT_NEAR(1, bentNormals[i].length(), 1e-4f);
        EXPECT_NEAR(0, bentNormals[i].dot(tangent), 1e-3f);
    }
}

} // namespace
