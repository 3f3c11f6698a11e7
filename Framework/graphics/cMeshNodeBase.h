#pragma once

#include "graphics/AppearanceNodes.h"
#include "graphics/HitRecords.h"
#include "graphics/TransformNodes.h"
#include "graphics/cNode.h"
#include "graphics/cTexture.h"

#include <memory>

namespace zopGraphics
{

// The hit of a mesh: a geometry hit with the index of the object hit inside a
// multi-object mesh (-1 when none).
class MeshHit : public GeometryHit
{
public:
    explicit MeshHit(std::shared_ptr<cNode> node) : GeometryHit(std::move(node)) {}
    MeshHit(std::shared_ptr<cNode> node, zopMath::Vector3<float> const& location,
            zopMath::Vector3<float> const& normal, float distance)
        : GeometryHit(std::move(node), location, normal, distance)
    {
    }

    std::unique_ptr<HitInfo> clone() const override { return std::make_unique<MeshHit>(*this); }
    void reset() override;
    zopMath::Vector3<float> getNormal() const override;

    int getObjectIndex() const { return mObjectIndex; }
    void setObjectIndex(int index) { mObjectIndex = index; }

    // The normal of a mesh hit: the unit normal of the triangle with these
    // corners (in the mesh's frame), mapped to the scene by the transform and
    // made unit length again.
    static zopMath::Vector3<float> faceNormal(zopMath::TransformT<float> const& toScene,
                                              zopMath::Vector3<float> const& a,
                                              zopMath::Vector3<float> const& b,
                                              zopMath::Vector3<float> const& c);
    // For a hit on a mesh placed by no transform: keeps the triangle's corners
    // and works the normal out (faceNormal with the identity) only when asked,
    // as most picks never ask.
    void deferNormal(zopMath::Vector3<float> const& a, zopMath::Vector3<float> const& b,
                     zopMath::Vector3<float> const& c);

private:
    int mObjectIndex = -1;
    zopMath::Vector3<float> mCorners[3];
};

// The base of every node that draws a mesh-like shape: its own transform,
// material and face render option (consulted while drawing this node only, not
// children), an optional colour and normal texture, and the upload mode that
// tells the per-context meshes whether the mesh is static or changes.
class cMeshNodeBase : public cNode
{
public:
    // Upload modes: build the GPU mesh once; once and then drop the mesh's CPU
    // normals and texture coordinates; or rebuild on every revision change.
    enum : int
    {
        kUploadOnce = 0,
        kUploadOnceAndRelease = 1,
        kUploadOnChange = 2
    };

    cMeshNodeBase(int type, zopCore::cString name);
    // A copy gets owned transform, material and face render option of its own,
    // equal to the other's, so that changing one node never changes the other;
    // the textures stay shared.
    cMeshNodeBase(cMeshNodeBase const& other);
    cMeshNodeBase& operator=(cMeshNodeBase const& other);
    ~cMeshNodeBase() override;

    bool hasContextObjects() const override;
    // The colour texture's, then the normal texture's, then the node's own.
    void releaseContextObjects(int contextId) override;
    using cNode::findNode;
    // Types 10, 12 and 31 give the owned face render option, material and
    // transform; 29 the colour texture, else the normal texture.
    NodePtr findNode(int type, bool recursive) const override;

    virtual std::shared_ptr<cTexture> getColorTexture() const { return mColorTexture; }
    virtual void setColorTexture(std::shared_ptr<cTexture> texture)
    {
        mColorTexture = std::move(texture);
        notifyChanged();
    }
    virtual std::shared_ptr<cTexture> getNormalTexture() const { return mNormalTexture; }
    virtual void setNormalTexture(std::shared_ptr<cTexture> texture)
    {
        mNormalTexture = std::move(texture);
        notifyChanged();
    }

    // The upload mode.
    int getNormalMode() const { return mUploadMode; }
    void setNormalMode(int mode) { mUploadMode = mode; }

    cTransform& getTransform() { return *mTransform; }
    cTransform const& getTransform() const { return *mTransform; }
    // Copies order, translation, rotation, scale, scale orientation and centre.
    void setTransformValue(zopMath::TransformT<float> const& transform);
    void setTransformEnabled(bool enabled) { mTransform->setEnabled(enabled); }
    cMaterial& getMaterial() { return *mMaterial; }
    cMaterial const& getMaterial() const { return *mMaterial; }
    void setMaterialValue(cMaterial const& material)
    {
        *mMaterial = material;
        notifyChanged();
    }
    cFaceRenderOption& getFaceRenderOption() { return *mFaceRenderOption; }
    cFaceRenderOption const& getFaceRenderOption() const { return *mFaceRenderOption; }
    void setFaceRenderOptionValue(cFaceRenderOption const& option)
    {
        *mFaceRenderOption = option;
        notifyChanged();
    }

    std::unique_ptr<MeshHit> makeMeshHit(zopMath::Vector3<float> const& location,
                                         zopMath::Vector3<float> const& normal, int objectIndex,
                                         int triangleIndex, float distance,
                                         std::shared_ptr<HitTypeInfo> info);

private:
    // Changes of the owned transform, material and face option are changes of this node.
    void forwardOwnedChanges();

    int mUploadMode = kUploadOnce;
    std::shared_ptr<cTexture> mColorTexture;
    std::shared_ptr<cTexture> mNormalTexture;
    std::shared_ptr<cTransform> mTransform;
    std::shared_ptr<cMaterial> mMaterial;
    std::shared_ptr<cFaceRenderOption> mFaceRenderOption;
};

} // namespace zopGraphics
