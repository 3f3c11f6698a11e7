#pragma once

#include "math/RigidBodyTransformT.h"

#include "json11.hpp"

namespace Quoravex
{

// The model transform of the cross-section views and their width in millimetres.
class cMPRState
{
public:
    cMPRState() = default;
    explicit cMPRState(json11::Json const& json) { readJSON(json); }
    cMPRState(zopMath::RigidBodyTransformT<float> const& transform, float viewWidth)
        : mTransform(transform), mViewWidth(viewWidth)
    {
    }

    // {"transform": {"translation", "rotation"}, "viewWidthMM"}.
    json11::Json toJSON() const;
    void readJSON(json11::Json const& json);
    // From and to the model transform and slice width properties.
    void saveState();
    void applyState() const;

    zopMath::RigidBodyTransformT<float> mTransform;
    float mViewWidth = 0.0f;
};

} // namespace Quoravex
