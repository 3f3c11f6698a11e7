/*
 * Exercises operations that rebuild or repaint a triangle mesh: merging separate attribute indices
 * into one, triangulating point sets and polygons, and painting triangles into a colour map.
 * Triangulations are judged by counts, orientation, area and the empty-circle rule rather than by
 * exact triangle lists, so a different but valid result passes. Two of the painting tests use a
 * fixture whose map is also held by the mesh, so painted pixels can be read back directly.
 */
#include "geometry/Predicates.h"
#include "geometry/cTriangleMesh.h"
#include "imaging/cImage.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

using kwrGeometry::cTriangleMesh;
using kwrGeometry::cTriangleSimplex;
using Vector3 = zopMath::Vector3<float>;
using Vector2 = zopMath::Vector2<float>;

namespace
{

// Returns twice the signed area in the xy plane, ignoring z, so callers halve it. It is positive
// for counter-clockwise corners: (0, 0), (1, 0), (1, 1) gives 1 for an area of 0.5.
float signedArea2D(cTriangleMesh const& mesh, uint32_t t)
{
    cTriangleSimplex s = mesh.getTriangle(t);
    Vector3 a = mesh.getVertex(s[0]), b = mesh.getVertex(s[1]), c = mesh.getVertex(s[2]);
    return kwrGeometry::orient2D({a.x, a.y}, {b.x, b.y}, {c.x, c.y});
}

} // namespace

TEST(UnifyIndicesTest, MultiIndexedCubeBecomesSingleIndexed)
{
    // A cube with 8 positions, 6 face normals and 4 texture coordinates: every
    // face corner is its own (position, normal) pair, so 24 vertices result.
    cTriangleMesh cube;
    // The bits of i are the coordinates: i = 5 is binary 101 and gives (1, 0, 1).
    for (int i = 0; i < 8; ++i)
        cube.addVertex({float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
    Vector3 const normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    for (Vector3 const& n : normals)
        cube.addNormal(n);
    for (Vector2 uv : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}})
        cube.addTextureCoordinate(uv);
    // Faces are listed in the order of the normals above and wound counter-clockwise seen from
    // outside.
    int const faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (uint32_t f = 0; f < 6; ++f)
    {
        auto const& q = faces[f];
        // Both triangles of a face use corners 0 and 2 with the same texture and normal indices,
        // so these merge and the face needs four vertices, not six.
        cube.addTexturedTriangle(q[0], q[1], q[2], 0, 1, 2, f, f, f);
        cube.addTexturedTriangle(q[0], q[2], q[3], 0, 2, 3, f, f, f);
    }
    // The last face's fourth corner is used by this triangle alone. A count of 24 instead of 23
    // afterwards shows that inactive triangles still take part in the renumbering.
    cube.deleteTriangle(11);
    cube.unifyIndices();
    EXPECT_EQ(cube.getVertexCount(), 24u);
    EXPECT_EQ(cube.getNormalCount(), 24u);
    EXPECT_EQ(cube.getTextureCoordinateCount(), 24u);
    EXPECT_TRUE(cube.getNormalTriangles().isEmpty());
    EXPECT_EQ(cube.getNormalMode(), kwrGeometry::kNormalsPerVertex);
    EXPECT_FALSE(cube.isTriangleActive(11));
    for (uint32_t t = 0; t < 11; ++t)
    {
        cTriangleSimplex s = cube.getTriangle(t);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(cube.getNormal(s[k]), normals[t / 2]) << t;
    }
    // Triangle 2 is the first of face 1, and its second corner was given texture index 1.
    EXPECT_EQ(cube.getTextureCoordinate(cube.getTriangle(2)[1]), (Vector2{1, 0}));
}

