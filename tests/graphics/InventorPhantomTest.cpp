// The generator's own Inventor writer against the project's reader: the body
// models of the generated phantom (text), a mesh in the generator's binary
// form, and the stored partition of the body's models.

#include "geometry/cPartitionedMeshSet.h"
#include "graphics/cIvMeshIO.h"
#include "io/cBufferInputStream.h"
#include "io/cFileInputStream.h"

#include "json11.hpp"
#include "tools/phantom/formats/MeshFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

// An unset variable gives an empty string, because building a std::string from the null that
// getenv returns is undefined. The test asserts on that empty result, so a run without the
// variable fails instead of being skipped.
std::string phantomDir()
{
    char const* dir = std::getenv("QRX_PHANTOM_DIR");
    return dir ? dir : "";
}

// The parse error is dropped: a missing or malformed file yields a null Json, whose lookups give
// empty strings, empty arrays and zeros. The check that the object list is not empty is what
// catches an unreadable truth file.
json11::Json readJson(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    return json11::Json::parse(text.str(), error);
}

} // namespace

TEST(InventorPhantomTest, BodyModelsMatchTheTruthAndTheirStoredPartition)
{
    ASSERT_FALSE(phantomDir().empty()) << "QRX_PHANTOM_DIR is not set";
    std::string const dataset = phantomDir() + "/datasets/phantom-body/";
    json11::Json const truth = readJson(phantomDir() + "/truth/phantom-body.json");
    json11::Json const models = readJson(dataset + "models/models.json");
    int const skin = models["skinModelId"].int_value();
    json11::Json const objects = truth["objects"];
    ASSERT_FALSE(objects.array_items().empty());

    zopCore::cArray<kwrGeometry::MeshPtr> meshes;
    for (auto const& object : objects.array_items())
    {
        // An object without this key reads as an empty string, so objects that have no mesh of
        // their own are passed over.
        std::string const file = object["meshFile"].string_value();
        if (file.empty())
            continue;
        auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
        auto result = zopGraphics::readInventorScene(*mesh, zopCore::cString(dataset + file), false);
        EXPECT_FALSE(result.mBinary);
        EXPECT_EQ(mesh->getVertexCount(), static_cast<uint32_t>(object["vertexCount"].int_value())) << file;
        EXPECT_EQ(mesh->getTriangleCount(), static_cast<uint32_t>(object["triangleCount"].int_value()))
            << file;
        // The skin is read and counted like the others but stays out of the set; the partition is
        // read against the remaining meshes only.
        if (object["objectId"].int_value() != skin)
            meshes.append(mesh);
    }
    // The objects are listed in ascending id, the order the stored set was made in.
    kwrGeometry::cPartitionedMeshSet set(meshes);
    set.initialize(100);
    zopIO::cFileInputStream stream(
        zopCore::cString(dataset + "models/" + models["modelIndexFilename"].string_value()));
    EXPECT_TRUE(set.read(stream));
}

TEST(InventorPhantomTest, GeneratorBinaryFormReadsBack)
{
    phantom::sMesh mesh;
    // The coordinates, such as 1.5 and 2.25, are exact in binary floating point, so the values
    // read back can be compared for equality in text form too.
    mesh.vertices = {{0, 0, 0}, {1.5, 0, 0}, {0, 2.25, 0}, {0, 0, -3}};
    mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}};
    mesh.triangles = {{0, 1, 2}, {0, 2, 3}};
    for (bool binary : {true, false})
    {
        std::string const bytes = phantom::inventorFile(mesh, {200, 100, 50}, binary);
        auto stream = std::make_shared<zopIO::cBufferInputStream>(std::make_shared<zopIO::ByteBuffer const>(
            reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<int>(bytes.size())));
        kwrGeometry::cTriangleMesh back;
        auto result = zopGraphics::readInventorScene(back, "m0001.iv", stream, false);
        // Both passes give the reader the same name, so the form can only have been recognised
        // from the bytes.
        EXPECT_EQ(result.mBinary, binary);
        ASSERT_EQ(back.getVertexCount(), 4u);
        EXPECT_EQ(back.getVertices()[2], zopMath::Vector3<float>(0, 2.25f, 0));
        EXPECT_EQ(back.getNormals().count(), 4u);
        // The writer was given a single colour; the mesh that comes back holds one for each of the
        // four vertices.
        EXPECT_EQ(back.getColors().count(), 4u);
        ASSERT_EQ(back.getTriangleCount(), 2u);
        EXPECT_EQ(back.getTriangles()[1], kwrGeometry::cTriangleSimplex(0, 2, 3));
    }
}
