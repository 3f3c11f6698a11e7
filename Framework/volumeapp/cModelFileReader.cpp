#include "volumeapp/cModelFileReader.h"

#include "graphics/cObjMeshIO.h"
#include "io/cPath.h"

namespace zopVolumeApp
{

bool cModelFileReader::read(kwrGeometry::cTriangleMesh& mesh, ProducerPtr const& producer,
                            zopCore::cString const& name, zopCrypto::cEncryptionKey const* key)
{
    (void)key;
    if (name.endsWithIgnoreCase(zopCore::cString(".obj")))
    {
        zopGraphics::cObjMeshIO::readMesh(mesh, zopIO::cPath(name), nullptr, producer, nullptr);
        return true;
    }
    return false;
}

} // namespace zopVolumeApp
