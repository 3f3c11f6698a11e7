/*
 * Finds the objects of a partitioned mesh set that a camera may see. buildFrustum turns view and
 * projection into six planes around the eye, and collectPartitions walks the partition tree with
 * classifyBox as its test: partitions outside are dropped, those inside are taken whole and those
 * cut are descended into. cull does this in one call, while cullIncrementally spreads it over four
 * and carries mPhase and mAccumulated between them. The answer is conservative, since objects in a
 * cut leaf are taken without a test of their own.
 */
#include "graphics/cViewFrustumMeshCuller.h"

#include "core/cExceptionBase.h"
#include "math/Vector4.h"

#include <algorithm>
#include <utility>

namespace zopGraphics
{

namespace
{

using Vec3 = zopMath::Vector3<float>;

// The incremental cull starts at partition 3 + mPhase, so at 3, 4, 5 and 6 in turn. In a binary
// tree numbered level by level these are the four grandchildren of partition 0. Between them they
// must hold all objects, or the four calls would find less than one full cull.
constexpr uint32_t kFirstQuarterPartition = 3;
constexpr int32_t kQuarterCount = 4;

Vec3 unproject(zopMath::Matrix4<float> const& inverse, float x, float y, float depth)
{
    // For a perspective projection the inverse gives a w other than 1, so the division is needed
    // to get back to camera space.
    zopMath::Vector4<float> const p = inverse * zopMath::Vector4<float>(x, y, depth, 1);
    return {p.x / p.w, p.y / p.w, p.z / p.w};
}

// The plane through the near and far edges of one side of the view volume, its
// normal turned towards the inside point. For a perspective projection the near
// edge lies on the lines from the eye to the far edge, so the plane passes
// through the eye; for an orthographic one the plane is parallel to the view
// axis and carries an offset, so that it bounds the box-shaped volume.
sFrustumPlane sidePlane(Vec3 const& near0, Vec3 const& far0, Vec3 const& far1, Vec3 const& inside)
{
    sFrustumPlane plane;
    plane.mNormal = (far1 - far0).cross(near0 - far0);
    plane.mNormal.normalize();
    // Which way the cross product points differs from side to side, so the normal is flipped where
    // needed instead of relying on the order of the corners.
    if (plane.mNormal.dot(inside - far0) < 0)
        plane.mNormal = -plane.mNormal;
    // A point p is on the inner side when normal dot p is at least this offset, which is the
    // comparison classifyBox makes.
    plane.mOffset = plane.mNormal.dot(far0);
    return plane;
}

// Adapts classifyBox to the Classifier signature; data must point to the sViewFrustum that
// cullFrom passes.
int classifyFrustum(void const* data, cViewFrustumMeshCuller::Partition const& partition)
{
    return cViewFrustumMeshCuller::classifyBox(*static_cast<sViewFrustum const*>(data), partition.mBounds);
}

} // namespace

cViewFrustumMeshCuller::cViewFrustumMeshCuller(std::shared_ptr<kwrGeometry::cPartitionedMeshSet> set)
    : mSet(std::move(set))
{
    // The set is dereferenced here, so it must not be null.
    mAccumulated.reserve(mSet->getObjectCount());
}

void cViewFrustumMeshCuller::cull(zopMath::RigidBodyTransformT<float> const& view,
                                  zopMath::Matrix4<float> const& projection, IndexArray& result)
{
    // Visible indices are appended and result is not cleared, so entries already in it stay.
    cullFrom(buildFrustum(view, projection), result, 0);
}

// Each call culls one quarter with the view and projection passed to it, so a moving camera gives
// a result put together from four views. result is written only by the call that returns true;
// until then the caller keeps its previous list.
bool cViewFrustumMeshCuller::cullIncrementally(zopMath::RigidBodyTransformT<float> const& view,
                                               zopMath::Matrix4<float> const& projection, IndexArray& result)
{
    uint64_t const before = mAccumulated.count();
    try
    {
        cullFrom(buildFrustum(view, projection), mAccumulated,
                 kFirstQuarterPartition + static_cast<uint32_t>(mPhase));
    }
    catch (...)
    {
        // An interrupted quarter leaves the accumulation as it was before the call.
        if (mAccumulated.count() > before)
            mAccumulated.removeRange(before, mAccumulated.count() - before);
        // mPhase has not advanced yet, so the next call repeats this quarter.
        throw;
    }
    // Phases 0, 1 and 2 become 1, 2 and 3 and return false. Phase 3 becomes 4, which publishes the
    // list and starts over.
    if (++mPhase < kQuarterCount)
        return false;
    result = mAccumulated;
    mAccumulated.clear();
    mAccumulated.reserve(mSet->getObjectCount());
    mPhase = 0;
    return true;
}

void cViewFrustumMeshCuller::cullFrom(sViewFrustum const& frustum, IndexArray& result,
                                      uint32_t startPartition) const
{
    collectPartitions(*mSet, classifyFrustum, &frustum, result, startPartition);
}

sViewFrustum cViewFrustumMeshCuller::buildFrustum(zopMath::RigidBodyTransformT<float> const& view,
                                                  zopMath::Matrix4<float> const& projection)
{
    zopMath::Matrix4<float> inverse = projection;
    inverse.invert();
    // The camera's projection maps visible depth to 0 (near) .. 1 (far).
    Vec3 const nearBottomLeft = unproject(inverse, -1, -1, 0);
    Vec3 const nearBottomRight = unproject(inverse, 1, -1, 0);
    Vec3 const nearTopLeft = unproject(inverse, -1, 1, 0);
    Vec3 const farBottomLeft = unproject(inverse, -1, -1, 1);
    Vec3 const farBottomRight = unproject(inverse, 1, -1, 1);
    Vec3 const farTopLeft = unproject(inverse, -1, 1, 1);
    Vec3 const farTopRight = unproject(inverse, 1, 1, 1);
    Vec3 const nearCentre = unproject(inverse, 0, 0, 0);
    Vec3 const farCentre = unproject(inverse, 0, 0, 1);
    // A point midway between the near and far centres lies within the volume, so sidePlane can use
    // it to orient each normal.
    Vec3 const inside = (nearCentre + farCentre) * 0.5f;

    sViewFrustum frustum;
    frustum.mBottom = sidePlane(nearBottomLeft, farBottomLeft, farBottomRight, inside);
    frustum.mTop = sidePlane(nearTopLeft, farTopLeft, farTopRight, inside);
    frustum.mLeft = sidePlane(nearBottomLeft, farBottomLeft, farTopLeft, inside);
    frustum.mRight = sidePlane(nearBottomRight, farBottomRight, farTopRight, inside);
    // The camera looks along negative z. With near at z = -1 and far at z = -100 the offsets are 1
    // and -100, and a point at z = -50 passes both tests: 50 >= 1 and -50 >= -100.
    frustum.mNear = {{0, 0, -1}, -nearCentre.z};
    frustum.mFar = {{0, 0, 1}, farCentre.z};
    // Only the normals are turned. The offsets are measured from the eye and a rigid transform
    // keeps them, while classifyBox subtracts the eye from the box. view therefore has to map
    // camera space to world space.
    for (sFrustumPlane* plane :
         {&frustum.mBottom, &frustum.mTop, &frustum.mLeft, &frustum.mRight, &frustum.mNear, &frustum.mFar})
        plane->mNormal = view.transformVector(plane->mNormal);
    frustum.mEye = view.getTranslation();
    return frustum;
}

int cViewFrustumMeshCuller::classifyBox(sViewFrustum const& frustum, zopMath::cBoundingBox<float> const& box)
{
    Vec3 const a = box.minimum - frustum.mEye;
    Vec3 const b = box.maximum - frustum.mEye;
    bool inside = true;
    for (sFrustumPlane const* plane :
         {&frustum.mBottom, &frustum.mTop, &frustum.mLeft, &frustum.mRight, &frustum.mNear, &frustum.mFar})
    {
        // hi and lo become the largest and smallest value of normal dot corner over the eight
        // corners, found axis by axis. For normal (1, 0, 0), offset 0 and x from -1 to 2 they are
        // 2 and -1, so the box is cut; with x from -3 to -1, hi is -1 and the box is outside.
        float hi = 0;
        float lo = 0;
        for (int axis = 0; axis < 3; ++axis)
        {
            float const na = plane->mNormal[axis] * a[axis];
            float const nb = plane->mNormal[axis] * b[axis];
            hi += std::max(na, nb);
            lo += std::min(na, nb);
        }
        // Written so that a plane made of NaNs (a singular projection) rejects.
        if (!(hi >= plane->mOffset))
            return kOutside;
        // A cut does not end the loop, because a later plane may still put the box outside.
        if (lo < plane->mOffset)
            inside = false;
    }
    return inside ? kInside : kCut;
}

void cViewFrustumMeshCuller::collectPartitions(kwrGeometry::cPartitionedMeshSet const& set,
                                               Classifier classifier, void const* data, IndexArray& result,
                                               uint32_t startPartition)
{
    uint32_t index = startPartition;
    // The first child is handled by recursion and the second by going round the loop, so the stack
    // grows only along first children.
    for (;;)
    {
        Partition const& partition = set.getPartition(index);
        int const kind = classifier(data, partition);
        if (kind == kOutside)
            return;
        if (kind == kCut && partition.mData.isEmpty())
            throw zopCore::cExceptionBase("Index outside of array bounds");
        // A cut leaf cannot be narrowed further: all its objects may be visible.
        if (kind == kInside || partition.isLeaf() || partition.mData.count() == 1)
        {
            // An inner partition that lies inside is taken from its own records without visiting
            // its children, so mData has to list the objects of the whole subtree.
            for (auto const& record : partition.mData)
                appendObject(set, record.mObjectIndex, result);
            return;
        }
        collectPartitions(set, classifier, data, result, static_cast<uint32_t>(partition.mFirstChild));
        index = static_cast<uint32_t>(partition.mSecondChild);
    }
}

void cViewFrustumMeshCuller::appendObject(kwrGeometry::cPartitionedMeshSet const& set, uint32_t object,
                                          IndexArray& result)
{
    // The index comes from the partition records and is checked before getObject uses it. Objects
    // switched off in the set are then left out, even if they lie in the view.
    if (object >= set.getObjectCount())
        throw zopCore::cExceptionBase("Index outside of array bounds");
    if (set.isObjectVisible(set.getObject(object)))
        result.append(object);
}

} // namespace zopGraphics
