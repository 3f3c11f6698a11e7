/*
 * Feeds small Inventor files, built in memory or in a temporary folder, to the reader and checks
 * the mesh, the node tree or the exact error text. Text bodies get a header line from one helper,
 * while a small builder writes binary files word by word in either byte order. Both kinds then go
 * through a stream into one of two modes: mesh mode moves triangle geometry into a mesh and
 * returns the other supported nodes, scene mode keeps geometry as nodes under a separator. Error
 * tests use a fresh mesh per call, so nothing carries over between their cases.
 */
#include "geometry/curves/cHermiteSpline.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/ShapeNodes.h"
#include "graphics/SplineNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cIndexedTriangleSet.h"
#include "graphics/cIvMeshIO.h"
#include "graphics/cTexture.h"
#include "graphics/cVertexWeights.h"
#include "imaging/ImageFiles.h"
#include "io/cBufferInputStream.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace zopGraphics;

namespace
{

// The bytes are passed with an explicit length, so binary content with zero bytes in it arrives
// whole.
std::shared_ptr<zopIO::cInputStream> streamOf(std::string const& bytes)
{
    return std::make_shared<zopIO::cBufferInputStream>(std::make_shared<zopIO::ByteBuffer const>(
        reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<int>(bytes.size())));
}

std::string text(std::string const& body)
{
    return "#Inventor V3.0 ascii\r\n" + body;
}

// The name given here matters to the results: it appears in attribute errors as "in model.iv", and
// without its extension it becomes the mesh's name.
sMeshReadResult readMesh(kwrGeometry::cTriangleMesh& mesh, std::string const& bytes, bool append = false)
{
    return readInventorScene(mesh, "model.iv", streamOf(bytes), append);
}

std::shared_ptr<cSeparator> readScene(std::string const& bytes)
{
    return readInventorSeparator("scene.iv", streamOf(bytes));
}

// Returns the text of the exception, or "(no exception)" when the read succeeds, so a case that
// should pass can be checked through the same call.
std::string meshError(std::string const& bytes, bool append = false)
{
    kwrGeometry::cTriangleMesh mesh;
    return messageOf([&] { readMesh(mesh, bytes, append); });
}

// The indices count from this snippet's own three points, so using it twice in one file shows
// whether later indices are shifted.
char const* const kTriangle = "Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] }\r\n"
                              "IndexedTriangleSet { coordIndex [ 0, 1, 2 ] }\r\n";

// Binary files built word by word, in either byte order.
class cBinaryFile
{
public:
    // The header has to agree with the byte order of the words after it: the V2.1 header goes with
    // big-endian words, the V3.0 header with little-endian ones.
    explicit cBinaryFile(bool bigEndian) : mBigEndian(bigEndian)
    {
        mBytes = bigEndian ? "#Inventor V2.1 binary\n" : "#Inventor V3.0 binary\n";
    }

    cBinaryFile& word(uint32_t value)
    {
        // For the value 1 the shifts 24, 16, 8, 0 give the bytes 0 0 0 1 in big-endian order, and
        // 0, 8, 16, 24 give 1 0 0 0 in little-endian order.
        for (int k = 0; k < 4; ++k)
            mBytes += static_cast<char>(value >> (mBigEndian ? 24 - 8 * k : 8 * k));
        return *this;
    }
    cBinaryFile& number(float value)
    {
        uint32_t bits;
        // Copies the bit pattern instead of converting the value: 0.25 becomes the word
        // 0x3E800000, which then follows the file's byte order like any other word.
        std::memcpy(&bits, &value, 4);
        return word(bits);
    }
    // The length word holds the unpadded size, and zeros then fill up to a multiple of four.
    // "point" has 5 characters and gets 3 zeros; "Material" has 8, and the outer remainder turns 4
    // into 0 so that none are added.
    cBinaryFile& string(std::string const& text)
    {
        word(static_cast<uint32_t>(text.size()));
        mBytes += text;
        mBytes.append((4 - text.size() % 4) % 4, '\0');
        return *this;
    }
    // A Coordinate3 node with one triangle's corners, then its index set.
    cBinaryFile& triangle()
    {
        // The second word after a node's name is its number of fields. A field is its name, a
        // value count, the values and a closing zero word. The count here is 3 because it counts
        // points, although nine floats follow.
        string("Coordinate3").word(0).word(1).string("point").word(3);
        for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f})
            number(v);
        word(0);
        return string("IndexedTriangleSet")
            .word(0)
            .word(1)
            .string("coordIndex")
            .word(3)
            .word(0)
            .word(1)
            .word(2)
            .word(0);
    }
    std::string const& bytes() const { return mBytes; }

