#pragma once

#include "core/cArray.h"
#include "math/QuaternionT.h"
#include "math/Vector3.h"

namespace kwrGeometry
{

// An axis-aligned box; nothing reorders its corners.
struct sAxisAlignedBox
{
    zopMath::Vector3<float> mMin;
    zopMath::Vector3<float> mMax;

    sAxisAlignedBox() = default;
    sAxisAlignedBox(zopMath::Vector3<float> const& minimum, zopMath::Vector3<float> const& maximum)
        : mMin(minimum), mMax(maximum)
    {
    }
    zopMath::Vector3<float> getCenter() const { return (mMin + mMax) * 0.5f; }
    zopMath::Vector3<float> getHalfExtents() const { return (mMax - mMin) * 0.5f; }
};

// A box with its own unit axes.
struct sOrientedBox
{
    zopMath::Vector3<float> mCenter;
    zopMath::Vector3<float> mAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    zopMath::Vector3<float> mHalfExtents;

    sOrientedBox() = default;
    sOrientedBox(zopMath::Vector3<float> const& center, zopMath::Vector3<float> const& axis0,
                 zopMath::Vector3<float> const& axis1, zopMath::Vector3<float> const& axis2,
                 zopMath::Vector3<float> const& halfExtents);
    // The axes are the images of the coordinate axes under the unit rotation.
    sOrientedBox(zopMath::Vector3<float> const& center, zopMath::QuaternionT<float> const& rotation,
                 zopMath::Vector3<float> const& halfExtents);
    explicit sOrientedBox(sAxisAlignedBox const& box);
};

// Touching counts as overlapping.
bool overlapBoxes(zopMath::Vector3<float> const& min1, zopMath::Vector3<float> const& max1,
                  zopMath::Vector3<float> const& min2, zopMath::Vector3<float> const& max2);
bool overlapBoxes(sAxisAlignedBox const& a, sAxisAlignedBox const& b);
// Separating-axis tests on the fifteen candidate axes.
bool overlapOrientedBoxes(sOrientedBox const& a, sOrientedBox const& b);
bool overlapBoxOrientedBox(sAxisAlignedBox const& a, sOrientedBox const& b);
bool overlapSphereBox(zopMath::Vector3<float> const& centre, zopMath::Vector3<float> const& boxMin,
                      zopMath::Vector3<float> const& boxMax, float radius);
bool overlapCapsuleBox(zopMath::Vector3<float> const& a, zopMath::Vector3<float> const& b,
                       zopMath::Vector3<float> const& boxMin, zopMath::Vector3<float> const& boxMax,
                       float radius);
// Bounds of a flat-ended cylinder.
void getCylinderBounds(zopMath::Vector3<float> const& p, zopMath::Vector3<float> const& q, float radius,
                       zopMath::Vector3<float>& minimum, zopMath::Vector3<float>& maximum);
// The corners of the cut of a box by a plane (unit normal n through point),
// counter-clockwise about n when there are three to six.
zopCore::cArray<zopMath::Vector3<float>> intersectPlaneBox(zopMath::Vector3<float> const& n,
                                                           zopMath::Vector3<float> const& point,
                                                           zopMath::Vector3<float> const& boxMax,
                                                           zopMath::Vector3<float> const& boxMin);
// A value in (-2, 2] that grows with the signed angle from a to b about n.
float pseudoAngle(zopMath::Vector3<float> const& a, zopMath::Vector3<float> const& b,
                  zopMath::Vector3<float> const& n);

} // namespace kwrGeometry
