/*
 * Checks a triangle mesh that keeps vertices, normals, colours and texture coordinates in separate
 * arrays, each with its own index triples beside the vertex triples. Small meshes with known
 * coordinates are built, changed through the public calls and compared with values worked out by
 * hand. Several results depend on state left by earlier calls: update settles how normals are
 * looked up, adding a triangle extends the index arrays already in use, and the bounding box is
 * kept until it is asked for afresh. The later tests cover computed normals and tangents,
 * including deleted and degenerate triangles.
 */
#include "geometry/cTriangleMesh.h"
#include "imaging/cImage.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using kwrGeometry::cTriangleMesh;
using kwrGeometry::cTriangleSimplex;
using Vector3 = zopMath::Vector3<float>;
using Vector2 = zopMath::Vector2<float>;

namespace
{

// The actual value comes first here, in the order the failure message will show; the tolerance
// holds for each component by itself.
void expectNear(Vector3 const& actual, Vector3 const& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A unit cube of 8 shared corners and 12 outward counter-clockwise triangles.
std::unique_ptr<cTriangleMesh> makeCube()
{
    auto mesh = std::make_unique<cTriangleMesh>();
    // The bits of i are the coordinates, x lowest: vertex 6 is binary 110 and lies at (0, 1, 1).
    for (int i = 0; i < 8; ++i)
        mesh->addVertex({float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
    // The faces are z = 0, z = 1, y = 0, y = 1, x = 0 and x = 1. Face f becomes triangles 2f and
    // 2f + 1, and tests below rely on triangles 0 and 1 facing down z.
    int const faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (auto const& f : faces)
    {
        mesh->addTriangle(f[0], f[1], f[2]);
        mesh->addTriangle(f[0], f[2], f[3]);
    }
    return mesh;
}

std::unique_ptr<cTriangleMesh> makeTriangle()
{
    auto mesh = std::make_unique<cTriangleMesh>();
    mesh->addVertex({0, 0, 0});
    mesh->addVertex({1, 0, 0});
    mesh->addVertex({0, 1, 0});
    mesh->addTriangle(0, 1, 2);
    return mesh;
}

} // namespace

TEST(TriangleMeshTest, AddTriangleChecksAndBookkeeping)
{
    cTriangleMesh mesh;
    mesh.addVertex({0, 0, 0});
    mesh.addVertex({1, 0, 0});
    // Index 2 equals the vertex count, the first value out of range. The check has to come before
    // anything is stored, as the count below stays 0.
    EXPECT_EQ(messageOf([&] { mesh.addTriangle(0, 1, 2); }), "bad vertex index");
    EXPECT_EQ(mesh.getTriangleCount(), 0u);
    mesh.addVertex({0, 1, 0});
    mesh.addNormal({0, 0, 1});
    EXPECT_EQ(messageOf([&] { mesh.addTriangle(0, 1, 2, 0, 0, 1); }), "bad normal index");
    EXPECT_EQ(mesh.getTriangleCount(), 0u);

    mesh.addTriangle(0, 1, 2, 0, 0, 0);
    // update has to follow the first triangle with normal indices, because the next addTriangle
    // depends on the mode it sets.
    mesh.update();
    EXPECT_EQ(mesh.getNormalMode(), kwrGeometry::kNormalsIndexed);
    // No normal indices are given, so in indexed mode the vertex indices are entered as the normal
    // triple, which keeps one triple per triangle.
    mesh.addTriangle(2, 1, 0);
    EXPECT_EQ(mesh.getNormalTriangles().count(), 2u);
    EXPECT_EQ(mesh.getNormalTriangles()[1], (cTriangleSimplex{2, 1, 0}));

    mesh.addColor({1, 0, 0});
    mesh.addColoredTriangle(0, 1, 2, 0, 0, 0);
    // The two triangles added before there were colours get no colour triple, so this one is the
    // first.
    EXPECT_EQ(mesh.getColorTriangles().count(), 1u);
    // The mesh has no texture coordinates yet; the texture indices are stored as given. The colour
    // array is in use by now, so it receives the vertex indices as its entry.
    mesh.addTexturedTriangle(0, 1, 2, 7, 8, 9);
    EXPECT_EQ(mesh.getTextureTriangles()[0], (cTriangleSimplex{7, 8, 9}));
    EXPECT_EQ(mesh.getColorTriangles()[1], (cTriangleSimplex{0, 1, 2}));
    EXPECT_THROW(mesh.hasEdges(), kwrGeometry::cMeshException);
    EXPECT_EQ(messageOf([&] { mesh.getVertex(3); }), "Index outside of array bounds");
}

// A run of triangles appended at once gives what addTriangle gives one by one
// (first indices, the indexed normals' and the colours' copies); a bad index or
// a failing fill appends none.
TEST(TriangleMeshTest, AddTrianglesAppendsAsAddTriangleDoes)
{
    auto makeMesh = []
    {
        cTriangleMesh mesh;
        // The vertices lie on a parabola, so no three of them are in line and every triangle has
        // an area.
        for (float x : {0.0f, 1.0f, 2.0f, 3.0f})
            mesh.addVertex({x, x * x, 1});
        mesh.addNormal({0, 0, 1});
        mesh.addTriangle(0, 1, 2, 0, 0, 0);
        mesh.update();
        // The colour comes after the first triangle, so the colour triples start empty while the
        // normal triples already hold one.
        mesh.addColor({1, 0, 0});
        return mesh;
    };
    std::vector<cTriangleSimplex> const run = {{1, 2, 3}, {3, 2, 0}, {0, 3, 1}};
    cTriangleMesh single = makeMesh();
    for (cTriangleSimplex const& t : run)
        single.addTriangle(t[0], t[1], t[2]);
    cTriangleMesh bulk = makeMesh();
    // The fill gets a pointer to room for exactly the three triangles announced and has to write
    // them all.
    bulk.addTriangles(3, [&](cTriangleSimplex* out) { std::copy(run.begin(), run.end(), out); });
    ASSERT_EQ(bulk.getTriangleCount(), single.getTriangleCount());
    for (uint32_t t = 0; t < bulk.getTriangleCount(); ++t)
    {
        EXPECT_EQ(bulk.getTriangle(t), single.getTriangle(t));
        EXPECT_EQ(bulk.getFirstVertexIndices()[t], single.getFirstVertexIndices()[t]);
    }
    EXPECT_EQ(bulk.getNormalTriangles().count(), single.getNormalTriangles().count());
    EXPECT_EQ(bulk.getColorTriangles().count(), single.getColorTriangles().count());
    // Entry 0 belongs to the triangle from makeMesh, so the last of the run, {0, 3, 1}, is entry
    // 3.
    EXPECT_EQ(bulk.getNormalTriangles()[3], (cTriangleSimplex{0, 3, 1}));

    // The first triangle is good and the second names vertex 4 of four. Neither may remain, so a
    // run is accepted or refused as a whole.
    EXPECT_EQ(messageOf(
                  [&]
                  {
                      bulk.addTriangles(2,
                                        [](cTriangleSimplex* out)
                                        {
                                            out[0] = {0, 1, 2};
                                            out[1] = {0, 1, 4};
                                        });
                  }),
              "bad vertex index");
    EXPECT_EQ(messageOf(
                  [&]
                  {
                      bulk.addTriangles(1, [](cTriangleSimplex*)
                                        { throw kwrGeometry::cMeshException(zopCore::cString("stop")); });
                  }),
              "stop");
    // One triangle from makeMesh and three from the run; the two failed calls left nothing behind,
    // in the colour triples either.
    EXPECT_EQ(bulk.getTriangleCount(), 4u);
    EXPECT_EQ(bulk.getColorTriangles().count(), single.getColorTriangles().count());
}

TEST(TriangleMeshTest, DeleteRestoreAndUpdate)
{
    auto mesh = makeCube();
    mesh->deleteTriangle(3);
    EXPECT_FALSE(mesh->isTriangleActive(3));
    // Read while the triangle is deleted and compared after the restore, so deleting must not lose
    // the corners.
    cTriangleSimplex deleted = mesh->getTriangle(3);
    mesh->restoreTriangle(3);
    EXPECT_TRUE(mesh->isTriangleActive(3));
    EXPECT_EQ(mesh->getTriangles()[3], deleted);

    // A reader fills the arrays directly, then calls update.
    cTriangleMesh read;
    read.getVertices() = mesh->getVertices();
    read.getTriangles() = mesh->getTriangles();
    // Eight normals for eight vertices and no normal triples is what makes update choose the
    // per-vertex mode.
    read.getNormals().resize(8);
    read.update();
    EXPECT_EQ(read.getFirstVertexIndices().count(), 12u);
    EXPECT_EQ(read.getNormalMode(), kwrGeometry::kNormalsPerVertex);
    EXPECT_EQ(read.getTriangle(5), mesh->getTriangle(5));
}

TEST(TriangleMeshTest, TriangleNormalsAndInterpolation)
{
    auto mesh = makeTriangle();
    Vector3 n;
    EXPECT_EQ(mesh->computeTriangleNormal(0, n, true), 1.0f);
    EXPECT_EQ(n, (Vector3{0, 0, 1}));
    // Without any normals the interpolation gives the zero vector instead of failing.
    EXPECT_EQ(mesh->getNormalAt(0, {1, 0, 0}), Vector3{});
    // The weights belong to the corners in order: 0.5 * (0, 0, 0) + 0.25 * (1, 0, 0) + 0.25 * (0,
    // 1, 0).
    expectNear(mesh->getPointAt(0, {0.5f, 0.25f, 0.25f}), {0.25f, 0.25f, 0});

    // All three corners are now on the x axis. The normal must come out as zero, not as the result
    // of dividing by a zero length.
    mesh->setVertex(2, {2, 0, 0});
    EXPECT_EQ(mesh->computeTriangleNormal(0, n, true), 0.0f);
    EXPECT_EQ(n, Vector3{});
}

TEST(TriangleMeshTest, CopyRangesCannotWrap)
{
    auto mesh = makeCube();
    std::vector<Vector3> buffer(8);
    // From start 0 the largest count means all vertices, and the buffer has room for just these
    // eight.
    mesh->copyVertices(buffer.data(), 0, 0xFFFFFFFFu);
    EXPECT_EQ(buffer[7], (Vector3{1, 1, 1}));
    // 6 + 2 reaches the end exactly and is allowed, as is a count of zero.
    mesh->copyVertices(buffer.data(), 6, 2);
    mesh->copyVertices(buffer.data(), 0, 0);
    // In 32 bits 2 + 0xFFFFFFFF wraps round to 1, which a plain comparison of the sum with the
    // count of 8 would accept.
    EXPECT_EQ(messageOf([&] { mesh->copyVertices(buffer.data(), 2, 0xFFFFFFFFu); }), "bad vertex index");
    EXPECT_EQ(messageOf([&] { mesh->copyVertices(buffer.data(), 6, 3); }), "bad vertex index");
    EXPECT_EQ(messageOf([&] { mesh->copyNormals(buffer.data(), 0, 1); }), "bad normal index");
    std::vector<Vector2> uv(1);
    EXPECT_EQ(messageOf([&] { mesh->copyTextureCoordinates(uv.data(), 1, 0xFFFFFFFFu); }),
              "bad texture index");
}

TEST(TriangleMeshTest, BoxCentreCentroidAndTransform)
{
    auto mesh = makeCube();
    EXPECT_EQ(mesh->getCenter(true), (Vector3{0.5f, 0.5f, 0.5f}));
    mesh->setVertex(7, {3, 3, 3});
    // Moving a vertex does not refresh the stored box: false returns the old one and true computes
    // it again.
    EXPECT_EQ(mesh->getBoundingBox(false).maximum, (Vector3{1, 1, 1}));
    EXPECT_EQ(mesh->getBoundingBox(true).maximum, (Vector3{3, 3, 3}));

    cTriangleMesh empty;
    EXPECT_EQ(empty.getCenter(true), Vector3{});
    // The empty mesh has a centre of zero but a centroid that is not a number, so callers have to
    // tell the two apart.
    EXPECT_TRUE(std::isnan(empty.getCentroid().x));

    auto triangle = makeTriangle();
    triangle->addNormal({1, 0, 0});
    zopMath::RigidBodyTransformT<float> turn;
    turn.setRotation(Vector3{0, 0, 1}, static_cast<float>(M_PI / 2));
    turn.setTranslation(0, 0, 5);
    triangle->transform(turn);
    // A quarter turn about z takes (1, 0, 0) to (0, 1, 0), and the shift then adds 5 to z. The
    // normal below is turned but not shifted.
    expectNear(triangle->getVertex(1), {0, 1, 5});
    expectNear(triangle->getNormal(0), {0, 1, 0});
}

TEST(TriangleMeshTest, CopyFromImageModes)
{
    auto source = makeTriangle();
    auto image = std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{2, 2}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
    unsigned char red[3] = {255, 0, 0};
    image->fill(red);
    source->setColorMap(image);

    cTriangleMesh shared, copied, kept;
    shared.copyFrom(*source, kwrGeometry::kShareImages);
    copied.copyFrom(*source, kwrGeometry::kCopyImages);
    kept.copyFrom(*source, kwrGeometry::kKeepImages);
    EXPECT_EQ(shared.getColorMap(), image);
    ASSERT_TRUE(copied.getColorMap());
    // The copy has to be a separate image with the same pixels, so both the pointer and a byte are
    // checked.
    EXPECT_NE(copied.getColorMap(), image);
    EXPECT_EQ(copied.getColorMap()->getConstData()[0], 255);
    // Keeping means the target's own image stays, and this target had none; the triangles are
    // copied all the same.
    EXPECT_FALSE(kept.getColorMap());
    EXPECT_EQ(kept.getTriangle(0), (cTriangleSimplex{0, 1, 2}));
    // Copying a mesh onto itself must not empty it before reading from it.
    kept.copyFrom(kept, kwrGeometry::kCopyImages);
    EXPECT_EQ(kept.getTriangleCount(), 1u);
}

TEST(TriangleMeshTest, RemovingOneMapKeepsCoordinatesForTheOther)
{
    auto mesh = makeTriangle();
    mesh->addTextureCoordinate({0, 0});
    auto colorMap = std::make_shared<zopImaging::cImage>();
    auto normalMap = std::make_shared<zopImaging::cImage>();
    mesh->setColorMap(colorMap);
    mesh->setNormalMap(normalMap);
    // Both maps use the same texture coordinates, so they may go only with the last map. The steps
    // below repeat this with the maps removed in the other order.
    mesh->setNormalMap(nullptr);
    EXPECT_TRUE(mesh->hasTextureCoordinates());
    mesh->setNormalMap(normalMap);
    mesh->setColorMap(nullptr);
    EXPECT_TRUE(mesh->hasTextureCoordinates());
    mesh->setNormalMap(nullptr);
    EXPECT_FALSE(mesh->hasTextureCoordinates());
}

TEST(MeshNormalsTest, VertexFaceAndCreaseNormalsOfACube)
{
    auto cube = makeCube();
    cube->computeVertexNormals();
    float third = 1.0f / std::sqrt(3.0f);
    EXPECT_EQ(cube->getNormalMode(), kwrGeometry::kNormalsPerVertex);
    // Every corner of the cube gets a diagonal normal whatever the triangle count per face.
    for (uint32_t v = 0; v < 8; ++v)
    {
        Vector3 corner = cube->getVertex(v);
        Vector3 n = cube->getNormal(v);
        // A positive product in each axis means that the normal points away from the cube's centre
        // at (0.5, 0.5, 0.5).
        for (int i = 0; i < 3; ++i)
            EXPECT_GT(n[i] * (corner[i] - 0.5f), 0.0f);
        EXPECT_NEAR(n.length(), 1.0f, 1e-5f);
    }

    cube->computeFaceNormals();
    EXPECT_EQ(cube->getNormalCount(), 12u);
    // There is one normal per triangle, so all three corners of triangle 4 use normal 4.
    EXPECT_EQ(cube->getNormalTriangles()[4], (cTriangleSimplex{4, 4, 4}));
    expectNear(cube->getNormal(0), {0, 0, -1});

    // Where three perpendicular faces meet at a corner every dot product with
    // group 0 is exactly 0, so all three corners join group 0.
    cTriangleMesh corner;
    corner.addVertex({0, 0, 0});
    for (Vector3 const& axis : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}})
        corner.addVertex(axis);
    corner.addTriangle(0, 2, 1);
    corner.addTriangle(0, 1, 3);
    corner.addTriangle(0, 3, 2);
    corner.computeCreaseNormals(0.99f);
    EXPECT_EQ(corner.getNormalCount(), 12u);
    EXPECT_EQ(corner.getNormalMode(), kwrGeometry::kNormalsIndexed);
    for (uint32_t t = 0; t < 3; ++t)
        EXPECT_EQ(corner.getNormalTriangles()[t][0], 0u);
    // The three faces point along -z, -y and -x; their sum (-1, -1, -1) has length sqrt(3).
    expectNear(corner.getNormal(0), Vector3{-third, -third, -third});

    cube->deleteTriangle(0);
    cube->computeFaceNormals();
    // Slot 0 now holds (0, 0, 1) in place of the deleted triangle's (0, 0, -1). The slots do not
    // move up, since triangle 1 also faces down z.
    EXPECT_EQ(cube->getNormal(0), (Vector3{0, 0, 1}));
}

TEST(MeshNormalsTest, CreaseThresholdSplitsGroups)
{
    cTriangleMesh mesh;
    mesh.addVertex({0, 0, 0});
    mesh.addVertex({1, 0, 0});
    mesh.addVertex({0, 1, 0});
    // Second triangle with unit normal (0, 0.8, 0.6) through vertex 0.
    mesh.addVertex({-1, 0, 0});
    mesh.addVertex({0, -0.6f, 0.8f});
    mesh.addTriangle(0, 1, 2);
    mesh.addTriangle(0, 3, 4);
    Vector3 n;
    mesh.computeTriangleNormal(1, n, true);
    expectNear(n, {0, 0.8f, 0.6f});

    // The normals (0, 0, 1) and (0, 0.8, 0.6) have the dot product 0.6. That is above 0.5, so both
    // triangles share group 0 at vertex 0; at 0.7 they split.
    mesh.computeCreaseNormals(0.5f);
    EXPECT_EQ(mesh.getNormalTriangles()[1][0], 0u);
    mesh.computeCreaseNormals(0.7f);
    // Each further group lies one vertex count higher: vertex 0 in group 1 of a mesh with 5
    // vertices has index 0 + 1 * 5 = 5.
    EXPECT_EQ(mesh.getNormalTriangles()[1][0], 0u + 1 * 5);
    expectNear(mesh.getNormal(5), {0, 0.8f, 0.6f});
    expectNear(mesh.getNormal(0), {0, 0, 1});
}

TEST(MeshNormalsTest, TangentsOfATexturedSquare)
{
    cTriangleMesh mesh;
    Vector2 const corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vector2 const& c : corners)
    {
        mesh.addVertex({c.x, c.y, 0});
        mesh.addTextureCoordinate(c);
    }
    mesh.addTriangle(0, 1, 2);
    mesh.addTriangle(0, 2, 3);
    mesh.computeTangents();
    // Tangents are made only for a mesh with a normal map; an image without pixels is enough for
    // that below.
    EXPECT_TRUE(mesh.getTangents().isEmpty());

    mesh.setNormalMap(std::make_shared<zopImaging::cImage>());
    // With no texture triples the vertex indices have to serve, which fits because each vertex
    // added its own coordinate in the same order.
    mesh.getTextureTriangles().resize(0);
    mesh.computeTangents();
    ASSERT_EQ(mesh.getTangents().count(), 4u);
    // Here u equals x and v equals y, so every tangent points along +x with w = 1.
    for (auto const& t : mesh.getTangents())
        EXPECT_EQ(t, (zopMath::Vector4<float>{1, 0, 0, 1}));

    // Degenerate texture coordinates add nothing instead of infinities; face
    // normals (fewer than the vertices) are read through their own indices.
    mesh.setTextureCoordinate(1, {0, 0});
    mesh.setTextureCoordinate(2, {0, 0});
    mesh.computeFaceNormals();
    mesh.computeTangents();
    for (auto const& t : mesh.getTangents())
        EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.w));
    // Vertex 1 is used by triangle 0 alone, so nothing was added to it and even w stays 0.
    EXPECT_EQ(mesh.getTangents()[1], (zopMath::Vector4<float>{}));
}