TEST(UnifyIndicesTest, ColourIndexTakesPartAndBadIndicesLeaveTheMesh)
{
    cTriangleMesh mesh;
    for (int i = 0; i < 4; ++i)
        mesh.addVertex({float(i), float(i % 2), 0});
    mesh.addColor({1, 0, 0});
    mesh.addColor({0, 0, 1});
    // Two triangles share vertices 0 and 2 but give them different colours.
    mesh.addColoredTriangle(0, 1, 2, 0, 0, 0);
    mesh.addColoredTriangle(0, 2, 3, 1, 1, 1);
    // Copied before the merge, so that it still has separate colour indices, one of which can be
    // made invalid below.
    cTriangleMesh copy;
    copy.copyFrom(mesh, kwrGeometry::kKeepImages);

    mesh.unifyIndices();
    // Vertices 0 and 2 are each split into one per colour: 4 + 2 = 6.
    EXPECT_EQ(mesh.getVertexCount(), 6u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(mesh.getColor(mesh.getTriangle(1)[k]), (Vector3{0, 0, 1}));

    // Colour 5 does not exist among the two colours. The merge throws and leaves the four vertices
    // in place.
    copy.getColorTriangles()[1] = {0, 5, 0};
    EXPECT_EQ(messageOf([&] { copy.unifyIndices(); }), "Index outside of array bounds");
    EXPECT_EQ(copy.getVertexCount(), 4u);

    cTriangleMesh plain;
    plain.addVertex({0, 0, 0});
    plain.addVertex({1, 0, 0});
    // One normal for three vertices is too few for a normal per vertex, and the merged mesh
    // reports none.
    plain.addVertex({0, 1, 0}, {0, 0, 1});
    plain.addTriangle(0, 1, 2);
    plain.unifyIndices();
    EXPECT_EQ(plain.getVertexCount(), 3u);
    EXPECT_EQ(plain.getNormalMode(), kwrGeometry::kNormalsNone);
}

TEST(TriangulateTest, SquareCollinearAndInteriorPoint)
{
    cTriangleMesh square;
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{1, 1, 0}, Vector3{0, 1, 0}})
        square.addVertex(p);
    square.triangulate();
    // The vertex count must equal the input, so no helper vertices may remain after triangulation.
    EXPECT_EQ(square.getVertexCount(), 4u);
    ASSERT_EQ(square.getTriangleCount(), 2u);
    float area = 0;
    for (uint32_t t = 0; t < 2; ++t)
    {
        EXPECT_GT(signedArea2D(square, t), 0.0f);
        area += signedArea2D(square, t) / 2;
    }
    EXPECT_FLOAT_EQ(area, 1.0f);

    cTriangleMesh line;
    for (float x : {0.0f, 1.0f, 2.0f})
        line.addVertex({x, 0, 0});
    // Points on one line are not an error: no triangle results and the points stay.
    line.triangulate();
    EXPECT_EQ(line.getTriangleCount(), 0u);
    EXPECT_EQ(line.getVertexCount(), 3u);

    // The fourth point inside the first three: all three triangles stay.
    cTriangleMesh inner;
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{4, 0, 0}, Vector3{0, 4, 0}, Vector3{1, 1, 0}})
        inner.addVertex(p);
    inner.triangulate();
    EXPECT_EQ(inner.getTriangleCount(), 3u);

    cTriangleMesh none;
    EXPECT_EQ(messageOf([&] { none.triangulate(); }), "bad vertex index");
}

TEST(TriangulateTest, RandomPointsSatisfyTheEmptyCircleProperty)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(0.0f, 10.0f);
    cTriangleMesh mesh;
    for (int i = 0; i < 60; ++i)
        mesh.addVertex({coordinate(random), coordinate(random), 0});
    mesh.triangulate();
    // A triangulation of n points in general position with h hull points has 2n - h - 2 triangles.
    EXPECT_GT(mesh.getTriangleCount(), 60u);
    float total = 0;
    for (uint32_t t = 0; t < mesh.getTriangleCount(); ++t)
    {
        cTriangleSimplex s = mesh.getTriangle(t);
        Vector3 a = mesh.getVertex(s[0]), b = mesh.getVertex(s[1]), c = mesh.getVertex(s[2]);
        EXPECT_GT(signedArea2D(mesh, t), 0.0f);
        total += signedArea2D(mesh, t) / 2;
        // The vertices of the triangle lie on its circle and are skipped. With these arguments the
        // predicate is true when the point is not inside, so false marks a violation.
        for (uint32_t v = 0; v < mesh.getVertexCount(); ++v)
        {
            if (v == s[0] || v == s[1] || v == s[2])
                continue;
            Vector3 d = mesh.getVertex(v);
            EXPECT_TRUE(kwrGeometry::inCircleTolerant({a.x, a.y}, {b.x, b.y}, {c.x, c.y}, {d.x, d.y}, true))
                << "point " << v << " inside the circle of triangle " << t;
        }
    }
    // The points are spread over a square of area 100, so a total of 50 or less would mean that
    // large parts were left uncovered.
    EXPECT_GT(total, 50.0f);
}

