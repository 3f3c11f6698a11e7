#pragma once

#include "graphics/HitRecords.h"
#include "math/Point2.h"
#include "math/Vector3.h"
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
// the pixel of the label image. A geometry hit (not only a node hit), because
// the renderer's hit testers hand geometry hits around: the pin's validator
// returns this record in place of the raw one.
class PinHit : public zopGraphics::GeometryHit
{
public:
    // An invalid hit for the node.
    explicit PinHit(std::shared_ptr<zopGraphics::cNode> node);
    PinHit(std::shared_ptr<zopGraphics::cNode> node, zopMath::Vector3<float> const& location, float distance);
    PinHit(std::shared_ptr<zopGraphics::cNode> node, zopMath::Vector3<float> const& location,
           zopMath::Vector3<float> const& normal, float distance);
    // The raw hit's node, location, distance, identity and query (and, for a
    // geometry hit, its normal and triangle); no pin yet.
    explicit PinHit(zopGraphics::NodeHit const& raw);
    PinHit(PinHit const&) = default;
    PinHit& operator=(PinHit const&) = default;
    ~PinHit() override;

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
