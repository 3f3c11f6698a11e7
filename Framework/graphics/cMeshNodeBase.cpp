/*
 * Supplies the common part of mesh nodes and the hit record they return from picking. Each node
 * owns a transform, a material and a face option node, and passes their changes on as its own.
 * Textures are shared pointers instead. A hit can hold a triangle's corners and work out its
 * normal only when asked.
 */
#include "graphics/cMeshNodeBase.h"

#include "geometry/cTriangleMesh.h"

namespace zopGraphics
{

void MeshHit::reset()
{
    GeometryHit::reset();
    // Valid indices start at 0, so -1 marks a hit without an object.
    mObjectIndex = -1;
}

zopMath::Vector3<float> MeshHit::getNormal() const
{
    if (!mNormalDeferred)
        return GeometryHit::getNormal();
    static zopMath::TransformT<float> const identity;
    // Computed afresh on each call and not stored. Since the identity is used, the corners given
    // to deferNormal must already be in the space the normal is wanted in.
    return faceNormal(identity, mCorners[0], mCorners[1], mCorners[2]);
}

zopMath::Vector3<float> MeshHit::faceNormal(zopMath::TransformT<float> const& toScene,
                                            zopMath::Vector3<float> const& a,
                                            zopMath::Vector3<float> const& b,
                                            zopMath::Vector3<float> const& c)
{
    zopMath::Vector3<float> normal;
    kwrGeometry::cTriangleMesh::computeNormal(a, b, c, normal, true);
    normal = toScene.transformVector(normal);
    // The transform may scale the vector: a uniform scale of 2 turns a unit normal into one of
    // length 2.
    normal.normalize();
    return normal;
}

void MeshHit::deferNormal(zopMath::Vector3<float> const& a, zopMath::Vector3<float> const& b,
                          zopMath::Vector3<float> const& c)
{
    // The corners are copied, so the hit does not depend on the mesh staying unchanged.
    mCorners[0] = a;
    mCorners[1] = b;
    mCorners[2] = c;
    mNormalDeferred = true;
}

cMeshNodeBase::cMeshNodeBase(int type, zopCore::cString name)
    : cNode(type, std::move(name)), mTransform(std::make_shared<cTransform>()),
      mMaterial(std::make_shared<cMaterial>()), mFaceRenderOption(std::make_shared<cFaceRenderOption>())
{
    mTransform->setEnabled(false);
    mMaterial->setEnabled(false);
    mFaceRenderOption->setEnabled(false);
    mFaceRenderOption->setFaceCulling(cFaceRenderOption::kCullCW);
    mFaceRenderOption->setFaceLighting(cFaceRenderOption::kLightFront);
    // Connected last, so the default settings above do not raise change notices during
    // construction.
    forwardOwnedChanges();
}

cMeshNodeBase::cMeshNodeBase(cMeshNodeBase const& other)
    : cNode(other), mUploadMode(other.mUploadMode), mColorTexture(other.mColorTexture),
      mNormalTexture(other.mNormalTexture), mTransform(std::make_shared<cTransform>(*other.mTransform)),
      mMaterial(std::make_shared<cMaterial>(*other.mMaterial)),
      mFaceRenderOption(std::make_shared<cFaceRenderOption>(*other.mFaceRenderOption))
{
    // The copy has its own three nodes, so they must be wired to this object. The textures remain
    // shared with the source.
    forwardOwnedChanges();
}

// The owned nodes may outlive this one (findNode hands them out).
cMeshNodeBase::~cMeshNodeBase()
{
    // The forwarding functions hold a raw this pointer; an owned node still held elsewhere would
    // otherwise call into a destroyed object when changed.
    mTransform->subtreeChanged.disconnect(this);
    mMaterial->subtreeChanged.disconnect(this);
    mFaceRenderOption->subtreeChanged.disconnect(this);
}

void cMeshNodeBase::forwardOwnedChanges()
{
    // Which owned node changed does not matter: listeners only learn that this node did.
    auto const forward = [this](cNode&) { notifyChanged(); };
    mTransform->subtreeChanged.connect(this, forward);
    mMaterial->subtreeChanged.connect(this, forward);
    mFaceRenderOption->subtreeChanged.connect(this, forward);
}

cMeshNodeBase& cMeshNodeBase::operator=(cMeshNodeBase const& other)
{
    // The owned nodes are assigned by value below, not replaced, so pointers handed out by
    // findNode keep referring to this node's parts.
    cNode::operator=(other);
    mUploadMode = other.mUploadMode;
    mColorTexture = other.mColorTexture;
    mNormalTexture = other.mNormalTexture;
    *mTransform = *other.mTransform;
    *mMaterial = *other.mMaterial;
    *mFaceRenderOption = *other.mFaceRenderOption;
    // Needed for the upload mode and textures, whose replacement passes through no owned node.
    notifyChanged();
    return *this;
}

bool cMeshNodeBase::hasContextObjects() const
{
    return cNode::hasContextObjects() || (mColorTexture && mColorTexture->hasContextObjects()) ||
           (mNormalTexture && mNormalTexture->hasContextObjects());
}

void cMeshNodeBase::releaseContextObjects(int contextId)
{
    // Textures may be absent, and the base releases its own objects last.
    if (mColorTexture)
        mColorTexture->releaseContextObjects(contextId);
    if (mNormalTexture)
        mNormalTexture->releaseContextObjects(contextId);
    cNode::releaseContextObjects(contextId);
}

cNode::NodePtr cMeshNodeBase::findNode(int type, bool recursive) const
{
    switch (type)
    {
    case kFaceRenderOptionNode:
        return mFaceRenderOption;
    case kMaterialNode:
        return mMaterial;
    case kTransformNode:
        return mTransform;
    case kTextureNode:
        // The colour texture takes precedence over the normal texture; with neither, the search
        // goes on in the base class.
        if (mColorTexture)
            return mColorTexture;
        if (mNormalTexture)
            return mNormalTexture;
        break;
    default:
        break;
    }
    return cNode::findNode(type, recursive);
}

void cMeshNodeBase::setTransformValue(zopMath::TransformT<float> const& transform)
{
    // Changes the owned node in place, so its link to forwardOwnedChanges stays intact.
    mTransform->setTransform(transform);
}

std::unique_ptr<MeshHit> cMeshNodeBase::makeMeshHit(zopMath::Vector3<float> const& location,
                                                    zopMath::Vector3<float> const& normal, int objectIndex,
                                                    int triangleIndex, float distance,
                                                    std::shared_ptr<HitTypeInfo> info)
{
    // The node must already be held by a shared_ptr, since shared_from_this fails otherwise; this
    // rules out calls from a constructor or on a stack object.
    auto hit = std::make_unique<MeshHit>(shared_from_this(), location, normal, distance);
    hit->setObjectIndex(objectIndex);
    hit->setTriangleIndex(triangleIndex);
    hit->setHitTypeInfo(std::move(info));
    return hit;
}

} // namespace zopGraphics