private:
    bool mBigEndian;
    std::string mBytes;
};

} // namespace

TEST(InventorReaderTest, TextFileFillsTheMeshAndKeepsAppearanceNodes)
{
    kwrGeometry::cTriangleMesh mesh;
    auto result =
        readMesh(mesh, text("# made by hand\r\n"
                            "Separator {\r\n"
                            "  DEF Skin Material { diffuseColor [ 0.5 0.25 1 ] ~ transparency 0.5 }\r\n"
                            "  Transform { translation 1 2 3 scaleFactor 2 2 2 center 0 1 0 }\r\n"
                            "  Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0, 1 1 0, ] }\r\n"
                            "  Normal { vector [ 0 0 1 ] }\r\n"
                            "  IndexedTriangleSet {\r\n"
                            "    coordIndex [ 0, 1, 2, 1, 3, 2 ]\r\n"
                            "    normalIndex [ 0, 0, 0, 0, 0, 0, ]\r\n"
                            "  }\r\n"
                            "  Separator { USE Skin }\r\n"
                            "}\r\n"));
    EXPECT_FALSE(result.mBinary);
    // The mesh takes its name from the file name without the extension.
    EXPECT_EQ(mesh.getName(), "model");
    EXPECT_EQ(mesh.getVertexCount(), 4u);
    // Six indices make two triangles, and the six normal indices likewise make two normal
    // triangles, though all of them point at the single normal.
    EXPECT_EQ(mesh.getTriangleCount(), 2u);
    EXPECT_EQ(mesh.getNormalTriangles().count(), 2u);
    EXPECT_EQ(mesh.getTriangles()[1], kwrGeometry::cTriangleSimplex(1, 3, 2));

    auto root = std::dynamic_pointer_cast<cSeparator>(result.mRoot);
    ASSERT_TRUE(root);
    // Coordinates, normals and the index set went into the mesh, so only the material, the
    // transform and the inner separator remain as children.
    ASSERT_EQ(root->getNodes().count(), 3u);
    auto material = std::dynamic_pointer_cast<cMaterial>(root->getNode(0));
    ASSERT_TRUE(material);
    EXPECT_EQ(material->getName(), "Skin");
    EXPECT_EQ(material->getDiffuseColor(), zopMath::Color3<float>(0.5f, 0.25f, 1.0f));
    EXPECT_FLOAT_EQ(material->getTransparency(), 0.5f);
    auto transform = std::dynamic_pointer_cast<cTransform>(root->getNode(1));
    ASSERT_TRUE(transform);
    EXPECT_EQ(transform->getTranslation(), zopMath::Vector3<float>(1, 2, 3));
    EXPECT_EQ(transform->getCenter(), zopMath::Vector3<float>(0, 1, 0));
    // USE gives the same node object, not a copy.
    EXPECT_EQ(root->getNode(2)->getNode(0), material);
}

TEST(InventorReaderTest, TopLevelNodesMakeTheRoot)
{
    kwrGeometry::cTriangleMesh mesh;
    // These reads can share one mesh because none of the bodies holds geometry. No node gives a
    // null root, a single node is itself the root, and two nodes are wrapped in an unnamed
    // separator.
    EXPECT_FALSE(readMesh(mesh, text("")).mRoot);
    EXPECT_TRUE(std::dynamic_pointer_cast<cMaterial>(readMesh(mesh, text("Material { }")).mRoot));
    auto both =
        std::dynamic_pointer_cast<cSeparator>(readMesh(mesh, text("Material { } Transform { }")).mRoot);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->getName(), "");
    EXPECT_EQ(both->getNodes().count(), 2u);
    // Scene mode names an unnamed root after the path and wants a separator.
    EXPECT_EQ(readScene(text("Separator { } Material { }"))->getName(), "scene.iv");
    // The only top-level node is a material, and scene mode returns null for it instead of
    // wrapping it in a separator.
    EXPECT_FALSE(readScene(text("Material { }")));
}

