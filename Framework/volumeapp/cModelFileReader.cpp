/*
 * Chooses how a model file becomes a triangle mesh: a key sends it through deciphering into a
 * memory buffer that is then parsed as an Inventor scene, while without a key the name's extension
 * picks the parser. Parsers and decipherer fill the caller's mesh directly.
 */
#include "volumeapp/cModelFileReader.h"

#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "crypto/cNEEncryptedFile.h"
#include "graphics/cIvMeshIO.h"
#include "graphics/cObjMeshIO.h"
#include "io/cBufferInputStream.h"
#include "io/cPath.h"
#include "io/cURI.h"

namespace zopVolumeApp
{

bool cModelFileReader::read(kwrGeometry::cTriangleMesh& mesh, ProducerPtr const& producer,
                            zopCore::cString const& name, zopCrypto::cEncryptionKey const* key)
{
    // The key is tested before the extension, so a name such as "m0012.enc", which matches neither
    // suffix below, is still read.
    if (key)
    {
        readEnciphered(mesh, *producer, name, *key);
        return true;
    }
    if (name.endsWithIgnoreCase(zopCore::cString(".iv")))
    {
        zopGraphics::readInventorScene(mesh, producer, name, false);
        return true;
    }
    if (name.endsWithIgnoreCase(zopCore::cString(".obj")))
    {
        zopGraphics::cObjMeshIO::readMesh(mesh, zopIO::cPath(name), nullptr, producer, nullptr);
        return true;
    }
    return false;
}

void cModelFileReader::readEnciphered(kwrGeometry::cTriangleMesh& mesh, zopIO::cInputStreamProducer& producer,
                                      zopCore::cString const& name, zopCrypto::cEncryptionKey const& key)
{
    std::unique_ptr<zopIO::cInputStream> stream = producer.open(zopIO::cURI(name, true));
    if (!stream)
        throw zopCore::cExceptionBase(zopCore::cString::format("Unable to open '%s'.", name));
    auto plain = std::make_shared<zopCore::cBuffer<unsigned char, int>>();
    // The container is deciphered completely before parsing starts, so the whole plain scene is
    // held in memory.
    zopCrypto::cNEEncryptedFile::decrypt(&key, *stream, *plain);
    zopGraphics::readInventorScene(mesh, name, std::make_shared<zopIO::cBufferInputStream>(plain), false);
}

} // namespace zopVolumeApp
