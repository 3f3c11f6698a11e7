/*
 * Shows a mesh through one node and keeps the mesh's visible flag and the node's enabled flag
 * equal. The constructor goes through setMesh, which rejects an empty pointer, so the other
 * methods use mMeshNode without a check.
 */
#include "volumeapp/cMeshModel.h"

#include "core/cExceptionBase.h"

namespace zopVolumeApp
{

cMeshModel::cMeshModel(zopCore::cString const& name, uint16_t objectId, MeshPtr mesh) : cModel(name, objectId)
{
    setMesh(std::move(mesh));
}

void cMeshModel::setMesh(MeshPtr mesh)
{
    if (!mesh)
        throw zopCore::cExceptionBase(zopCore::cString("Mesh model must contain valid mesh object."));
    if (mMeshNode && mMeshNode->getTriangleMesh() == mesh)
        return;
    // The node follows the mesh's visible flag, so that a replaced mesh keeps
    // the model's visibility consistent between the two.
    bool const visible = mesh->isVisible();
    mMeshNode = std::make_shared<zopGraphics::cTriangleMeshNode>(std::move(mesh), zopCore::cString());
    mMeshNode->setEnabled(visible);
    removeAllNodes();
    addNode(mMeshNode);
    mNodeChangedEvent.fire(*this, mMeshNode);
}

bool cMeshModel::isVisible() const
{
    return mMeshNode->getTriangleMesh()->isVisible();
}

void cMeshModel::setVisible(bool visible)
{
    if (visible == isVisible())
        return;
    // Both flags change before the event fires, so listeners see one state.
    mMeshNode->setEnabled(visible);
    mMeshNode->getTriangleMesh()->setVisible(visible);
    mVisibilityChangedEvent.fire(*this, visible);
}

cModel::Bounds cMeshModel::getBounds()
{
    // An empty box means not computed yet, so an empty result is asked for again on the next call.
    if (mBounds.isEmpty())
        mBounds = mMeshNode->getTriangleMesh()->getBoundingBox(false);
    return mBounds;
}

} // namespace zopVolumeApp