TEST(InventorReaderTest, DefinedNamesFollowTheirRules)
{
    kwrGeometry::cTriangleMesh mesh;
    auto root =
        readMesh(mesh, text("Separator { DEF 12 Material { shininess 1 } DEF 12 Material { shininess 2 }\r\n"
                            "USE 12 DEF Gone Info { a { b } c } USE Gone }"))
            .mRoot;
    // The three children are the two materials and the result of USE 12. The unknown Info node is
    // skipped together with its nested braces, and USE Gone adds no child but is no error either,
    // since the name was defined.
    ASSERT_EQ(root->getNodes().count(), 3u);
    // The first DEF of a name wins; an unknown node maps to nothing.
    EXPECT_EQ(root->getNode(2), root->getNode(0));

    struct sCase
    {
        char const* mBody;
        char const* mMessage;
    };
    sCase const cases[] = {
        {"DEF Skin Material { }\r\nUSE skin", "Undefined named node 'skin' referenced at line 3."},
        {"DEF mySkin Material { }\r\nUSE mySkin", "Undefined named node 'mySkin' referenced at line 3."},
        {"DEF Group Separator { }\r\nUSE Group", "Undefined named node 'Group' referenced at line 3."},
        {"DEF Points Coordinate3 { point [ 0 0 0 ] }\r\nUSE Points",
         "Undefined named node 'Points' referenced at line 3."},
        {"Material { enabled maybe }", "Parsing encountered 'maybe }', expected 'false'at line # 2."},
        {"Material {\r\n}\r\n# a comment where a node would start",
         "Parsing encountered '', expected '{'at line # 4."},
    };
    for (auto const& c : cases)
        EXPECT_EQ(meshError(text(c.mBody)), c.mMessage) << c.mBody;
}

// A node used the most times a file may use it: the scene reads, and is taken
// apart again, in time linear in the uses (it was quadratic); one use more is
// refused with the name and the line.
TEST(InventorReaderTest, ANodeUsedManyTimesReadsAndOneUseTooManyIsRefused)
{
    auto const uses = [](int count)
    {
        std::string body = "Separator { DEF Skin Material { shininess 1 }\r\n";
        for (int i = 0; i < count; ++i)
            body += "USE Skin\r\n";
        return body + "}";
    };
    {
        kwrGeometry::cTriangleMesh mesh;
        auto root = readMesh(mesh, text(uses(100000))).mRoot;
        ASSERT_TRUE(root);
        // One child for the DEF itself and one for each of the 100000 uses; all uses refer to one
        // shared node.
        EXPECT_EQ(root->getNodes().count(), 100001u);
        EXPECT_EQ(root->getNode(100000), root->getNode(0));
    }
    EXPECT_EQ(meshError(text(uses(100001))),
              "Named node 'Skin' is used more than 100000 times (line 100003).");
}

TEST(InventorReaderTest, EnabledFlagAndEmptyBodies)
{
    auto root = readScene(text("Separator { Separator { enabled false } Material { enabled false }\r\n"
                               "Transform { enabled true translation 1 0 0 } }"));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->getNodes().count(), 3u);
    // A separator with nothing but "enabled false" is an empty disabled separator.
    EXPECT_FALSE(root->getNode(0)->isEnabled());
    EXPECT_EQ(root->getNode(0)->getNodes().count(), 0u);
    // The flag is read on materials and transforms as well as on separators, and a disabled node
    // stays in the tree.
    EXPECT_FALSE(root->getNode(1)->isEnabled());
    EXPECT_TRUE(root->getNode(2)->isEnabled());
}

