// Inventor-style scene files, text and binary: the first byte picks the read
// (into a mesh, into a mesh appending, as a scene), the rest is the file.
// Texture names resolve in an empty folder, so nothing is read from disk.

#include "graphics/cIvMeshIO.h"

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
            zopGraphics::readInventorScene(mesh, "fuzz.iv", stream, false);
            break;
        case 1:
            zopGraphics::readInventorScene(mesh, "fuzz.iv", stream, true);
            break;
        default:
            zopGraphics::readInventorSeparator("fuzz.iv", stream);
            break;
        }
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
