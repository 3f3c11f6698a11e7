/*
 * Turns the Z axis by a transform's rotation and carries a point out of or into nested frames.
 */
#include "graphics/TransformComposition.h"

namespace zopGraphics
{

zopMath::Vector3<float> rotatedZAxis(zopMath::TransformT<float> const& transform)
{
    return transform.getRotation().rotateVector({0, 0, 1});
}

// For the path {A, B}, forward yields A(B(point)), and the other direction applies the inverse of
// A, then that of B.
void mapThroughTransforms(zopMath::Vector3<float>& point,
                          std::vector<zopMath::TransformT<float>> const& transforms, bool forward)
{
    if (forward)
    {
        for (auto it = transforms.rbegin(); it != transforms.rend(); ++it)
            point = it->transformPoint(point);
        return;
    }
    for (zopMath::TransformT<float> const& transform : transforms)
        point = zopMath::TransformT<float>::getInverse(transform).transformPoint(point);
}

} // namespace zopGraphics
