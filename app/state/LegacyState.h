#pragma once

// Conversions of the view values that format "1.0" states stored.

#include "app/state/c3DState.h"
#include "core/cString.h"
#include "math/Dimension2.h"
#include "math/Point2.h"

namespace Quoravex
{

// The 3D camera of an old state: the orbit of the male ("qrm" in the dataset
// identifier) or female ("qrf") scene turned by the angle (degrees), shifted by
// the location, with the visible plane of the component size at the scale. A
// scale that is not a positive finite number counts as 1.
c3DState legacyCamera(zopCore::cString const& datasetIdentifier, int angle,
                      zopMath::Point2<int> const& location, zopMath::Dimension2<int> const& size, float scale,
                      float opacity);

// The divisor of old view sizes: the scale when it is a positive finite number, else 1.
float legacyScale(float scale);

} // namespace Quoravex