TEST(InventorReaderTest, SceneModeMakesGeometryNodes)
{
    // The strip set comes before the coordinates it refers to. Scene mode keeps children in file
    // order and accepts this, since the indices are stored in the node and not resolved against a
    // mesh.
    auto root =
        readScene(text("Separator { Normal { vector [ 0 0 1, 0 1 0 ] }\r\n"
                       "TextureCoordinate2 { point [ 0 0, 1 1 ] }\r\n"
                       "IndexedTriangleStripSet { coordIndex [ 0, 1, 2, -1, 2, 1, 3, -1 ] }\r\n"
                       "Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0, 1 1 1 ] } Color { vector [ 1 0 0 ] } }"));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->getNodes().count(), 5u);
    EXPECT_EQ(std::dynamic_pointer_cast<cVertexCoordinates>(root->getNode(3))->getCoordinates().count(), 4u);
    EXPECT_EQ(std::dynamic_pointer_cast<cVertexColors>(root->getNode(4))->getColors()[0],
              zopMath::Vector3<float>(1, 0, 0));
    EXPECT_EQ(std::dynamic_pointer_cast<cNormals>(root->getNode(0))->getNormals().count(), 2u);
    EXPECT_EQ(
        std::dynamic_pointer_cast<cTextureCoordinates>(root->getNode(1))->getTextureCoordinates().count(),
        2u);
    auto set = std::dynamic_pointer_cast<cIndexedTriangleSet>(root->getNode(2));
    ASSERT_TRUE(set);
    // Each -1 ends a strip, and a strip of three indices gives one triangle, so the list becomes
    // (0, 1, 2) and (2, 1, 3).
    ASSERT_EQ(set->getTriangleCount(), 2u);
    EXPECT_EQ(set->getCoordIndex()[1], kwrGeometry::cTriangleSimplex(2, 1, 3));
}

TEST(InventorReaderTest, WeightsAndSplinesAreKeptInMeshMode)
{
    kwrGeometry::cTriangleMesh mesh;
    // Weight values are pairs of vertex index and weight. Index 3 occurs twice, so three pairs
    // leave two entries. The trailing comma and the stray word after the list are both accepted.
    auto root = readMesh(mesh, text("Separator { Weight { value [ 3 0.5, 7 1, 3 0.25, ] other }\r\n"
                                    "HermiteSpline { pointsPerSegment 6\r\n"
                                    "  point [ 0 0 0, 1 0 0, 2 0 0, 0 1 0 ] } }"))
                    .mRoot;
    ASSERT_TRUE(root);
    ASSERT_EQ(root->getNodes().count(), 2u);
    auto weights = std::dynamic_pointer_cast<cVertexWeights>(root->getNode(0));
    ASSERT_TRUE(weights);
    EXPECT_EQ(weights->getWeights().size(), 2u);
    // The first weight of an index wins.
    EXPECT_FLOAT_EQ(weights->getWeights()[3], 0.5f);
    auto spline = std::dynamic_pointer_cast<cVertexSpline>(root->getNode(1));
    ASSERT_TRUE(spline);
    EXPECT_EQ(spline->getPointsPerSegment(), 6);
    auto hermite = std::dynamic_pointer_cast<zopMath::cHermiteSpline<zopMath::Vector3<float>>>(
        spline->getVertexSpline());
    ASSERT_TRUE(hermite);
    // Four vectors make two control points, as each one takes a position and a tangent. The last
    // vector, (0, 1, 0), is the tangent of the second control point.
    ASSERT_EQ(hermite->getControlPointCount(), 2u);
    EXPECT_EQ(hermite->getTangent(1), zopMath::Vector3<float>(0, 1, 0));
    EXPECT_EQ(meshError(text("HermiteSpline { knots 3 }")),
              "HermiteSpline attribute 'knots' at line # 2 in model.iv.");
}

TEST(InventorReaderTest, AppendOffsetsLaterGeometry)
{
    std::string const twice =
        text(std::string("Separator { ") + kTriangle + "}\r\nSeparator { " + kTriangle + "}");
    // Without append a file may fill the coordinates only once, even when the second node sits in
    // a separator of its own.
    EXPECT_EQ(meshError(twice), "Extraneous Coordinate3 node encountered while reading mesh.");
    kwrGeometry::cTriangleMesh mesh;
    readMesh(mesh, twice, true);
    EXPECT_EQ(mesh.getVertexCount(), 6u);
    ASSERT_EQ(mesh.getTriangleCount(), 2u);
    // The second snippet's indices 0, 1, 2 are raised by the three vertices already in the mesh,
    // which gives 3, 4, 5.
    EXPECT_EQ(mesh.getTriangles()[1], kwrGeometry::cTriangleSimplex(3, 4, 5));
    // Append does not lift the limit for texture coordinates: a second node of that type is still
    // refused.
    EXPECT_EQ(
        meshError(text("TextureCoordinate2 { point [ 0 0 ] } TextureCoordinate2 { point [ 0 0 ] }"), true),
        "Extraneous TextureCoordinate2 node encountered while reading mesh.");
}