TEST(TriangulatePolygonTest, ConvexLShapeAndReversed)
{
    cTriangleMesh mesh;
    // An L-shaped hexagon, counter-clockwise seen from +z.
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{2, 0, 0}, Vector3{2, 1, 0}, Vector3{1, 1, 0},
                      Vector3{1, 2, 0}, Vector3{0, 2, 0}})
        mesh.addVertex(p);
    zopCore::cArray<uint32_t> polygon;
    for (uint32_t i = 0; i < 6; ++i)
        polygon.append(i);
    EXPECT_TRUE(mesh.triangulatePolygon(polygon, false));
    // A simple polygon of n corners splits into n - 2 triangles, here 4. The areas must add up to
    // the 2 by 2 square less the missing unit square, which is 3.
    ASSERT_EQ(mesh.getTriangleCount(), 4u);
    float area = 0;
    for (uint32_t t = 0; t < 4; ++t)
    {
        EXPECT_GT(signedArea2D(mesh, t), 0.0f);
        area += signedArea2D(mesh, t) / 2;
        // No triangle covers the missing square (1..2, 1..2).
        cTriangleSimplex s = mesh.getTriangle(t);
        Vector3 centre = (mesh.getVertex(s[0]) + mesh.getVertex(s[1]) + mesh.getVertex(s[2])) * (1.0f / 3);
        // Cutting across the inward corner would give a triangle such as (2, 1), (1, 1), (1, 2),
        // whose centre (4/3, 4/3) this test catches.
        EXPECT_FALSE(centre.x > 1 && centre.y > 1);
    }
    EXPECT_FLOAT_EQ(area, 3.0f);

    cTriangleMesh quad;
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{1, 1, 0}, Vector3{0, 1, 0}})
        quad.addVertex(p);
    zopCore::cArray<uint32_t> ring;
    for (uint32_t i = 0; i < 4; ++i)
        ring.append(i);
    // The second argument reverses the winding, so the signed areas turn negative.
    EXPECT_TRUE(quad.triangulatePolygon(ring, true));
    ASSERT_EQ(quad.getTriangleCount(), 2u);
    for (uint32_t t = 0; t < 2; ++t)
        EXPECT_LT(signedArea2D(quad, t), 0.0f);

    // A ring without area has no convex corner: reported, not hidden.
    cTriangleMesh flat;
    for (float x : {0.0f, 1.0f, 2.0f, 3.0f})
        flat.addVertex({x, 0, 0});
    zopCore::cArray<uint32_t> line;
    for (uint32_t i = 0; i < 4; ++i)
        line.append(i);
    EXPECT_FALSE(flat.triangulatePolygon(line, false));
    EXPECT_EQ(messageOf([&] { flat.triangulatePolygon(zopCore::cArray<uint32_t>(), false); }),
              "Index outside of array bounds");
}

namespace
{

// Gives each test a fresh 8 by 8 RGB map of value 100. The map is shared with the mesh, so what
// the mesh paints is visible through pixel and bytes.
struct PaintFixture : ::testing::Test
{
    cTriangleMesh mMesh;
    std::shared_ptr<zopImaging::cImage> mMap = std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{8, 8}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);

    void SetUp() override
    {
        unsigned char grey[3] = {100, 100, 100};
        mMap->fill(grey);
        mMesh.setColorMap(mMap);
    }
    std::vector<unsigned char> pixel(unsigned x, unsigned y) const
    {
        std::vector<unsigned char> p(3);
        mMap->getPixel(x, y, p.data());
        return p;
    }
    // Returns a copy, so that a snapshot stays unchanged by later painting.
    std::vector<unsigned char> bytes() const
    {
        return {mMap->getConstData(), mMap->getConstData() + mMap->getDataSize()};
    }
};

} // namespace

