/*
 * Checks Inventor output in two ways: against fixed pieces of text, and by reading the written
 * bytes back and comparing the result. Node scenes stay in memory: written turns a node into
 * bytes, streamOf wraps bytes as a stream, and roundTrip joins the two with the separator reader.
 * The mesh tests share the small mesh from sampleMesh and read into a fresh mesh instead of a node
 * tree. Several tests loop over text and binary, because the forms differ in how they treat names,
 * disabled nodes and splines.
 */
#include "geometry/curves/cHermiteSpline.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/LightNodes.h"
#include "graphics/ShapeNodes.h"
#include "graphics/SplineNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cIndexedTriangleSet.h"
#include "graphics/cIvMeshIO.h"
#include "graphics/cTexture.h"
#include "graphics/cTriangleMeshNode.h"
#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace zopGraphics;

namespace
{

// Collects the scene in a memory stream, so that no file is needed, and returns the bytes as a
// string that text checks can search.
std::string written(cNode const& node, bool binary)
{
    auto out = std::make_shared<zopIO::cBufferOutputStream>();
    writeInventorScene(node, out, binary);
    auto buffer = out->getBuffer();
    // The size is passed explicitly because binary scenes can contain zero bytes, at which
    // construction from a bare character pointer would stop.
    return std::string(reinterpret_cast<char const*>(buffer->getData()),
                       static_cast<size_t>(buffer->getSize()));
}

std::shared_ptr<zopIO::cInputStream> streamOf(std::string const& bytes)
{
    return std::make_shared<zopIO::cBufferInputStream>(std::make_shared<zopIO::ByteBuffer const>(
        reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<int>(bytes.size())));
}

std::shared_ptr<cSeparator> roundTrip(cNode const& node, bool binary)
{
    // The temporary string from written lives until the whole expression ends, so its bytes
    // outlast the read.
    return readInventorSeparator("scene.iv", streamOf(written(node, binary)));
}

// Builds a square of two triangles that share the edge between vertices 1 and 2, with vertex 3
// lifted to z 0.5. Texture coordinates and colours follow from the position: vertex 3 gets (1, 1)
// and (1, 0.5, 1), so swapped entries show up in a comparison. All values are 0, 0.5 or 1, which
// survive decimal text without rounding and may be compared exactly.
std::shared_ptr<kwrGeometry::cTriangleMesh> sampleMesh()
{
    auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
    for (auto const& v : {zopMath::Vector3<float>(0, 0, 0), zopMath::Vector3<float>(1, 0, 0),
                          zopMath::Vector3<float>(0, 1, 0), zopMath::Vector3<float>(1, 1, 0.5f)})
    {
        mesh->addVertex(v);
        mesh->addNormal({0, 0, 1});
        mesh->addTextureCoordinate({v.x, v.y});
        mesh->addColor({v.x, 0.5f, v.y});
    }
    // Each vertex added one entry to every list, so the same index triple is valid in all of them.
    mesh->addTexturedTriangle(0, 1, 2, 0, 1, 2, 0, 1, 2);
    mesh->addTexturedTriangle(1, 3, 2, 1, 3, 2, 1, 3, 2);
    mesh->update();
    return mesh;
}

} // namespace

// Pins number formats and line endings, which a round trip would not notice as long as the reader
// accepts them.
TEST(InventorWriterTest, MaterialAndTransformText)
{
    cMaterial material;
    material.setDiffuseColor({0.5f, 0.25f, 1});
    std::string const text = written(material, false);
    // 22 is the 20 characters of the header plus the carriage return and line feed.
    EXPECT_EQ(text.substr(0, 22), "#Inventor V3.0 ascii\r\n");
    EXPECT_NE(text.find("Material {\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tdiffuseColor 0.500 0.250 1.000\r\n"), std::string::npos);
    EXPECT_NE(text.find("\ttransparency 0.000\r\n}\r\n"), std::string::npos);

    cTransform turned;
    // A rotation is written as axis and then angle in radians with four decimals, so a quarter
    // turn ends in 1.5708. Colours above have three decimals.
    turned.setRotation(zopMath::Vector3<float>(0, 1, 0), std::numbers::pi_v<float> / 2);
    EXPECT_NE(written(turned, false).find("\trotation 0.0000 1.0000 0.0000 1.5708\r\n"), std::string::npos);
    // A transform without rotation has no axis to report and is written with four zeros.
    EXPECT_NE(written(cTransform(), false).find("\trotation 0.0000 0.0000 0.0000 0.0000\r\n"),
              std::string::npos);
}

