/*
 * Tests the PLY reader on files built in memory, each a text header followed by binary vertex and
 * face data. A small builder yields a valid file with one triangle by default, and the tests
 * change its fields or its finished bytes to vary or damage one part. The bytes pass through a
 * memory stream into a mesh, and then the mesh or the error message is checked. Reading adds to
 * what the mesh already holds.
 */
#include "graphics/cPlyMeshIO.h"
#include "io/cBufferInputStream.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using zopGraphics::cPlyMeshIO;

namespace
{

// Header and body are set separately: properties added to mVertexProperties need matching bytes
// per vertex from mColours and mExtraBytes, or the two disagree. By default the body is 36 bytes
// of positions, one count byte and 12 bytes of indices.
struct sPly
{
    std::string mVertexProperties = "property float x\nproperty float y\nproperty float z\n";
    std::string mFormat = "binary_little_endian 1.0";
    std::string mFaceList = "property list uchar int vertex_indices\n";
    int mExtraBytes = 0;
    bool mColours = false;
    // Changes the count byte alone; three indices follow it whatever its value.
    uint8_t mFaceCount = 3;

    std::string build() const
    {
        // The comment line ends in CR LF and the others in a bare line feed, so the reader has to
        // accept both.
        std::string file = "ply\nformat " + mFormat + "\ncomment made in a test\r\nelement vertex 3\n" +
                           mVertexProperties + "element face 1\n" + mFaceList + "end_header\n";
        float const positions[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        for (int v = 0; v < 3; ++v)
        {
            // Three floats of 4 bytes each in the host's byte order, which matches the header's
            // format only on a little-endian machine.
            file.append(reinterpret_cast<char const*>(positions[v]), 12);
            if (mColours)
                file += std::string{char(255), char(0), char(51)};
            file.append(static_cast<size_t>(mExtraBytes), char(7));
        }
        file += char(mFaceCount);
        int32_t const indices[3] = {0, 1, 2};
        file.append(reinterpret_cast<char const*>(indices), 12);
        return file;
    }
};

void read(kwrGeometry::cTriangleMesh& mesh, std::string const& file)
{
    auto buffer = std::make_shared<zopIO::ByteBuffer>(reinterpret_cast<unsigned char const*>(file.data()),
                                                      static_cast<int>(file.size()));
    zopIO::cBufferInputStream stream(buffer);
    cPlyMeshIO::readMesh(mesh, stream);
}

} // namespace

TEST(PlyMesh, ReadsPositionsColoursAndSkipsOtherProperties)
{
    struct sCase
    {
        std::string mExtraProperties;
        bool mColours;
        int mExtraBytes;
    };
    std::string const rgb = "property uchar red\nproperty uchar green\nproperty uchar blue\n";
    // Red, green and blue count as colours when they are uchar. As floats they are skipped like
    // the normals, 12 bytes per vertex, and alpha is skipped as one byte.
    for (sCase const& c :
         {sCase{"property float nx\nproperty float ny\nproperty float nz\n", false, 12}, sCase{rgb, true, 0},
          sCase{rgb + "property uchar alpha\n", true, 1},
          sCase{"property float red\nproperty float green\nproperty float blue\n", false, 12}})
    {
        sPly ply;
        ply.mVertexProperties += c.mExtraProperties;
        ply.mColours = c.mColours;
        ply.mExtraBytes = c.mExtraBytes;
        kwrGeometry::cTriangleMesh mesh;
        read(mesh, ply.build());
        ASSERT_EQ(mesh.getVertexCount(), 3u) << c.mExtraProperties;
        // A wrong number of skipped bytes would leave vertex 0 intact and shift the ones after it,
        // so vertices 1 and 2 are compared.
        EXPECT_EQ(mesh.getVertex(1), (kwrGeometry::cTriangleMesh::Vector3{1, 0, 0}));
        EXPECT_EQ(mesh.getVertex(2), (kwrGeometry::cTriangleMesh::Vector3{0, 1, 0}));
        EXPECT_EQ(mesh.getTriangleCount(), 1u);
        EXPECT_EQ(mesh.hasColors(), c.mColours);
        if (c.mColours)
        {
            // The blue byte is 51, and 51 / 255 = 0.2.
            EXPECT_FLOAT_EQ(mesh.getColor(0).z, 0.2f);
        }
    }
}

TEST(PlyMesh, AppendingOffsetsTheIndices)
{
    kwrGeometry::cTriangleMesh mesh;
    read(mesh, sPly().build());
    read(mesh, sPly().build());
    ASSERT_EQ(mesh.getTriangleCount(), 2u);
    uint32_t a, b, c;
    mesh.getTriangle(1, a, b, c);
    // The first read left three vertices, so the second file's indices 0, 1, 2 move up by 3.
    EXPECT_EQ((std::vector<uint32_t>{a, b, c}), (std::vector<uint32_t>{3, 4, 5}));
}

TEST(PlyMesh, DamagedOrUnsupportedFilesFailCleanly)
{
    auto with = [](auto change)
    {
        sPly ply;
        change(ply);
        return ply.build();
    };
    std::string const good = sPly().build();
    struct sCase
    {
        std::string mFile;
        std::string mMessage;
    };
    // Each entry has a single fault. In the last two, dropping the final byte leaves the third
    // index incomplete, and 40 characters end inside the header's comment line.
    std::vector<sCase> const cases = {
        {with([](sPly& p) { p.mFormat = "ascii 1.0"; }),
         "cPlyMeshIOIO currently only supports binary files in little endian."},
        {with([](sPly& p) { p.mVertexProperties = "property float x\nproperty float y\n"; }),
         "Vertex properties not supported."},
        {with([](sPly& p)
              { p.mVertexProperties = "property float y\nproperty float x\nproperty float z\n"; }),
         "Vertex properties must begin with xyz components."},
        {with([](sPly& p)
              { p.mVertexProperties = "property float x\nproperty double y\nproperty float z\n"; }),
         "Vertex xyz components must be data type float."},
        {with([](sPly& p) { p.mVertexProperties += "property half w\n"; }), "Unknown PLY data type 'half'"},
        {with([](sPly& p) { p.mFaceList = "property list ushort int vertex_indices\n"; }),
         "Index list must be specified as 'uchar int/uint'."},
        {with([](sPly& p) { p.mFaceList = "property int vertex_indices\n"; }),
         "Unknown face index property 'int'"},
        {with([](sPly& p) { p.mFaceList = "element edge 1\n"; }), "Unknown element type 'edge'"},
        {with([](sPly& p) { p.mFaceList = "obj_info x\n"; }), "Unknown record type 'obj_info'"},
        {with([](sPly& p) { p.mFaceCount = 4; }), "Only triangle faces are supported."},
        {good.substr(0, good.size() - 1), "The PLY file is shorter than its vertex and face counts."},
        {good.substr(0, 40), "The PLY header has no end_header line."},
    };
    for (sCase const& c : cases)
    {
        kwrGeometry::cTriangleMesh mesh;
        EXPECT_EQ(messageOf([&] { read(mesh, c.mFile); }), c.mMessage) << c.mMessage;
    }
    std::string huge = good;
    // This count fits an unsigned 32-bit integer but not a signed one, and would need 48 GB of
    // positions. It must end in the same error as a file cut short.
    huge.replace(huge.find("vertex 3"), 8, "vertex 4000000000");
    kwrGeometry::cTriangleMesh mesh;
    EXPECT_EQ(messageOf([&] { read(mesh, huge); }),
              "The PLY file is shorter than its vertex and face counts.");
    std::string badIndex = good;
    // The low byte of the last little-endian index lies four bytes from the end, so index 2
    // becomes 9, while three vertices allow 0 to 2.
    badIndex[badIndex.size() - 4] = 9;
    EXPECT_EQ(messageOf([&] { read(mesh, badIndex); }), "Face index out of range.");
}
