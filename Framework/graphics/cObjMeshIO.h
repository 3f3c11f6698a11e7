#pragma once

#include "geometry/cTriangleMesh.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/cMeshIO.h"
#include "graphics/cSeparator.h"
#include "graphics/cTexture.h"
#include "io/cOutputStream.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zopGraphics
{

// Reads OBJ files with their MTL material libraries, as a scene (one mesh node
// per group of faces under a separator) or into one mesh; writes one mesh.
class cObjMeshIO : public cMeshIO
{
public:
    using MeshPtr = std::shared_ptr<kwrGeometry::cTriangleMesh>;
    using Progress = std::shared_ptr<zopCore::cProgress>;
    using Producer = std::shared_ptr<zopIO::cInputStreamProducer>;

    struct ObjMaterial
    {
        zopCore::cString mName;
        std::shared_ptr<cMaterial> mMaterial;
        zopCore::cString mTextureFileName;
        std::shared_ptr<cTexture> mTexture;
    };

    struct ObjGroup
    {
        zopCore::cString mName;
        MeshPtr mMesh;
        zopCore::cString mMaterialName;
        std::shared_ptr<ObjMaterial> mMaterial;
    };

    cObjMeshIO(zopIO::cPath const& path, std::shared_ptr<zopIO::cInputStream> stream, Producer producer,
               Progress progress);

    // The root separator named after the object, or null when no group has faces.
    static std::shared_ptr<cSeparator> readScene(zopIO::cPath const& path,
                                                 std::shared_ptr<zopIO::cInputStream> stream,
                                                 Producer producer, Progress progress);
    // Reads into the mesh (cleared first); a separator holding the first
    // material of the library, or null.
    static std::shared_ptr<cSeparator> readMesh(kwrGeometry::cTriangleMesh& mesh, zopIO::cPath const& path,
                                                std::shared_ptr<zopIO::cInputStream> stream,
                                                Producer producer, Progress progress);
    // Writes the mesh, and with a colour image its material library next to it.
    static void writeMesh(kwrGeometry::cTriangleMesh const& mesh, zopCore::cString const& path,
                          zopCore::cString const& textureName);
    static void writeMesh(kwrGeometry::cTriangleMesh const& mesh, zopCore::cString const& path,
                          zopIO::cOutputStream& stream, zopCore::cString const& textureName);

private:
    struct sLists;

    std::shared_ptr<cSeparator> readSceneBody();
    std::shared_ptr<cSeparator> readMeshBody(kwrGeometry::cTriangleMesh& mesh);
    std::vector<std::shared_ptr<ObjMaterial>> readLibrary(zopCore::cString const& name);
    std::shared_ptr<cTexture> loadTexture(zopCore::cString const& name);
    void finishStream();
    void reportProgress(size_t position, size_t total) const;

    std::map<zopCore::cString, std::shared_ptr<cTexture>> mTextureCache;
    std::string mText;
};

} // namespace zopGraphics
