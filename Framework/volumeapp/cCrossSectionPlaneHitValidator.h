#pragma once

#include "graphics/cHitTester.h"

#include <cstdint>
#include <memory>

namespace zopGraphics
{
class cSliceVisualization;
}

namespace zopVolumeApp
{

// The hit tester of a cross-section slice: a hit on the slice counts only where
// the label slice names an object, and is reported as a plane hit carrying that
// label. Without a label there (background, or no label image yet) the slice is
// not hit and the pick goes on to what lies behind it.
class cCrossSectionPlaneHitValidator : public zopGraphics::cHitTester
{
public:
    explicit cCrossSectionPlaneHitValidator(uint32_t axis) : mAxis(axis) {}

    bool handlesHitTest() const override { return true; }
    bool testsChildren() const override { return true; }
    // The ray is taken in the coordinates of the slice node's parent.
    HitPtr testRay(std::shared_ptr<zopGraphics::cNode> const& node,
                   zopMath::TransformT<float> const& transform, zopMath::Vector3<float> const& localOrigin,
                   zopMath::Vector3<float> const& localDirection, zopGraphics::sRay const& sceneRay,
                   HitPtr hit) override;

    uint32_t getAxis() const { return mAxis; }
    std::shared_ptr<zopGraphics::cSliceVisualization> const& getSliceVisualization() const
    {
        return mSliceVisualization;
    }
    void setSliceVisualization(std::shared_ptr<zopGraphics::cSliceVisualization> slice)
    {
        mSliceVisualization = std::move(slice);
    }

private:
    uint32_t mAxis;
    std::shared_ptr<zopGraphics::cSliceVisualization> mSliceVisualization;
};

} // namespace zopVolumeApp
