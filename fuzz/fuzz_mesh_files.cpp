// Mesh files: the first byte picks the reader (PLY, OBJ as a scene, OBJ into a
// mesh), the rest is the file. Related files resolve in an empty folder.

#include "graphics/cObjMeshIO.h"
#include "graphics/cPlyMeshIO.h"

#include "FuzzInput.h"
#include "core/cExceptionBase.h"

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    auto stream = fuzzStream(data + 1, size - 1);
    try
    {
        kwrGeometry::cTriangleMesh mesh;
        switch (data[0] % 3)
        {
        case 0:
            zopGraphics::cPlyMeshIO::readMesh(mesh, *stream);
            break;
        case 1:
            zopGraphics::cObjMeshIO::readScene(zopIO::cPath("fuzz.obj"), stream, nullptr, nullptr);
            break;
        default:
            zopGraphics::cObjMeshIO::readMesh(mesh, zopIO::cPath("fuzz.obj"), stream, nullptr, nullptr);
            break;
        }
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