// Everything the writer writes reads back, in both forms: the transform keeps
// its centre and scale orientation, empty nodes and a disabled empty separator
// survive, unsupported nodes are left out with their subtrees.
TEST(InventorWriterTest, ScenesReadBackInBothForms)
{
    cSeparator root("Root");
    auto material = std::make_shared<cMaterial>("Skin tone");
    material->setShininess(0.25f);
    root.addNode(material);
    auto transform = std::make_shared<cTransform>();
    transform->setTranslation(zopMath::Vector3<float>(1, 2, 3));
    transform->setCenter({0, 5, 0});
    transform->setScaleFactor({2, 1, 1});
    transform->setScaleOrientation(zopMath::Vector3<float>(0, 0, 1), 0.5f);
    root.addNode(transform);
    auto hidden = std::make_shared<cSeparator>();
    root.addNode(hidden);
    auto light = std::make_shared<cPointLight>();
    // The child is there to show that it does not move up into the root when its light is left
    // out.
    light->addNode(std::make_shared<cMaterial>());
    root.addNode(light);
    root.addNode(std::make_shared<cIndexedTriangleSet>());
    root.addNode(std::make_shared<cNormals>());
    auto coordinates = std::make_shared<cVertexCoordinates>();
    coordinates->getCoordinates().append({1, 2, 3.5f});
    root.addNode(coordinates);
    auto colours = std::make_shared<cVertexColors>();
    colours->getColors().append({0.25f, 0.5f, 1});
    root.addNode(colours);
    auto texture = std::make_shared<cTexture>(
        std::make_shared<zopImaging::cImage>(zopImaging::cImage::Size{2, 1}, zopImaging::kColorSpaceRGB,
                                             zopImaging::kComponentUInt8),
        zopCore::cString());
    // Uses the second column of the 2 by 1 image, so that reading back at x 1 also depends on the
    // pixel offset.
    unsigned char const red[3] = {255, 0, 0};
    texture->getImage()->setPixel(1, 0, red);
    texture->setFilename("embedded");
    texture->setNormalMap(true);
    root.addNode(texture);

    for (bool binary : {false, true})
    {
        // The binary form has no enabled flag: a disabled node is refused there.
        hidden->setEnabled(false);
        if (binary)
        {
            // One disabled child is enough to refuse the whole root.
            EXPECT_EQ(messageOf([&] { written(root, true); }),
                      "A disabled Separator node cannot be written to a binary scene file.");
            // Without this the binary round trip below would be refused as well.
            hidden->setEnabled(true);
        }
        auto back = roundTrip(root, binary);
        ASSERT_TRUE(back) << binary;
        EXPECT_EQ(back->getName(), "Root");
        // Nine nodes were added and the light is missing, so those after it move down by one: the
        // triangle set from 4 to 3, the texture from 8 to 7.
        ASSERT_EQ(back->getNodes().count(), 8u) << binary;
        auto m = std::dynamic_pointer_cast<cMaterial>(back->getNode(0));
        ASSERT_TRUE(m);
        // The text form replaces the space in a name with an underscore; the binary form keeps the
        // name as it is.
        EXPECT_EQ(m->getName(), binary ? "Skin tone" : "Skin_tone");
        EXPECT_FLOAT_EQ(m->getShininess(), 0.25f);
        auto t = std::dynamic_pointer_cast<cTransform>(back->getNode(1));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->getCenter(), zopMath::Vector3<float>(0, 5, 0));
        // The orientation comes back as a quaternion, whose z for a turn of 0.5 about the z axis
        // is sin(0.5 / 2) = sin(0.25). The tolerance leaves room for the decimals lost in text.
        EXPECT_NEAR(t->getScaleOrientation().z, std::sin(0.25f), 1e-4f);
        EXPECT_NEAR(t->getScaleFactor().x, 2, 1e-6);
        // False for text, which keeps the disabled flag, and true for binary, where the node was
        // enabled again before writing.
        EXPECT_EQ(back->getNode(2)->isEnabled(), binary);
        EXPECT_EQ(back->getNode(3)->getType(), kIndexedTriangleSetNode);
        EXPECT_EQ(back->getNode(4)->getType(), kNormalsNode);
        auto points = std::dynamic_pointer_cast<cVertexCoordinates>(back->getNode(5));
        ASSERT_TRUE(points);
        EXPECT_EQ(points->getCoordinates()[0], zopMath::Vector3<float>(1, 2, 3.5f));
        auto colourNode = std::dynamic_pointer_cast<cVertexColors>(back->getNode(6));
        ASSERT_TRUE(colourNode);
        EXPECT_EQ(colourNode->getColors()[0], zopMath::Vector3<float>(0.25f, 0.5f, 1));
        auto tex = std::dynamic_pointer_cast<cTexture>(back->getNode(7));
        ASSERT_TRUE(tex);
        EXPECT_TRUE(tex->isNormalMap());
        unsigned char pixel[3];
        tex->getImage()->getPixel(1, 0, pixel);
        EXPECT_EQ(pixel[0], 255);
    }
}

