#pragma once

#include "math/Color4.h"
#include "ui/cNativeComponent.h"

#include <memory>

namespace zopUI
{

class cSeparator;

// The peer of a separator: a one-point line (orientation 0 vertical, else
// horizontal) drawn in the separator's colour, or in the desktop's separator
// colour while that is transparent, and shortened by the inset at both ends.
// Its thickness is fixed at 1; its length follows the bounds.
class cNativeSeparator : public cNativeComponent
{
public:
    explicit cNativeSeparator(cComponent& component);
    ~cNativeSeparator() override;

    Bounds getViewFrame() const override;

protected:
    void boundsChanged(Bounds const& bounds, Bounds const& old) override;
    std::unique_ptr<cNativeView> createView() override;
    virtual void updateSizes();

private:
    void applyColor(zopMath::Color4<float> const& colour);
    std::shared_ptr<cSeparator> getSeparator() const;
    bool isHorizontal() const;
};

} // namespace zopUI
