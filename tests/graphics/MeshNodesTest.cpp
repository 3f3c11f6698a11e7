/*
 * Checks the index set, normals, tangents and mesh nodes on tiny hand-built inputs whose answers
 * can be worked out on paper. The index set tests pass position arrays to computeNormals and
 * computeTangents and read back the arrays those calls fill. The node tests put a mesh into a
 * cTriangleMeshNode and look at the nodes it owns, how a search walks them, what hits it makes and
 * what text it prints. Texts are built with "|" as separator, so one string literal can hold
 * several output lines.
 */
#include "graphics/cIndexedTriangleSet.h"
#include "graphics/cMeshNodeBase.h"
#include "graphics/cTriangleMeshNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace zopGraphics;
using Vec2 = zopMath::Vector2<float>;
using Vec3 = zopMath::Vector3<float>;
using Vec4 = zopMath::Vector4<float>;

namespace
{

// Lets a test write its data as a braced list. T has to be named at the call, as in
// arrayOf<Vec3>({...}), because it cannot be deduced from braces.
template <typename T>
zopCore::cArray<T> arrayOf(std::vector<T> const& values)
{
    zopCore::cArray<T> array;
    for (T const& value : values)
        array.append(value);
    return array;
}

void expectNear(Vec3 const& actual, Vec3 const& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

class CountingContextObject : public cNodeContextObject
{
public:
    void release(int) override {}
};

} // namespace

TEST(IndexedTriangleSetTest, DefaultsAndText)
{
    cIndexedTriangleSet set;
    EXPECT_EQ(set.getTriangleCount(), 0u);
    EXPECT_EQ(set.getUpdateMode(), 3);
    // Empty arrays still get a line with count 0, so the text has the same three entries as the
    // property list.
    EXPECT_EQ(set.describe("", "|"), "  coordIndex: 0|  normalIndex: 0|  textureCoordIndex: 0");
    EXPECT_EQ(set.getProperties(false).size(), 3u);
    EXPECT_EQ(set.getProperties(true).back(), cNode::Property("textureCoordIndex", "0"));
}

TEST(IndexedTriangleSetTest, NormalsAreAreaWeighted)
{
    // Two triangles share vertex 0: a small one in the x/y plane and one twice
    // as large in the x/z plane.
    auto const positions = arrayOf<Vec3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -2}, {9, 9, 9}});
    cIndexedTriangleSet set;
    set.getCoordIndex().append({0, 1, 2});
    set.getCoordIndex().append({0, 3, 1});
    // The normals start with junk values. The result must replace them, not add to them, and
    // vertex 4 must end at zero although no triangle touches it.
    auto normals = arrayOf<Vec3>({{5, 5, 5}, {}, {}, {}, {7, 7, 7}});
    set.computeNormals(positions, normals);
    // The unnormalised cross products are summed, so a triangle counts by its area: the result is
    // about (0, -0.89, 0.45), while equal weights would give (0, -0.71, 0.71).
    Vec3 expected{0, -2, 1}; // (0, 0, 1) + (0, -2, 0)
    expected.normalize();
    expectNear(normals[0], expected);
    expectNear(normals[2], {0, 0, 1});
    expectNear(normals[4], {0, 0, 0}); // used by no triangle
}

TEST(IndexedTriangleSetTest, TangentsWithHandednessAndDegenerateCoordinates)
{
    auto const positions = arrayOf<Vec3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}});
    auto const normals = arrayOf<Vec3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    cIndexedTriangleSet set;
    set.getCoordIndex().append({0, 1, 2});
    zopCore::cArray<Vec4> tangents;

    // Texture indices default to the coordinate indices; u along +x, v along +y.
    set.computeTangents(positions, normals, arrayOf<Vec2>({{0, 0}, {1, 0}, {0, 1}, {0, 0}}), tangents);
    ASSERT_EQ(tangents.count(), 4u);
    EXPECT_NEAR(tangents[0].x, 1, 1e-5);
    EXPECT_EQ(tangents[0].w, 1);
    // A w of 0 marks a vertex that got no tangent, apart from the 1 and -1 that give the
    // handedness.
    EXPECT_EQ(tangents[3].w, 0); // unused vertex

    // v mirrored: a left-handed frame.
    set.computeTangents(positions, normals, arrayOf<Vec2>({{0, 0}, {1, 0}, {0, -1}, {0, 0}}), tangents);
    EXPECT_EQ(tangents[1].w, -1);

    // Coordinates that span no area contribute nothing: no infinities or NaN.
    set.getTextureCoordIndex().append({0, 0, 0});
    set.computeTangents(positions, normals, arrayOf<Vec2>({{0.5f, 0.5f}}), tangents);
    // The array still held the tangents of the call before, so zeros here also show that old
    // results are cleared.
    for (Vec4 const& tangent : tangents)
    {
        EXPECT_EQ(tangent.x, 0);
        EXPECT_EQ(tangent.w, 0);
    }
}

