#pragma once

#include "core/cString.h"
#include "crypto/cEncryptionKey.h"
#include "geometry/cTriangleMesh.h"
#include "io/cInputStreamProducer.h"

#include <memory>

namespace zopVolumeApp
{

// Reads the mesh of one model file into a triangle mesh, choosing the reader by
// the file name's extension (ignoring case): ".obj" an OBJ mesh without its
// materials. Readers' failures pass through as cExceptionBase.
class cModelFileReader
{
public:
    using ProducerPtr = std::shared_ptr<zopIO::cInputStreamProducer>;

    // True when a reader exists for the name and read the file from the
    // producer; false leaves the mesh untouched.
    static bool read(kwrGeometry::cTriangleMesh& mesh, ProducerPtr const& producer,
                     zopCore::cString const& name, zopCrypto::cEncryptionKey const* key = nullptr);
};

} // namespace zopVolumeApp
