/*
 * Tests reading and writing of OBJ models through real files in a temporary folder. Each test
 * writes its input files first, reads them as a scene or a mesh, and then checks names, indices,
 * counts or error texts. Written models are checked by their exact text, and in one test also by
 * reading the result back. Indices in the file count from 1 and those in a mesh from 0, so face 1
 * 2 3 is expected as triangle 0, 1, 2.
 */
#include "graphics/cObjMeshIO.h"
#include "graphics/cTriangleMeshNode.h"
#include "imaging/ImageFiles.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

using zopGraphics::cObjMeshIO;

namespace
{

std::vector<uint32_t> triangle(kwrGeometry::cTriangleMesh const& mesh, uint32_t t)
{
    uint32_t a, b, c;
    mesh.getTriangle(t, a, b, c);
    return {a, b, c};
}

std::shared_ptr<zopGraphics::cSeparator> readScene(TempFolder const& folder, char const* name)
{
    return cObjMeshIO::readScene(zopIO::cPath(folder.path(name)), nullptr, nullptr, nullptr);
}

// Two groups sharing vertices, a quad, and a textured material.
constexpr char kScene[] = "# made in a test\n"
                          "mtllib scene.mtl\n"
                          "o Hand\n"
                          "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                          "f 1 2 3\n"
                          "g bones\n"
                          "usemtl skin\n"
                          "f 1 2 3 4\n"
                          "usemtl plain\n"
                          "f 3 4 1\n";

} // namespace

TEST(ObjMesh, SceneGroupsQuadsAndMaterials)
{
    // The model names scene.mtl, which in turn names skin.png, so all three files must be in the
    // folder before the read.
    TempFolder folder;
    folder.write("scene.obj", kScene);
    folder.write("scene.mtl", "newmtl skin\nKd 1 0.5 0\nmap_Kd skin.png\nnewmtl plain\nKd 0.8 0.8 0.8\n");
    zopImaging::cImage const texture({2, 2}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
    zopImaging::writeImage(texture, folder.path("skin.png"), 0);

    auto root = readScene(folder, "scene.obj");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "Hand");
    // One node is expected for each stretch of faces under one material: the face before the first
    // usemtl, the skin quad and the plain triangle. This must stop the test on failure, because
    // the lines below dereference nodes 0 to 2.
    ASSERT_EQ(root->getNodes().count(), 3u);
    auto node = [&](size_t i)
    { return std::dynamic_pointer_cast<zopGraphics::cTriangleMeshNode>(root->getNode(i)); };
    EXPECT_EQ(node(0)->getName(), "");
    // The name joins object and material; the group name bones does not appear in it.
    EXPECT_EQ(node(1)->getName(), "Hand: skin");
    EXPECT_EQ(node(2)->getName(), "Hand: plain");
    auto const& quad = *node(1)->getTriangleMesh();
    ASSERT_EQ(quad.getTriangleCount(), 2u);
    // The quad 1 2 3 4 is cut along the diagonal between its first and third corners, giving 0, 1,
    // 2 and then 2, 3, 0.
    EXPECT_EQ(triangle(quad, 0), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(triangle(quad, 1), (std::vector<uint32_t>{2, 3, 0}));
    EXPECT_EQ(quad.getVertexCount(), 4u);
    // Face 3 4 1 uses three of the file's four positions, and the node keeps just those.
    EXPECT_EQ(node(2)->getTriangleMesh()->getVertexCount(), 3u);
    EXPECT_TRUE(quad.getColorMap());
    EXPECT_FLOAT_EQ(node(1)->getMaterial().getDiffuseColor().green, 0.5f);
}

TEST(ObjMesh, MeshReadAndWriteRoundTrip)
{
    TempFolder folder;
    folder.write("m.obj", "o Part\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n");
    kwrGeometry::cTriangleMesh mesh;
    auto first = cObjMeshIO::readMesh(mesh, zopIO::cPath(folder.path("m.obj")), nullptr, nullptr, nullptr);
    EXPECT_FALSE(first);
    EXPECT_EQ(mesh.getName(), "Part");
    ASSERT_EQ(mesh.getTriangleCount(), 1u);

    cObjMeshIO::writeMesh(mesh, zopCore::cString(folder.path("out.obj")), "");
    std::string const written = folder.read("out.obj");
    // The three corners share normal 1 in the input and must still share it when written. Written
    // lines end in CR LF, although the input used bare line feeds.
    EXPECT_NE(written.find("f 1//1 2//1 3//1\r\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("mtllib"), std::string::npos);
    kwrGeometry::cTriangleMesh back;
    cObjMeshIO::readMesh(back, zopIO::cPath(folder.path("out.obj")), nullptr, nullptr, nullptr);
    EXPECT_EQ(back.getVertexCount(), 3u);
    EXPECT_EQ(back.getTriangleCount(), 1u);
}

TEST(ObjMesh, TexturedMeshWritesItsLibraryOnlyWithAnImage)
{
    TempFolder folder;
    folder.write("t.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n");
    kwrGeometry::cTriangleMesh mesh;
    cObjMeshIO::readMesh(mesh, zopIO::cPath(folder.path("t.obj")), nullptr, nullptr, nullptr);
    cObjMeshIO::writeMesh(mesh, zopCore::cString(folder.path("plain.obj")), "");
    EXPECT_EQ(folder.read("plain.obj").find("mtllib"), std::string::npos);

    mesh.setColorMap(std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{1, 1}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8));
    cObjMeshIO::writeMesh(mesh, zopCore::cString(folder.path("tex.obj")), "png");
    // Library and image take their base name from the model's path, and the image its extension
    // from the last argument: tex.obj gives tex.mtl and tex.png.
    EXPECT_NE(folder.read("tex.obj").find("mtllib tex.mtl\r\n"), std::string::npos);
    EXPECT_EQ(folder.read("tex.mtl"), "newmtl XXX\r\nmap_Kd tex.png\r\n");
}

TEST(ObjMesh, BadFilesFailCleanly)
{
    TempFolder folder;
    folder.write("inner/escape.obj", "mtllib ../secret.mtl\nv 0 0 0\n");
    folder.write("inner/index.obj", "v 0 0 0\nv 1 0 0\nf 1 2 7\n");
    folder.write("inner/number.obj", "v 0 zero 0\n");
    folder.write("inner/nofaces.obj", "v 0 0 0\n");
    EXPECT_EQ(messageOf([&] { readScene(folder, "inner/escape.obj"); }),
              "The file name '../secret.mtl' leaves the model's folder.");
    EXPECT_EQ(messageOf([&] { readScene(folder, "inner/index.obj"); }), "Index outside of array bounds");
    kwrGeometry::cTriangleMesh mesh;
    EXPECT_EQ(messageOf(
                  [&] {
                      cObjMeshIO::readMesh(mesh, zopIO::cPath(folder.path("inner/index.obj")), nullptr,
                                           nullptr, nullptr);
                  }),
              "Index outside of array bounds");
    EXPECT_THROW(readScene(folder, "inner/number.obj"), zopCore::cExceptionBase);
    // Vertices without faces are no error: the read returns an empty pointer instead of throwing.
    EXPECT_FALSE(readScene(folder, "inner/nofaces.obj"));
}
