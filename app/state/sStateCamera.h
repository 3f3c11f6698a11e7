#pragma once

#include "math/Point2.h"
#include "math/Vector3.h"

#include "json11.hpp"

namespace Quoravex
{

// A view's camera as states keep it: position, target, up and the width and
// height of the visible plane.
struct sStateCamera
{
    zopMath::Vector3<float> mPosition;
    zopMath::Vector3<float> mTarget;
    zopMath::Vector3<float> mUp;
    zopMath::Point2<float> mViewPlaneDimensions;

    // {"position", "target", "up", "viewPlaneDimensions"}.
    json11::Json::object toJSON() const;
    // Missing view-plane dimensions follow the target's distance.
    static sStateCamera fromJSON(json11::Json const& json);
};

} // namespace Quoravex
