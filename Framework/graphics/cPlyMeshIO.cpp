/*
 * Loads a whole PLY stream into memory, parses its text header into attributes, counts and list
 * types, then copies the binary vertices and faces that follow into a mesh. Control runs from the
 * header parser to the layout checks, then to the size check, and then to two loops that share one
 * read pointer, so vertices must be consumed before faces. Every rejected input ends in an
 * exception thrown through one helper.
 */
#include "graphics/cPlyMeshIO.h"

#include "core/cExceptionBase.h"
#include "io/StreamUtilities.h"
#include "io/cFileInputStream.h"

#include <array>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace zopGraphics
{
namespace
{

// The position in this table is the type code used everywhere else: the byte sizes and the named
// codes below follow the same order, so the three must change together. Only these exact spellings
// match; "float32", for instance, is refused.
constexpr std::array<char const*, 8> kTypeNames = {"char", "uchar", "short", "ushort",
                                                   "int",  "uint",  "float", "double"};
constexpr std::array<int, 8> kTypeBytes = {1, 1, 2, 2, 4, 4, 4, 8};
constexpr int kUChar = 1, kInt = 4, kUInt = 5, kFloat = 6;

[[noreturn]] void fail(std::string const& message)
{
    throw zopCore::cExceptionBase(zopCore::cString(message));
}

int typeIndex(std::string const& name)
{
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (name == kTypeNames[i])
            return static_cast<int>(i);
    fail("Unknown PLY data type '" + name + "'");
}

struct sHeader
{
    // Kept in file order, because the reader finds x, y, z and the colours by position and sums up
    // the sizes of the rest.
    std::vector<cPlyMeshIO::VertexAttribute> mAttributes;
    uint64_t mVertexCount = 0;
    uint64_t mFaceCount = 0;
    // Both types stay -1 until a face list property is read, so a header without one fails the
    // later type check, even with no faces.
    int mCountType = -1;
    int mIndexType = -1;
    size_t mDataStart = 0;
};

// One header line without its line end; false at the end of the bytes.
bool nextLine(zopIO::ByteBuffer const& bytes, size_t& position, std::string& line)
{
    auto const* data = reinterpret_cast<char const*>(bytes.getData());
    size_t const size = static_cast<size_t>(bytes.getSize());
    if (position >= size)
        return false;
    size_t end = position;
    while (end < size && data[end] != '\n')
        ++end;
    // A last line without a line feed is an error, so end_header itself must end with one.
    if (end == size)
        fail("The PLY header has no end_header line.");
    line.assign(data + position, end - position);
    // Accepts headers with CR LF line ends.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    position = end + 1;
    return true;
}

uint64_t readCount(std::istringstream& words)
{
    // Signed, so that a count such as "-1" is seen as negative and refused instead of wrapping to
    // a huge unsigned value.
    long long count = -1;
    if (!(words >> count) || count < 0)
        fail("Invalid PLY element count.");
    return static_cast<uint64_t>(count);
}

sHeader readHeader(zopIO::ByteBuffer const& bytes)
{
    sHeader header;
    size_t position = 0;
    std::string line;
    // Steps over the first line. Empty input gets past this call and fails at the first read in
    // the loop.
    nextLine(bytes, position, line);
    // Remembers the latest element line, which decides whether the property lines after it
    // describe vertices or the face list.
    std::string element;
    while (true)
    {
        if (!nextLine(bytes, position, line))
            fail("The PLY header has no end_header line.");
        // A blank line yields an empty keyword and is refused as an unknown record.
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "end_header")
            break;
        if (keyword == "comment")
            continue;
        if (keyword == "format")
        {
            std::string format;
            words >> format;
            if (format != "binary_little_endian")
                fail("cPlyMeshIOIO currently only supports binary files in little endian.");
        }
        else if (keyword == "element")
        {
            words >> element;
            if (element == "vertex")
                header.mVertexCount = readCount(words);
            else if (element == "face")
                header.mFaceCount = readCount(words);
            else
                fail("Unknown element type '" + element + "'");
        }
        else if (keyword == "property")
        {
            std::string first, second, third, name;
            words >> first;
            if (element == "vertex")
            {
                words >> name;
                header.mAttributes.push_back({typeIndex(first), zopCore::cString(name)});
                continue;
            }
            if (first != "list")
                fail("Unknown face index property '" + first + "'");
            words >> second >> third >> name;
            header.mCountType = typeIndex(second);
            header.mIndexType = typeIndex(third);
            if (name != "vertex_indices")
                fail("Unknown face index property '" + name + "'");
        }
        else
            fail("Unknown record type '" + keyword + "'");
    }
    // The first byte after the line feed of end_header, where the vertex data begins.
    header.mDataStart = position;
    return header;
}

float floatAt(unsigned char const* at)
{
    // Copied bytewise because the address need not be aligned for a float. The bytes are taken in
    // host order, which matches the file on a little-endian host.
    float value;
    std::memcpy(&value, at, 4);
    return value;
}

uint32_t uintAt(unsigned char const* at)
{
    // Builds the value byte by byte, independent of host order and alignment: 01 02 00 00 gives 1
    // + 512 = 513. The top byte is cast first so that it isn't shifted into the sign bit of an
    // int.
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

} // namespace

// Header, layout and count checks all run before the mesh is first changed; each face's corner
// count and indices are checked while the faces are written.
void cPlyMeshIO::readMesh(kwrGeometry::cTriangleMesh& mesh, zopIO::cInputStream& stream)
{
    zopIO::ByteBuffer const bytes = zopIO::readAll(stream);
    sHeader const header = readHeader(bytes);
    auto const& attributes = header.mAttributes;
    if (attributes.size() < 3)
        fail("Vertex properties not supported.");
    if (attributes[0].mName != "x" || attributes[1].mName != "y" || attributes[2].mName != "z")
        fail("Vertex properties must begin with xyz components.");
    for (int i = 0; i < 3; ++i)
        if (attributes[i].mDataType != kFloat)
            fail("Vertex xyz components must be data type float.");
    // Colours count only as uchar red, green, blue directly after z. Anywhere else they are
    // skipped like other properties: x, y, z, three float normals and then colours give a skip of
    // 12 + 3 = 15 bytes.
    bool const colours = attributes.size() >= 6 && attributes[3].mName == "red" &&
                         attributes[4].mName == "green" && attributes[5].mName == "blue" &&
                         attributes[3].mDataType == kUChar && attributes[4].mDataType == kUChar &&
                         attributes[5].mDataType == kUChar;
    uint64_t skip = 0;
    for (size_t i = colours ? 6 : 3; i < attributes.size(); ++i)
        skip += kTypeBytes[attributes[i].mDataType];
    // Int and uint indices are both four bytes and are read the same way, so no later step needs
    // to tell them apart.
    if (header.mCountType != kUChar || (header.mIndexType != kInt && header.mIndexType != kUInt))
        fail("Index list must be specified as 'uchar int/uint'.");

    // The counts must fit the bytes that follow the header: a truncated file is
    // an error, and no count can make the mesh reserve more than the file holds.
    uint64_t const vertexBytes = 12 + (colours ? 3 : 0) + skip;
    uint64_t const available = static_cast<uint64_t>(bytes.getSize()) - header.mDataStart;
    // Divides rather than multiplies, so a huge count can't overflow the test. A face takes 13
    // bytes, one for the count and three times four for indices. With 100 bytes and 12-byte
    // vertices, 5 vertices pass (at most 8) and leave 40 bytes, room for 3 faces.
    if (header.mVertexCount > available / vertexBytes ||
        header.mFaceCount > (available - header.mVertexCount * vertexBytes) / 13)
        fail("The PLY file is shorter than its vertex and face counts.");
    uint64_t const first = mesh.getVertexCount();
    uint64_t const vertexTotal = first + header.mVertexCount;
    if (vertexTotal > UINT32_MAX || mesh.getTriangleCount() + header.mFaceCount > UINT32_MAX)
        fail("The PLY file is shorter than its vertex and face counts.");
    // Both totals were just checked against the 32-bit limit, so the casts lose nothing.
    mesh.reserve(static_cast<uint32_t>(vertexTotal),
                 static_cast<uint32_t>(mesh.getTriangleCount() + header.mFaceCount), 0);

    unsigned char const* at = bytes.getData() + header.mDataStart;
    zopCore::cArray<zopMath::Vector3<float>>& vertices = mesh.getVertices();
    zopCore::cArray<zopMath::Vector3<float>>& colourArray = mesh.getColors();
    uint64_t const firstColour = colourArray.count();
    vertices.growForOverwrite(vertexTotal);
    if (colours)
        colourArray.growForOverwrite(firstColour + header.mVertexCount);
    for (uint64_t v = 0; v < header.mVertexCount; ++v)
    {
        vertices[first + v] = {floatAt(at), floatAt(at + 4), floatAt(at + 8)};
        at += 12;
        if (colours)
        {
            // Maps 0 to 255 onto 0 to 1.
            colourArray[firstColour + v] = {at[0] / 255.0f, at[1] / 255.0f, at[2] / 255.0f};
            at += 3;
        }
        at += skip;
    }
    mesh.addTriangles(static_cast<uint32_t>(header.mFaceCount),
                      [&](kwrGeometry::cTriangleSimplex* triangles)
                      {
                          // The read pointer is captured by reference and stands just past the
                          // last vertex here.
                          for (uint64_t f = 0; f < header.mFaceCount; ++f, at += 13)
                          {
                              if (at[0] != 3)
                                  fail("Only triangle faces are supported.");
                              for (int k = 0; k < 3; ++k)
                              {
                                  uint32_t const index = uintAt(at + 1 + 4 * k);
                                  // A negative int index reads as a large unsigned value and fails
                                  // this test too. The index is compared with the file's own
                                  // count, before the offset: with 100 vertices already in the
                                  // mesh, index 2 becomes 102.
                                  if (index >= header.mVertexCount)
                                      fail("Face index out of range.");
                                  triangles[f][k] = static_cast<uint32_t>(first + index);
                              }
                          }
                      });
}

void cPlyMeshIO::readMesh(kwrGeometry::cTriangleMesh& mesh, zopCore::cString const& path)
{
    zopIO::cFileInputStream stream(path, 65536);
    readMesh(mesh, stream);
}

} // namespace zopGraphics
