#pragma once

#include "core/cProgress.h"
#include "core/cString.h"
#include "geometry/cTriangleMesh.h"
#include "imaging/cImageStreamIO.h"
#include "io/cInputStream.h"
#include "io/cInputStreamProducer.h"
#include "io/cPath.h"
#include "io/cUNCPath.h"

#include <map>
#include <memory>

namespace zopGraphics
{

// The base of mesh file readers and writers that follow a file's references to
// other files (material libraries, textures). Related files are opened from an
// explicit name map, through the caller's stream producer, or from the file's
// folder; names from the file must stay inside that folder or producer.
class cMeshIO
{
public:
    cMeshIO() = default;
    // Opens the file when no stream is given: through the producer when there is
    // one, else from disk.
    cMeshIO(zopIO::cPath const& path, std::shared_ptr<zopIO::cInputStream> stream,
            std::shared_ptr<zopIO::cInputStreamProducer> producer,
            std::shared_ptr<zopCore::cProgress> progress);
    virtual ~cMeshIO() = default;

    void setFileMap(std::map<zopCore::cString, zopIO::cUNCPath> map) { mFileMap = std::move(map); }

    // The related file, or nothing when it is absent. Throws "The file name
    // '%s' leaves the model's folder." for an absolute name or one with "..".
    std::unique_ptr<zopIO::cInputStream> openRelatedFile(zopCore::cString const& name);
    // The name below the folder; throws the refusal above for a name that leaves it.
    zopIO::cPath requireConfined(zopCore::cString const& name) const;

    // Reads the mesh file whose extension (any letter case) names its format:
    // ".iv" Inventor-style scenes, ".obj" OBJ meshes, ".ply" PLY meshes. The
    // mesh is cleared and finished. The stream and the producer may be empty:
    // the file is then opened through the producer, else from disk. Any other
    // extension throws "Unrecognized mesh file extension.".
    static void readMeshFile(kwrGeometry::cTriangleMesh& mesh, zopCore::cString const& path,
                             std::shared_ptr<zopIO::cInputStream> stream,
                             std::shared_ptr<zopIO::cInputStreamProducer> producer);

protected:
    struct sTextureFile
    {
        std::unique_ptr<zopImaging::cImageStreamIO> mReader;
        std::unique_ptr<zopIO::cInputStream> mStream;
    };

    // A texture file the mesh file names, with the image reader its extension
    // calls for; no stream when the file is absent or cannot be opened. A name
    // that leaves the folder throws as openRelatedFile does.
    sTextureFile openTextureFile(zopCore::cString const& name);

    zopIO::cPath mFolder;
    zopCore::cString mFileName;
    std::shared_ptr<zopIO::cInputStream> mStream;
    bool mStreamOpenedHere = false;
    std::shared_ptr<zopIO::cInputStreamProducer> mProducer;
    std::shared_ptr<zopCore::cProgress> mProgress;
    std::map<zopCore::cString, zopIO::cUNCPath> mFileMap;
};

} // namespace zopGraphics
