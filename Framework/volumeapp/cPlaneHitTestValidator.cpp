#include "volumeapp/cPlaneHitTestValidator.h"

#include "graphics/NodeTransforms.h"
#include "imaging/c3DImage.h"
#include "volumeapp/PlaneHit.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace zopVolumeApp
{

namespace
{

// A voxel index relative to the volume's offset; past every extent when it
// lies before the offset.
uint32_t relativeIndex(int32_t voxel, int32_t offset)
{
    int64_t const relative = int64_t(voxel) - offset;
    return relative < 0 || relative > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(relative);
}

// The label of the mask voxel nearest to a world point; 0 outside the volume
// or without one. Labels wider than 16 bits are cut to their low 16 bits.
uint16_t labelAt(zopImaging::c3DImage const* mask, zopMath::Vector3<float> const& world)
{
    if (!mask)
        return 0;
    zopMath::Vector3<int32_t> const voxel = zopImaging::c3DImage::roundToVoxel(mask->worldToVoxel(world));
    zopMath::Vector3<int32_t> const& offset = mask->getOffset();
    uint32_t const i = relativeIndex(voxel.x, offset.x);
    uint32_t const j = relativeIndex(voxel.y, offset.y);
    uint32_t const k = relativeIndex(voxel.z, offset.z);
    // Room for any voxel kind; a one-byte label lands in the low byte.
    uint8_t scratch[8] = {};
    if (!mask->isInside(i, j, k) || mask->getBytesPerVoxel() > sizeof scratch ||
        !mask->getVoxelRel(i, j, k, scratch))
        return 0;
    if (mask->getBytesPerVoxel() == 1)
        return scratch[0];
    uint16_t label = 0;
    std::memcpy(&label, scratch, sizeof label);
    return label;
}

} // namespace

cPlaneHitTestValidator::cPlaneHitTestValidator(std::shared_ptr<zopGraphics::cNode> referenceNode)
    : mReferenceNode(std::move(referenceNode))
{
}

cPlaneHitTestValidator::HitPtr
cPlaneHitTestValidator::validateHit(HitPtr hit, zopGraphics::cRenderer&,
                                    std::shared_ptr<zopGraphics::cNode> const& hitTestRoot)
{
    if (!mDataset || !hit)
        return nullptr;
    // The hit lies in the hit test root's frame; the volume's world space is the
    // reference node's (the same frame when the reference node is gone or cannot
    // be reached).
    zopMath::Vector3<float> location = hit->getLocation();
    if (std::optional<zopMath::TransformT<float>> const toRoot =
            zopGraphics::getNodeTransform(hitTestRoot, mReferenceNode.lock()))
        location = toRoot->inverseTransformPoint(location);

    uint16_t const label = labelAt(mDataset->getMaskVolume().get(), location);
    if (label == 0 && !mAcceptEmptyVoxels)
        return nullptr;
    auto planeHit = std::make_unique<PlaneHit>(*hit);
    planeHit->setObject(hit->getObject(), hit->getType(), hit->getIndex());
    planeHit->setStructureId(label);
    return planeHit;
}

} // namespace zopVolumeApp
