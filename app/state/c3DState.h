#pragma once

#include "app/state/sStateCamera.h"

#include "json11.hpp"

namespace Quoravex
{

// The camera of the 3D view, its centre of rotation and the skin opacity.
class c3DState
{
public:
    c3DState() = default;
    explicit c3DState(json11::Json const& json) { readJSON(json); }
    c3DState(sStateCamera const& camera, zopMath::Vector3<float> const& centerOfRotation, float skinOpacity)
        : mCamera(camera), mCenterOfRotation(centerOfRotation), mSkinOpacity(skinOpacity)
    {
    }

    // The "3D" object: {"camera": {...}, "skinOpacity"}.
    json11::Json toJSON() const;
    void readJSON(json11::Json const& json);
    // From and to the 3D view (nothing without the application's views).
    void saveState();
    void applyState() const;

    sStateCamera mCamera;
    zopMath::Vector3<float> mCenterOfRotation;
    float mSkinOpacity = 0.0f;
};

} // namespace Quoravex
