#pragma once

#include "core/cString.h"
#include "crypto/cEncryptionKey.h"
#include "geometry/cTriangleMesh.h"
#include "io/cInputStreamProducer.h"

#include <memory>

namespace zopVolumeApp
{

// Reads the mesh of one model file into a triangle mesh, choosing the reader by
// the file name's extension (ignoring case): ".iv" an Inventor-style scene,
// ".obj" an OBJ mesh without its materials. With a key the file is an
// enciphered container ("ZEF") holding an Inventor-style scene, whatever its
// name. Readers' and the container's failures pass through as cExceptionBase.
class cModelFileReader
{
public:
    using ProducerPtr = std::shared_ptr<zopIO::cInputStreamProducer>;

    // True when a reader exists for the name and read the file from the
    // producer; false leaves the mesh untouched.
    static bool read(kwrGeometry::cTriangleMesh& mesh, ProducerPtr const& producer,
                     zopCore::cString const& name, zopCrypto::cEncryptionKey const* key = nullptr);

private:
    static void readEnciphered(kwrGeometry::cTriangleMesh& mesh, zopIO::cInputStreamProducer& producer,
                               zopCore::cString const& name, zopCrypto::cEncryptionKey const& key);
};

} // namespace zopVolumeApp
