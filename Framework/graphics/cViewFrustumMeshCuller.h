#pragma once

#include "core/cArray.h"
#include "geometry/cPartitionedMeshSet.h"
#include "math/Matrix4.h"
#include "math/RigidBodyTransformT.h"
#include "math/Vector3.h"

#include <cstdint>
#include <memory>

namespace zopGraphics
{

// One bounding plane of a view volume: a point p lies on its inner side when
// dot(mNormal, p - eye) >= mOffset.
struct sFrustumPlane
{
    zopMath::Vector3<float> mNormal;
    float mOffset = 0;
};

// The six planes of a view volume in the meshes' frame, relative to the eye.
struct sViewFrustum
{
    sFrustumPlane mBottom;
    sFrustumPlane mTop;
    sFrustumPlane mLeft;
    sFrustumPlane mRight;
    sFrustumPlane mNear;
    sFrustumPlane mFar;
    zopMath::Vector3<float> mEye;
};

// Finds the meshes of a partitioned mesh set that may be visible from a camera,
// either in one pass or spread over four calls (one quarter of the tree each).
class cViewFrustumMeshCuller
{
public:
    using Partition = kwrGeometry::cAABBPartitionedSetBase::sPartition;
    // Answers 0 when the partition is outside, 1 when cut, 2 when wholly inside.
    using Classifier = int (*)(void const* data, Partition const& partition);
    using IndexArray = zopCore::cArray<uint32_t>;

    static constexpr int kOutside = 0;
    static constexpr int kCut = 1;
    static constexpr int kInside = 2;

    explicit cViewFrustumMeshCuller(std::shared_ptr<kwrGeometry::cPartitionedMeshSet> set);
    virtual ~cViewFrustumMeshCuller() = default;

    // Appends the indices of the visible meshes. The view transform carries
    // camera coordinates into the meshes' frame; the projection maps camera
    // coordinates to device coordinates with depth 0 (near) to 1 (far).
    void cull(zopMath::RigidBodyTransformT<float> const& view, zopMath::Matrix4<float> const& projection,
              IndexArray& result);
    // Culls the next quarter of the tree (the root's grandchildren in turn). The
    // fourth call replaces the result with all four quarters and answers true.
    bool cullIncrementally(zopMath::RigidBodyTransformT<float> const& view,
                           zopMath::Matrix4<float> const& projection, IndexArray& result);
    void cullFrom(sViewFrustum const& frustum, IndexArray& result, uint32_t startPartition) const;

    static sViewFrustum buildFrustum(zopMath::RigidBodyTransformT<float> const& view,
                                     zopMath::Matrix4<float> const& projection);
    static int classifyBox(sViewFrustum const& frustum, zopMath::cBoundingBox<float> const& box);
    // The tree walk: appends the accepted objects of every partition the
    // classifier finds inside, descending into the partitions it finds cut.
    static void collectPartitions(kwrGeometry::cPartitionedMeshSet const& set, Classifier classifier,
                                  void const* data, IndexArray& result, uint32_t startPartition);

private:
    static void appendObject(kwrGeometry::cPartitionedMeshSet const& set, uint32_t object,
                             IndexArray& result);

    std::shared_ptr<kwrGeometry::cPartitionedMeshSet> mSet;
    int32_t mPhase = 0;
    IndexArray mAccumulated;
};

} // namespace zopGraphics