TEST(MeshNodeTest, OwnedNodesTexturesAndSearch)
{
    auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
    auto node = std::make_shared<cTriangleMeshNode>(mesh, "mesh");
    EXPECT_EQ(node->getNormalMode(), 0);
    EXPECT_FALSE(node->getTransform().isEnabled());
    EXPECT_FALSE(node->getMaterial().isEnabled());
    EXPECT_EQ(node->getFaceRenderOption().getFaceCulling(), cFaceRenderOption::kCullCW);
    EXPECT_EQ(node->getFaceRenderOption().getFaceLighting(), cFaceRenderOption::kLightFront);
    ASSERT_NE(node->getColorTexture(), nullptr);
    EXPECT_EQ(node->getColorTexture()->getName(), "Color");
    EXPECT_EQ(node->getNormalTexture()->getName(), "Normal");
    EXPECT_EQ(node->getAttachedNodes().size(), 2u);

    // The node's own material is found without having been added as a child.
    EXPECT_EQ(node->findNode(kMaterialNode, false).get(), &node->getMaterial());
    EXPECT_EQ(node->findNode(kTextureNode, false), node->getColorTexture());
    // Taking away one match at a time shows the search order: the colour texture first, then the
    // normal texture, and added children after both.
    node->setColorTexture(nullptr);
    EXPECT_EQ(node->findNode(kTextureNode, false), node->getNormalTexture());
    node->setNormalTexture(nullptr);
    auto child = node->addNode(std::make_shared<cTexture>("child"));
    EXPECT_EQ(node->findNode(kTextureNode, false), child);

    node->getMaterial().setContextObject(std::make_shared<CountingContextObject>());
    // A second node on the same mesh reports no context objects, so they belong to the node's own
    // material and not to the shared mesh.
    EXPECT_FALSE(cTriangleMeshNode(mesh, "other").hasContextObjects());
    auto textured = std::make_shared<cTriangleMeshNode>(mesh, "textured");
    textured->getNormalTexture()->setContextObject(std::make_shared<CountingContextObject>());
    // The object sits on the normal texture, so the node has to ask the nodes it owns, and the
    // release below has to reach them too.
    EXPECT_TRUE(textured->hasContextObjects());
    textured->releaseContextObjects(1);
    EXPECT_FALSE(textured->hasContextObjects());
}

TEST(MeshNodeTest, MeshHits)
{
    auto node = std::make_shared<cTriangleMeshNode>(std::make_shared<kwrGeometry::cTriangleMesh>(), "mesh");
    std::unique_ptr<MeshHit> hit = node->makeMeshHit({1, 2, 3}, {0, 1, 0}, 4, 5, 6, nullptr);
    EXPECT_EQ(hit->getObjectIndex(), 4);
    EXPECT_EQ(hit->getTriangleIndex(), 5);
    // No pointer to the node was passed in, yet the hit returns one equal to the caller's shared
    // pointer.
    EXPECT_EQ(hit->getNode(), node);
    auto copy = hit->clone();
    // The cast to a reference throws if clone returns a plain base object, so it also checks that
    // the copy keeps its full type.
    EXPECT_EQ(dynamic_cast<MeshHit&>(*copy).getObjectIndex(), 4);
    hit->reset();
    // -1 stands for no object, since 0 is a valid index.
    EXPECT_EQ(hit->getObjectIndex(), -1);
}

TEST(MeshNodeTest, DescriptionAndProperties)
{
    auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
    mesh->setName("m");
    mesh->getVertices().append({0, 0, 0});
    cTriangleMeshNode node(mesh, "");
    std::string const text = node.describe("", "|").toStdString();
    // rfind with start position 0 can match at the front only, so this is a test for how the text
    // begins.
    EXPECT_EQ(text.rfind("  mesh:  m|\t  triangles:  0|\t  vertices:  1|\t  normals:  0|", 0), 0u);
    EXPECT_NE(text.find("|  transform: disabled|  material ():|\t  diffuse:"), std::string::npos);
    EXPECT_NE(text.find("|  colorTexture:|\t  filename: |\t  NO IMAGE|"), std::string::npos);
    // A normal texture without an image is left out of the text, while an empty colour texture is
    // still listed with NO IMAGE.
    EXPECT_EQ(text.find("normalTexture"), std::string::npos);

    mesh->setNormalMap(std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{2, 2}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8));
    // The mesh got its normal map after the node was built; this call brings the image into the
    // node's texture, and the text then lists it.
    node.refreshTextureImages();
    EXPECT_NE(
        node.describe("", "|").toStdString().find("|  normalTexture:|\t  filename: |\t  dimensions: 2 X 2"),
        std::string::npos);

    auto const properties = node.getProperties(false);
    // The checks on back() depend on the order of the entries: the short list ends with the mesh
    // name and the full one with the colour count. Without a mesh the full list stops at "EMPTY",
    // as there is nothing to count.
    EXPECT_EQ(properties.back(), cNode::Property("mesh", "m"));
    EXPECT_EQ(node.getProperties(true).back(), cNode::Property("colors", "0"));
    EXPECT_EQ(cTriangleMeshNode(nullptr, "").getProperties(true).back(), cNode::Property("mesh", "EMPTY"));
}
