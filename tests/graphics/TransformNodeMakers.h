#pragma once

#include "graphics/TransformNodes.h"
#include "math/Vector3.h"

#include <memory>

// Transform nodes of a scene under test, made in one call.

inline std::shared_ptr<zopGraphics::cTranslation> translation(zopMath::Vector3<float> const& v)
{
    auto node = std::make_shared<zopGraphics::cTranslation>();
    node->setTranslation(v);
    return node;
}

inline std::shared_ptr<zopGraphics::cScale> scale(zopMath::Vector3<float> const& v)
{
    auto node = std::make_shared<zopGraphics::cScale>();
    node->setScaleFactor(v);
    return node;
}
