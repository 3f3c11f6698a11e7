#pragma once

#include "core/cString.h"
#include "geometry/cTriangleMesh.h"
#include "io/cInputStream.h"

namespace zopGraphics
{

// Reads binary little-endian PLY meshes: float x, y, z per vertex, optional
// uchar red, green, blue, further vertex properties skipped, and triangle faces
// as a uchar count with int or uint indices. Appending to a mesh that already
// holds vertices offsets the file's indices past them. The mesh is not finished.
class cPlyMeshIO
{
public:
    struct VertexAttribute
    {
        int32_t mDataType = 0;
        zopCore::cString mName;
    };

    static void readMesh(kwrGeometry::cTriangleMesh& mesh, zopIO::cInputStream& stream);
    static void readMesh(kwrGeometry::cTriangleMesh& mesh, zopCore::cString const& path);
};

} // namespace zopGraphics
