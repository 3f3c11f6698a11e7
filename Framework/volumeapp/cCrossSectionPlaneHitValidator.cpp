/*
 * Turns a ray's hit on the slice into a plane hit wherever the mask label is non-zero, with that
 * label as the structure id.
 */
#include "volumeapp/cCrossSectionPlaneHitValidator.h"

#include "graphics/cSliceVisualization.h"
#include "volumeapp/PlaneHit.h"
#include "volumeapp/SceneObjectType.h"

namespace zopVolumeApp
{

cCrossSectionPlaneHitValidator::HitPtr cCrossSectionPlaneHitValidator::testRay(
    std::shared_ptr<zopGraphics::cNode> const&, zopMath::TransformT<float> const&,
    zopMath::Vector3<float> const& localOrigin, zopMath::Vector3<float> const& localDirection,
    zopGraphics::sRay const&, HitPtr hit)
{
    if (!mSliceVisualization || !hit)
        return nullptr;
    float t = 0;
    zopMath::Vector2<uint32_t> pixel;
    // The second argument is a point on the ray, one direction length from the origin.
    if (!mSliceVisualization->hitTestSlice(localOrigin, localOrigin + localDirection, t, pixel))
        return nullptr;
    uint16_t const label = mSliceVisualization->getMaskValue(pixel);
    if (label == 0)
        return nullptr;
    // Location, normal and distance come from the incoming hit; the slice's own test supplies just
    // the pixel for the label lookup.
    auto planeHit = std::make_unique<PlaneHit>(mSliceVisualization->getNode(0), hit->getLocation(),
                                               hit->getNormal(), hit->getDistance());
    planeHit->setObject(mAxis, kSceneObjectPlane, -1);
    planeHit->setStructureId(label);
    return planeHit;
}

} // namespace zopVolumeApp