TEST_F(PaintFixture, PaintingStaysInsideTheTriangleAndTheMap)
{
    unsigned char red[3] = {200, 0, 0};
    mMesh.paintTriangle({0, 0}, {4, 0}, {0, 4}, red, true);
    for (unsigned y = 0; y < 8; ++y)
        for (unsigned x = 0; x < 8; ++x)
        {
            // Pixels below 4 in both directions with x + y = 4 lie on the slanted edge and may
            // come out either way.
            bool outside = x >= 4 || y >= 4 || x + y > 4;
            EXPECT_TRUE(!outside || pixel(x, y)[0] == 100) << x << "," << y;
        }
    EXPECT_EQ(pixel(0, 0)[0], 200);
    EXPECT_EQ(pixel(1, 2)[0], 200);

    // Partly outside the map: clipped without error; too flat: nothing.
    mMesh.paintTriangle({-20, -20}, {12, -2}, {-2, 12}, red, true);
    // The triangle's far edge is the line x + y = 10: pixel (7, 7) lies beyond it and (3, 3)
    // within.
    EXPECT_EQ(pixel(7, 7)[0], 100);
    EXPECT_EQ(pixel(3, 3)[0], 200);
    std::vector<unsigned char> before = bytes();
    mMesh.paintTriangle({0, 6}, {7, 6.2f}, {3, 6.4f}, red, true);
    EXPECT_EQ(bytes(), before);
    // Unlike painting, a direct write is not clipped: two pixels from x = 7 would end at 9 on a
    // map 8 wide, so it throws.
    EXPECT_EQ(messageOf([&] { mMesh.writeColorMapPixels(7, 0, 2, 1, red); }),
              "Region exceeds boundaries of image.");
}

TEST_F(PaintFixture, BlendingFromTheSavedMapRepeatsAndRestores)
{
    unsigned char white[3] = {255, 255, 255};
    mMesh.restoreColorMap();
    std::vector<unsigned char> original = bytes();
    mMesh.paintTriangle({0, 0}, {8, 0}, {0, 8}, white, false, 0.5f);
    std::vector<unsigned char> once = bytes();
    // The blend is 127.5 + 50 = 177.5, cut to 177. Painting again starts from the saved 100, not
    // from 177, which would give 216.
    EXPECT_EQ(pixel(1, 1)[0], static_cast<unsigned char>(255 * 0.5f + 100 * 0.5f));
    mMesh.paintTriangle({0, 0}, {8, 0}, {0, 8}, white, false, 0.5f);
    EXPECT_EQ(bytes(), once);

    std::vector<std::pair<unsigned, unsigned>> reports;
    // Connected after the painting, so the one report comes from the explicit notification.
    mMap->mChangedEvent.connect(&reports, [&](zopImaging::cImage*, unsigned first, unsigned end)
                                { reports.emplace_back(first, end); });
    mMesh.notifyColorMapChanged();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, 0u);
    mMesh.restoreColorMap();
    EXPECT_EQ(bytes(), original);
}

TEST(PaintLargeMapTest, WideMapsArePaintedWhereTheTriangleLies)
{
    cTriangleMesh mesh;
    auto map = std::make_shared<zopImaging::cImage>(zopImaging::cImage::Size{40000, 2},
                                                    zopImaging::kColorSpaceG, zopImaging::kComponentUInt8);
    mesh.setColorMap(map);
    unsigned char value = 9;
    mesh.paintTriangle({39990, 0}, {39999, 0}, {39990, 2}, &value, true);
    unsigned char out = 0;
    map->getPixel(39991, 0, &out);
    EXPECT_EQ(out, 9);
    // Column 7222 is where 39990 would land if its 32768 bit were lost in a narrow integer type;
    // it must stay untouched.
    map->getPixel(39990 - 32768, 0, &out);
    EXPECT_EQ(out, 0);
}
