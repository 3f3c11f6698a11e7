#pragma once

#include "graphics/SplineNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cSeparator.h"
#include "math/Color3.h"
#include "math/Color4.h"
#include "math/RigidBodyTransformT.h"

#include <cstdint>
#include <memory>

namespace Quoravex
{

// Where a headset user is and where their controller points: a head transform
// and a ray drawn as a thin tube whose 16 x 1 texture runs from the start colour
// (first half) to the end colour (second half). Hidden until enabled.
class VRControlPointer
{
public:
    static constexpr float kRayRadius = 0.002f;
    static constexpr unsigned kTextureWidth = 16;

    VRControlPointer();

    std::shared_ptr<zopGraphics::cSeparator> const& getRootNode() const { return mRoot; }
    void setEnabled(bool enabled) { mRoot->setEnabled(enabled); }
    void setHeadTransform(zopMath::RigidBodyTransformT<float> const& transform);
    // The ray runs from the pose's origin along its -Z axis for the length.
    void setRay(zopMath::RigidBodyTransformT<float> const& pose, float length);
    void setStartColor(zopMath::Color3<float> const& color);
    // An end colour that is not opaque moves the pointer to the transparency pass.
    void setEndColor(zopMath::Color4<float> const& color);
    void setIdentifier(uint32_t identifier) { mIdentifier = identifier; }
    // 0 while the pointer is hidden.
    uint32_t getIdentifier() const { return mRoot->isEnabled() ? mIdentifier : 0; }
    // The structure the ray points at (0 for none); 0 while the pointer is hidden.
    void setPointedStructure(uint16_t id) { mPointedStructure = id; }
    uint16_t getPointedStructure() const { return mRoot->isEnabled() ? mPointedStructure : 0; }
    // Shows or hides the ray, leaving the head as it is.
    void setRayVisible(bool visible) { mRayGroup->setEnabled(visible); }

    std::shared_ptr<zopGraphics::cTransform> const& getHeadTransform() const { return mHeadTransform; }
    std::shared_ptr<zopGraphics::cTransform> const& getRayTransform() const { return mRayTransform; }
    std::shared_ptr<zopGraphics::cCylindricalSplineNode> const& getRayNode() const { return mRayNode; }

private:
    void writeTexture();

    std::shared_ptr<zopGraphics::cSeparator> mRoot;
    std::shared_ptr<zopGraphics::cSeparator> mRayGroup;
    std::shared_ptr<zopGraphics::cTransform> mRayTransform;
    std::shared_ptr<zopGraphics::cTransform> mHeadTransform;
    std::shared_ptr<zopGraphics::cCylindricalSplineNode> mRayNode;
    zopMath::Color3<float> mStartColor;
    zopMath::Color4<float> mEndColor;
    uint32_t mIdentifier = 0;
    uint16_t mPointedStructure = 0;
};

} // namespace Quoravex