TEST(InventorWriterTest, MeshNodesKeepTheirIndexLists)
{
    auto mesh = sampleMesh();
    cSeparator root;
    root.addNode(std::make_shared<cTriangleMeshNode>(mesh, "Part"));
    for (bool binary : {false, true})
    {
        kwrGeometry::cTriangleMesh back;
        // Reads straight into a mesh, so the geometry has to be found inside the separator and the
        // mesh node.
        readInventorScene(back, "part.iv", streamOf(written(root, binary)), false);
        EXPECT_EQ(back.getVertices().count(), 4u);
        EXPECT_EQ(back.getTriangles().count(), 2u);
        // Texture triangles are a list separate from the position triangles and could get lost on
        // their own.
        EXPECT_EQ(back.getTextureTriangles().count(), 2u) << binary;
        EXPECT_EQ(back.getColors().count(), 4u) << binary;
    }
}

TEST(InventorWriterTest, MeshFilesRoundTrip)
{
    TempFolder folder;
    auto mesh = sampleMesh();
    // The colour map gives the mesh an image for the written file to refer to.
    mesh->setColorMap(std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{1, 1}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8));
    for (bool binary : {false, true})
    {
        std::string const path = folder.path(binary ? "heart.iv" : "text.iv");
        writeInventorMesh(*mesh, zopCore::cString(path), binary, "");
        std::string const bytes = folder.read(binary ? "heart.iv" : "text.iv");
        // The image name follows the mesh file's base name: heart.iv refers to heart.png and
        // text.iv to text.png. For text the surrounding layout is pinned too, for binary just the
        // name.
        EXPECT_NE(bytes.find(binary ? "heart.png" : "\r\n filename \"text.png\"\r\n"), std::string::npos);
        // The image is the caller's to store: without it the texture is left out.
        kwrGeometry::cTriangleMesh back;
        readInventorScene(back, zopCore::cString(path), streamOf(bytes), false);
        EXPECT_EQ(back.getVertices().count(), 4u);
        for (uint32_t v = 0; v < 4; ++v)
        {
            EXPECT_EQ(back.getVertices()[v], mesh->getVertices()[v]);
            EXPECT_EQ(back.getTextureCoordinates()[v], mesh->getTextureCoordinates()[v]);
            EXPECT_EQ(back.getColors()[v], mesh->getColors()[v]);
        }
        ASSERT_EQ(back.getTriangles().count(), 2u);
        // The second triangle, 1 3 2, is not in ascending order, so a reader that sorted or
        // renumbered the corners would fail here.
        EXPECT_EQ(back.getTriangles()[1], mesh->getTriangles()[1]);
    }
    // An empty mesh writes empty nodes, which read back empty.
    for (bool binary : {false, true})
    {
        auto out = std::make_shared<zopIO::cBufferOutputStream>();
        // This overload writes to a given stream and takes the file name separately, so nothing
        // called empty.iv has to exist on disk.
        writeInventorMesh(kwrGeometry::cTriangleMesh(), "empty.iv", out, binary, "");
        auto buffer = out->getBuffer();
        kwrGeometry::cTriangleMesh back;
        readInventorScene(back, "empty.iv",
                          streamOf(std::string(reinterpret_cast<char const*>(buffer->getData()),
                                               static_cast<size_t>(buffer->getSize()))),
                          false);
        EXPECT_EQ(back.getVertexCount(), 0u);
    }
}

TEST(InventorWriterTest, SplinesHaveATextFormOnly)
{
    auto hermite = std::make_shared<zopMath::cHermiteSpline<zopMath::Vector3<float>>>();
    hermite->addControlPoint({0, 0, 0}, {1, 0, 0});
    // Position and tangent differ here, so the checks on point 1 tell the two lists apart.
    hermite->addControlPoint({0, 2, 0}, {0, 0, 0.5f});
    cSeparator root;
    auto spline = std::make_shared<cVertexSpline>(hermite, "Nerve");
    spline->setPointsPerSegment(5);
    root.addNode(spline);
    auto back = roundTrip(root, false);
    ASSERT_TRUE(back);
    auto read = std::dynamic_pointer_cast<cVertexSpline>(back->getNode(0));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getName(), "Nerve");
    EXPECT_EQ(read->getPointsPerSegment(), 5);
    // The cast succeeds if the curve is still a Hermite spline with its own control points, not a
    // line sampled from it.
    auto points =
        std::dynamic_pointer_cast<zopMath::cHermiteSpline<zopMath::Vector3<float>>>(read->getVertexSpline());
    ASSERT_EQ(points->getControlPointCount(), 2u);
    EXPECT_EQ(points->getControlPoint(1), zopMath::Vector3<float>(0, 2, 0));
    EXPECT_EQ(points->getTangent(1), zopMath::Vector3<float>(0, 0, 0.5f));
    // The same tree that has just passed as text is refused as binary, and the message names the
    // spline, not the separator.
    EXPECT_EQ(messageOf([&] { written(root, true); }),
              "HermiteSpline nodes cannot be written to a binary scene file.");
}

TEST(InventorWriterTest, ChildrenOutsideGroupsAreRefused)
{
    cMaterial material;
    // A material with children is an error even in text, whereas the light in the scene test is
    // dropped silently together with its child.
    material.addNode(std::make_shared<cTransform>());
    EXPECT_EQ(messageOf([&] { written(material, false); }),
              "A Material node with child nodes cannot be written to a scene file.");
}
