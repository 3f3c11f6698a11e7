/*
 * Simplifies spheres of about 20000 triangles and checks that the smaller copy can stand in for
 * the source: same shape, same facing, same colours. The spheres have radius 1 about the origin,
 * so a vertex position doubles as the expected outward normal and no reference data is needed. A
 * mesh that cannot be copied faithfully gives an empty optional, which is why the other tests
 * assert has_value before they read the copy.
 */
#include "BuiltinScenes.h"

#include "geometry/cTriangleMesh.h"
#include "graphics/cMeshSimplification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using zopGraphics::cMeshSimplification;
using zopGraphics::sSimplifiedMesh;
using Vector3 = zopMath::Vector3<float>;

namespace
{
float dot(Vector3 const& a, Vector3 const& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float length(Vector3 const& v)
{
    return std::sqrt(dot(v, v));
}

// The cross product of two edges, not normalised: its length is twice the area, and it points to
// the side from which the corners run counter-clockwise. Corners (0,0,0), (1,0,0), (0,1,0) give
// (0,0,1).
Vector3 faceNormal(sSimplifiedMesh const& mesh, uint64_t t)
{
    Vector3 const a = mesh.mPositions[mesh.mTriangles[t][0]];
    Vector3 const u = mesh.mPositions[mesh.mTriangles[t][1]] - a;
    Vector3 const v = mesh.mPositions[mesh.mTriangles[t][2]] - a;
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

// The triangles whose face turns away from the mean of their corners' normals.
uint64_t facesAgainstNormals(sSimplifiedMesh const& mesh)
{
    uint64_t against = 0;
    for (uint64_t t = 0; t < mesh.mTriangles.count(); ++t)
    {
        // The sum serves as well as the mean, since just the sign of the dot product is used.
        Vector3 const corners = mesh.mNormals[mesh.mTriangles[t][0]] + mesh.mNormals[mesh.mTriangles[t][1]] +
                                mesh.mNormals[mesh.mTriangles[t][2]];
        // A triangle without area has a zero normal and a dot product of 0, so it counts as facing
        // the wrong way.
        against += dot(faceNormal(mesh, t), corners) <= 0 ? 1 : 0;
    }
    return against;
}

// A second, slightly smaller sphere inside the first, facing inwards: the two
// sides of a thin shell.
void addInnerSide(kwrGeometry::cTriangleMesh& mesh, float scale)
{
    // The vertices are read from a separate sphere, so the loops do not walk arrays that they are
    // growing. The mesh must still be the plain sphere when this is called.
    auto const outer = zopRenderTool::makeSphereMesh(mesh.getTriangleCount());
    // Taken before vertices are added, as it is the offset of the inner sphere's indices.
    uint32_t const first = mesh.getVertexCount();
    for (uint64_t p = 0; p < outer->getVertices().count(); ++p)
        mesh.addVertex(outer->getVertices()[p] * scale, outer->getNormals()[p] * -1.0f);
    // Corners 1 and 2 change places to turn the winding inwards, in step with the negated normals.
    // With first = 100 the triangle 0, 1, 2 becomes 100, 102, 101.
    for (uint64_t t = 0; t < outer->getTriangles().count(); ++t)
        mesh.addTriangle(first + outer->getTriangles()[t][0], first + outer->getTriangles()[t][2],
                         first + outer->getTriangles()[t][1]);
    mesh.update();
}
} // namespace

TEST(MeshSimplification, AFineSphereKeepsItsShapeWithFewerTrianglesAllFacingOutwards)
{
    auto const sphere = zopRenderTool::makeSphereMesh(20000);
    std::optional<sSimplifiedMesh> const copy = cMeshSimplification::simplify(*sphere);
    ASSERT_TRUE(copy.has_value());
    uint64_t const kept = copy->mTriangles.count();
    // The limits come from the count the sphere really has, which need not be the requested 20000.
    EXPECT_LE(kept, uint64_t(cMeshSimplification::kMaximumKept * float(sphere->getTriangleCount())));
    EXPECT_GE(kept, sphere->getTriangleCount() / 40u);
    ASSERT_EQ(copy->mNormals.count(), copy->mPositions.count());
    EXPECT_TRUE(copy->mColors.isEmpty());
    for (uint64_t p = 0; p < copy->mPositions.count(); ++p)
    {
        // Merged vertices may sink a little below the surface, hence the 5 percent.
        EXPECT_NEAR(length(copy->mPositions[p]), 1.0f, 0.05f) << "vertex " << p;
        // For unit vectors 0.9 allows a tilt of about 25 degrees.
        EXPECT_GT(dot(copy->mNormals[p], copy->mPositions[p]), 0.9f) << "vertex " << p;
    }
    for (uint64_t t = 0; t < kept; ++t)
        EXPECT_GT(dot(faceNormal(*copy, t), copy->mPositions[copy->mTriangles[t][0]]), 0) << "triangle " << t;
}

TEST(MeshSimplification, TheTwoSidesOfAThinShellStayApart)
{
    auto const shell = zopRenderTool::makeSphereMesh(20000);
    // The gap is 0.01, while even triangles on this sphere have edges of about 0.04. Merging by
    // distance alone would therefore join vertices of both sides, whose normals cancel.
    addInnerSide(*shell, 0.99f);
    std::optional<sSimplifiedMesh> const copy = cMeshSimplification::simplify(*shell);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(facesAgainstNormals(*copy), 0u);
    // Opposite normals averaged together would come out short or zero, so unit length is a second
    // sign that the sides were not mixed.
    for (uint64_t p = 0; p < copy->mNormals.count(); ++p)
        EXPECT_NEAR(length(copy->mNormals[p]), 1.0f, 1e-4f) << "vertex " << p;
}

TEST(MeshSimplification, ColoursAreMergedWithTheirPositions)
{
    auto const sphere = zopRenderTool::makeSphereMesh(20000);
    for (uint64_t p = 0; p < sphere->getVertices().count(); ++p)
        sphere->getColors().append(sphere->getVertices()[p].y > 0 ? Vector3(1, 0, 0) : Vector3(0, 0, 1));
    std::optional<sSimplifiedMesh> const copy = cMeshSimplification::simplify(*sphere);
    ASSERT_TRUE(copy.has_value());
    ASSERT_EQ(copy->mColors.count(), copy->mPositions.count());
    for (uint64_t p = 0; p < copy->mPositions.count(); ++p)
    {
        float const wanted = copy->mPositions[p].y > 0 ? 1.0f : 0.0f;
        // Near the equator a merged vertex may have taken in both red and blue sources, so the
        // band up to 0.2 is left out. Beyond it the colour must be pure.
        if (std::abs(copy->mPositions[p].y) > 0.2f)
        {
            EXPECT_NEAR(copy->mColors[p].x, wanted, 1e-5f) << "vertex " << p;
        }
    }
}

TEST(MeshSimplification, MeshesTheCopyCannotStandForHaveNone)
{
    struct sCase
    {
        char const* name;
        std::shared_ptr<kwrGeometry::cTriangleMesh> mesh;
    };
    auto const textured = zopRenderTool::makeSphereMesh(20000);
    // A single coordinate is enough to make the mesh count as textured.
    textured->addTextureCoordinate({0, 0});
    // Has the positions and triangles of the fine sphere, so the missing normals are the one
    // reason left to refuse it.
    auto const bare = std::make_shared<kwrGeometry::cTriangleMesh>();
    auto const fine = zopRenderTool::makeSphereMesh(20000);
    for (uint64_t p = 0; p < fine->getVertices().count(); ++p)
        bare->addVertex(fine->getVertices()[p]);
    for (uint64_t t = 0; t < fine->getTriangles().count(); ++t)
        bare->addTriangle(fine->getTriangles()[t][0], fine->getTriangles()[t][1], fine->getTriangles()[t][2]);
    sCase const cases[] = {
        {"a small mesh", zopRenderTool::makeSphereMesh(cMeshSimplification::kMinimumTriangles / 2)},
        {"texture coordinates", textured},
        {"no normals", bare},
        {"no triangles", std::make_shared<kwrGeometry::cTriangleMesh>()},
    };
    // The name is printed on failure, because the cases share one expectation.
    for (sCase const& each : cases)
        EXPECT_FALSE(cMeshSimplification::simplify(*each.mesh).has_value()) << each.name;
}
