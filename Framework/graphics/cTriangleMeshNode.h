#pragma once

#include "geometry/cTriangleMesh.h"
#include "graphics/cMeshNodeBase.h"

#include <memory>

namespace zopGraphics
{

// Puts a shared triangle mesh into the scene. The mesh's colour and normal-map
// images appear as two texture nodes, "Color" and "Normal", in the texture
// slots of the mesh node base.
class cTriangleMeshNode : public cMeshNodeBase
{
public:
    using MeshPtr = std::shared_ptr<kwrGeometry::cTriangleMesh>;

    cTriangleMeshNode(MeshPtr mesh, zopCore::cString name);
    // A texture given is used instead of a new one over the mesh's image.
    cTriangleMeshNode(MeshPtr mesh, std::shared_ptr<cTexture> colorTexture,
                      std::shared_ptr<cTexture> normalTexture, zopCore::cString name);

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;
    // The base's list, then the colour texture and the normal texture.
    NodeList getAttachedNodes() const override;

    MeshPtr const& getTriangleMesh() const { return mMesh; }
    // Hands the mesh's current images to the two textures.
    void refreshTextureImages();
    bool getShowBoundingBox() const { return mShowBoundingBox; }
    void setShowBoundingBox(bool show)
    {
        mShowBoundingBox = show;
        notifyChanged();
    }

private:
    MeshPtr mMesh;
    bool mShowBoundingBox = false;
};

} // namespace zopGraphics
