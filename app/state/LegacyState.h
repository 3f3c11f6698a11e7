#pragma once

// Conversions of the view values that format "1.0" states stored.

#include "app/state/c3DState.h"
#include "app/state/cMPRState.h"
#include "core/cString.h"
#include "math/Dimension2.h"
#include "math/Point2.h"
#include "math/cBoundingBox.h"

#include <memory>

namespace Quoravex
{

// The 3D camera of an old state: the orbit of the male ("qrm" in the dataset
// identifier) or female ("qrf") scene turned by the angle (degrees), shifted by
// the location, with the visible plane of the component size at the scale. A
// scale that is not a positive finite number counts as 1.
c3DState legacyCamera(zopCore::cString const& datasetIdentifier, int angle,
                      zopMath::Point2<int> const& location, zopMath::Dimension2<int> const& size, float scale,
                      float opacity);

// The cross-section transform and width of an old state, from the slice offset,
// the location and width of the view at its scale, and the voxel size, centre
// and world bounds of the dataset's first colour volume.
cMPRState legacyMPRState(int offset, zopMath::Point2<int> const& location, int width, float scale,
                         zopMath::Vector3<float> const& voxelSize, zopMath::Vector3<float> const& centre,
                         zopMath::cBoundingBox<float> const& bounds);
// The same for the named dataset of the dataset manager; none when the dataset
// or its colour volume is not there.
std::shared_ptr<cMPRState> legacyMPR(zopCore::cString const& datasetIdentifier, int offset,
                                     zopMath::Point2<int> const& location, int width, float scale);

// The divisor of old view sizes: the scale when it is a positive finite number, else 1.
float legacyScale(float scale);

} // namespace Quoravex
