/*
 * Carries the 3D view's settings between the application's views and the JSON form of a state.
 * saveState and applyState go through cStateViews; without views, saving leaves the members as
 * they were.
 */
#include "app/state/c3DState.h"

#include "app/state/StateJSON.h"
#include "app/state/cStateViews.h"
#include "math/MathJSON.h"

namespace Quoravex
{

json11::Json c3DState::toJSON() const
{
    json11::Json::object camera = mCamera.toJSON();
    camera["centerOfRotation"] = zopIO::vector3ToJSON(mCenterOfRotation, false);
    return json11::Json::object{{"camera", camera}, {"skinOpacity", static_cast<double>(mSkinOpacity)}};
}

void c3DState::readJSON(json11::Json const& json)
{
    json11::Json const& camera = json["camera"];
    mCamera = sStateCamera::fromJSON(camera);
    // The centre of rotation is stored inside the camera object. When it is absent the camera's
    // target stands in, so mCamera has to be read before this.
    mCenterOfRotation =
        isPresent(camera, "centerOfRotation") ? jsonVector(camera["centerOfRotation"]) : mCamera.mTarget;
    mSkinOpacity = jsonFloat(json["skinOpacity"]);
}

void c3DState::saveState()
{
    if (auto views = cStateViews::get())
    {
        mCamera = views->getCamera();
        mCenterOfRotation = views->getCenterOfRotation();
        mSkinOpacity = views->getSkinOpacity();
    }
}

void c3DState::applyState() const
{
    if (auto views = cStateViews::get())
    {
        views->setCamera(mCamera);
        views->setCenterOfRotation(mCenterOfRotation);
        views->setSkinOpacity(mSkinOpacity);
    }
}

} // namespace Quoravex
