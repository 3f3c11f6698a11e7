#pragma once

#include "math/RigidBodyTransformT.h"

#include "json11.hpp"

#include <optional>

namespace Quoravex
{

// The model transform of the cross-section views and their width in millimetres.
// A state may hold neither: one written without a cross-section part (a share
// link, a built-in bookmark) leaves the cross-section where it is.
class cMPRState
{
public:
    cMPRState() = default;
    explicit cMPRState(json11::Json const& json) { readJSON(json); }
    cMPRState(zopMath::RigidBodyTransformT<float> const& transform, float viewWidth)
        : mTransform(transform), mViewWidth(viewWidth)
    {
    }

    // {"transform": {"translation", "rotation"}, "viewWidthMM"}; "transform" only when held.
    json11::Json toJSON() const;
    void readJSON(json11::Json const& json);
    // From and to the model transform and slice width properties.
    void saveState();
    void applyState() const;

    std::optional<zopMath::RigidBodyTransformT<float>> mTransform;
    float mViewWidth = 0.0f;
};

} // namespace Quoravex
