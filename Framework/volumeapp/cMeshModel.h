#pragma once

#include "geometry/cTriangleMesh.h"
#include "graphics/cTriangleMeshNode.h"
#include "volumeapp/cModel.h"

#include <memory>

namespace zopVolumeApp
{

// A model that shows one triangle mesh through a triangle-mesh node, its only
// child. Its visibility is the mesh's visible flag, mirrored in the node's
// enabled flag.
class cMeshModel : public cModel
{
public:
    using MeshPtr = std::shared_ptr<kwrGeometry::cTriangleMesh>;
    using MeshNodePtr = std::shared_ptr<zopGraphics::cTriangleMeshNode>;

    // Throws "Mesh model must contain valid mesh object." without a mesh.
    cMeshModel(zopCore::cString const& name, uint16_t objectId, MeshPtr mesh);

    // Shows the mesh through a new node (nothing when it is already shown) and
    // fires the node event; throws as the constructor for an empty pointer.
    void setMesh(MeshPtr mesh);

    MeshNodePtr const& getMeshNode() const { return mMeshNode; }
    NodePtr getNode() const override { return mMeshNode; }

    bool isVisible() const override;
    void setVisible(bool visible) override;
    // The mesh's box, computed on the first call and cached.
    Bounds getBounds() override;

private:
    MeshNodePtr mMeshNode;
};

} // namespace zopVolumeApp