TEST(InventorReaderTest, MalformedTextFailsWithItsLine)
{
    struct sCase
    {
        char const* mBody;
        char const* mMessage;
    };
    // The quoted text in a parse error runs from the offending token to the end of its line. The
    // first case lacks the comma between two points, so the reader expects the list to end after
    // the first. In the index case there is one point, so indices 1 and 2 have nothing to refer
    // to.
    sCase const cases[] = {
        {"Coordinate3 {\r\n point [ 0 0 0 1 1 1 ] }",
         "Parsing encountered '1 1 1 ] }', expected ']'at line # 3."},
        {"Coordinate3 { point [ ] }",
         "Parsing encountered token '] }', expected 'Floating point'at line # 2."},
        {"Coordinate3 { vector [ 0 0 0 ] }", "Unexpected attribute 'vector' encountered."},
        {"IndexedTriangleSet { colorIndex [ 0, 1, 2 ] }", "Unexpected attribute 'colorIndex' encountered."},
        {"Material {\r\n glow 1 }", "Unrecognized Material attribute 'glow' at line # 3 in model.iv."},
        {"Transform { spin 1 }", "Unrecognized Transform attribute 'spin' at line # 2 in model.iv."},
        {"Texture2 { wrapS repeat }", "Unrecognized Texture attribute 'wrapS' at line # 2 in model.iv."},
        {"Coordinate3 { point [ 0 0 0 ] } IndexedTriangleSet { coordIndex [ 0, 1, 2 ] }",
         "Index outside of array bounds"},
        {"Texture2 { image 1 1 5 0 }", "Number of channels must be between 1 and 4"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(meshError(text(c.mBody)), c.mMessage) << c.mBody;
    // A header is refused both for another format's signature and for lacking the word that tells
    // text from binary.
    EXPECT_EQ(meshError("#VRML V2.0 utf8\n"), "Inventor file header not recognized");
    EXPECT_EQ(meshError("#Inventor V3.0\n"), "Inventor file header not recognized");
}

TEST(InventorReaderTest, TextureFilesResolveInsideTheFolder)
{
    TempFolder folder;
    zopImaging::cImage const image({2, 1}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
    // These images must exist on disk, because the cases below check that a map was really loaded.
    for (char const* name : {"heart_diffuse.png", "heart.png", "heart_n.png"})
        zopImaging::writeImage(image, zopCore::cString(folder.path(name)), 0);
    struct sCase
    {
        char const* mTexture;
        bool mColour;
    };
    // With heart.iv as the model, the star form can match heart_diffuse.png, and a bare extension,
    // with or without its dot, heart.png. The usage attribute sends an image to the normal map and
    // leaves the colour map null.
    for (auto const& c : {sCase{"filename \"*_diffuse.png\"", true}, sCase{"filename png", true},
                          sCase{"filename .png", true}, sCase{"filename heart_n.png usage normal", false}})
    {
        folder.write("heart.iv", text(std::string("Texture2 { ") + c.mTexture + " }"));
        kwrGeometry::cTriangleMesh mesh;
        readInventorScene(mesh, zopCore::cString(folder.path("heart.iv")), false);
        EXPECT_EQ(mesh.getColorMap() != nullptr, c.mColour) << c.mTexture;
        EXPECT_EQ(mesh.getNormalMap() != nullptr, !c.mColour) << c.mTexture;
    }
    // Both paths lead to the heart.png written above, so these reads are refused for where the
    // file lies and not because it is missing.
    folder.write("inner/heart.iv", text("Texture2 { filename \"../heart.png\" }"));
    folder.write("inner/abs.iv", text("Texture2 { filename \"" + folder.path("heart.png") + "\" }"));
    for (char const* name : {"inner/heart.iv", "inner/abs.iv"})
    {
        kwrGeometry::cTriangleMesh mesh;
        std::string const message =
            messageOf([&] { readInventorScene(mesh, zopCore::cString(folder.path(name)), false); });
        EXPECT_NE(message.find("leaves the model's folder"), std::string::npos) << message;
    }
}

TEST(InventorReaderTest, EmbeddedImagesAreKept)
{
    // The numbers are width, height and channel count, then one number per pixel with the first
    // channel in the highest byte used. 0xFF0080 is red 255, green 0, blue 128; the decimal
    // 16711680 equals 0xFF0000, so both notations are covered.
    auto root = readScene(text("Separator { Texture2 { image 2 1 3 0xFF0080 16711680 } }"));
    ASSERT_TRUE(root);
    auto texture = std::dynamic_pointer_cast<cTexture>(root->getNode(0));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getFilename(), "embedded");
    unsigned char pixel[3];
    texture->getImage()->getPixel(0, 0, pixel);
    EXPECT_EQ(pixel[0], 0xFF);
    EXPECT_EQ(pixel[2], 0x80);
    texture->getImage()->getPixel(1, 0, pixel);
    EXPECT_EQ(pixel[0], 0xFF);
    EXPECT_EQ(pixel[1], 0);
    // An image too large for the rest of the file is refused before it is made;
    // one without pixels reads no rows and leaves the texture out.
    EXPECT_EQ(meshError(text("Texture2 { image 100000 100000 4 0 }")), "File terminated prematurely.");
    EXPECT_EQ(meshError(text("Texture2 { image 0 -1 3 }")), "(no exception)");
}

TEST(InventorReaderTest, BinaryFilesInEitherByteOrder)
{
    for (bool bigEndian : {false, true})
    {
        cBinaryFile file(bigEndian);
        // A group's name is followed by two words and then its number of children. The four are
        // the material, the skipped group, the coordinates and the index set; the count has to
        // match what is written below.
        file.string("Separator").word(2).word(0).word(4);
        // In binary form DEF and the name are strings of their own in front of the node's type.
        file.string("DEF").string("Skin").string("Material").word(0).word(1).string("shininess").word(1);
        file.number(0.25f).word(0);
        // An unknown group with a child of its own: skipped whole.
        file.string("Switch").word(2).word(0).word(1).string("Material").word(0).word(0);
        file.triangle();
        kwrGeometry::cTriangleMesh mesh;
        auto result = readMesh(mesh, file.bytes());
        EXPECT_TRUE(result.mBinary);
        EXPECT_EQ(mesh.getTriangleCount(), 1u);
        auto root = result.mRoot;
        ASSERT_TRUE(root);
        // Only the material is left: the unknown group went together with its child, and the last
        // two nodes filled the mesh. Had the group's child been left unread, the reader would have
        // lost its place before the triangle.
        ASSERT_EQ(root->getNodes().count(), 1u);
        auto material = std::dynamic_pointer_cast<cMaterial>(root->getNode(0));
        ASSERT_TRUE(material);
        EXPECT_EQ(material->getName(), "Skin");
        EXPECT_FLOAT_EQ(material->getShininess(), 0.25f);
    }
}

TEST(InventorReaderTest, DamagedBinaryFilesFailCleanly)
{
    cBinaryFile spline(false);
    // These two node types are refused by name, even with no fields to read.
    spline.string("HermiteSpline").word(0).word(0);
    cBinaryFile weight(false);
    weight.string("Weight").word(0).word(0);
    cBinaryFile huge(false);
    // The count promises 2^30 points while one float follows. At 12 bytes a point the size is 3 *
    // 2^32, which would wrap to zero in 32 bits, so the check against the rest of the file must
    // not be done in that width.
    huge.string("Coordinate3").word(0).word(1).string("point").word(0x40000000).number(1);
    cBinaryFile longName(false);
    // The largest positive signed 32-bit length; rounding it up to a multiple of four would
    // overflow that type.
    longName.word(0x7FFFFFFF);
    cBinaryFile deep(false);
    // Each separator announces one child, and the innermost child is absent. The expected message
    // is about nesting, so the depth limit has to stop the read before the end of the data is
    // reached.
    for (int i = 0; i < 300; ++i)
        deep.string("Separator").word(2).word(0).word(1);
    cBinaryFile whole(false);
    whole.triangle();
    // Ten bytes take away the closing zero word, the last index and half of the index before it,
    // so the data ends in the middle of a word.
    std::string const cut = whole.bytes().substr(0, whole.bytes().size() - 10);

    EXPECT_EQ(meshError(spline.bytes()), "HermiteSpline nodes cannot be read from binary files.");
    EXPECT_EQ(meshError(weight.bytes()), "Weight nodes cannot be read from binary files.");
    EXPECT_EQ(meshError(huge.bytes()), "File terminated prematurely.");
    EXPECT_EQ(meshError(longName.bytes()), "File terminated prematurely.");
    EXPECT_EQ(meshError(deep.bytes()), "Scene nodes are nested too deeply.");
    EXPECT_EQ(meshError(cut), "File terminated prematurely.");
}
