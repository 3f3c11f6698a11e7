/*
 * Writes a camera as a JSON object and reads it back under the same four member names.
 */
#include "app/state/sStateCamera.h"

#include "app/state/StateJSON.h"
#include "math/MathJSON.h"

namespace Quoravex
{

json11::Json::object sStateCamera::toJSON() const
{
    return {
        {"position", zopIO::vector3ToJSON(mPosition, false)},
        {"target", zopIO::vector3ToJSON(mTarget, false)},
        {"up", zopIO::vector3ToJSON(mUp, false)},
        {"viewPlaneDimensions", zopUtilities::point2ToJSON(mViewPlaneDimensions, false)},
    };
}

sStateCamera sStateCamera::fromJSON(json11::Json const& json)
{
    sStateCamera camera;
    camera.mPosition = jsonVector(json["position"]);
    camera.mTarget = jsonVector(json["target"]);
    camera.mUp = jsonVector(json["up"]);
    // Read last, because the fallback for missing dimensions takes the position and target that
    // were just read.
    camera.mViewPlaneDimensions =
        readViewPlaneDimensions(json["viewPlaneDimensions"], camera.mPosition, camera.mTarget);
    return camera;
}

} // namespace Quoravex
