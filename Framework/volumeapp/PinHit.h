#pragma once

#include "graphics/HitRecords.h"
#include "math/Point2.h"
#include "volumeapp/cPin.h"

#include <memory>

namespace zopVolumeApp
{

// Parts of a pin a hit can fall on (the hit's sub-index).
enum PinHitIndex : int
{
    kPinHitHead = 1,
    kPinHitLabel = 2,
    kPinHitEditIcon = 3,
};

// A hit on a pin: the hit record with the pin that was hit and, on the label,
// the pixel of the label image. A geometry hit, so that hit testers can report it.
class PinHit : public zopGraphics::GeometryHit
{
public:
    using zopGraphics::GeometryHit::GeometryHit;

    std::unique_ptr<kwrGeometry::HitInfo> clone() const override { return std::make_unique<PinHit>(*this); }

    PinPtr const& getPin() const { return mPin; }
    void setPin(PinPtr pin) { mPin = std::move(pin); }
    zopMath::Point2<int> const& getLabelPoint() const { return mLabelPoint; }
    void setLabelPoint(zopMath::Point2<int> const& point) { mLabelPoint = point; }

private:
    PinPtr mPin;
    zopMath::Point2<int> mLabelPoint{-1, -1};
};

} // namespace zopVolumeApp
