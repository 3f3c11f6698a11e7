#include "volumeapp/cPlaneHitTestValidator.h"

#include "graphics/NodeTransforms.h"
#include "imaging/c3DImage.h"
#include "volumeapp/PlaneHit.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <cstring>
#include <optional>

namespace zopVolumeApp
{

namespace
{

// The label of the mask voxel nearest to a world point; 0 outside the volume
// or without one. Labels wider than 16 bits are cut to their low 16 bits.
uint16_t labelAt(zopImaging::c3DImage const* mask, zopMath::Vector3<float> const& world)
{
    if (!mask)
        return 0;
    zopMath::Vector3<int32_t> const voxel = zopImaging::c3DImage::roundToVoxel(mask->worldToVoxel(world));
    zopMath::Vector3<int32_t> const& offset = mask->getOffset();
    zopMath::Vector3<uint32_t> const& size = mask->getDimensions();
    int64_t const relative[3] = {int64_t(voxel.x) - offset.x, int64_t(voxel.y) - offset.y,
                                 int64_t(voxel.z) - offset.z};
    uint32_t const extent[3] = {size.x, size.y, size.z};
    for (int axis = 0; axis < 3; ++axis)
        if (relative[axis] < 0 || relative[axis] >= int64_t(extent[axis]))
            return 0;
    // Room for any voxel kind; a one-byte label lands in the low byte.
    uint8_t scratch[8] = {};
    if (mask->getBytesPerVoxel() > sizeof scratch ||
        !mask->getVoxel(uint32_t(voxel.x), uint32_t(voxel.y), uint32_t(voxel.z), scratch))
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
