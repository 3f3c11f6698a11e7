#pragma once

#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "ui/cLabeledComponent.h"

#include <functional>
#include <memory>

namespace zopUI
{
class cSlider;
}

namespace Quoravex
{

// A slider from 0 to 1 with a label that shows a text made from its value. The
// label function both writes that text and, in the developer panels, applies
// the value to what the slider tunes: it runs for every value change.
class cLabeledSlider : public zopUI::cLabeledComponent
{
public:
    using LabelFunction = std::function<zopCore::cString(float)>;

    cLabeledSlider(int labelPosition, int gap);
    // A new slider (label on the right, gap 4) appended to the container and
    // given its peer, so that value changes reach the label at once.
    static std::shared_ptr<cLabeledSlider> appendTo(zopUI::cContainer& container);
    ~cLabeledSlider() override;
    cLabeledSlider(cLabeledSlider const&) = delete;
    cLabeledSlider& operator=(cLabeledSlider const&) = delete;

    // Moves the value listener from the old slider to the new one.
    void setSlider(std::shared_ptr<zopUI::cSlider> const& slider);
    std::shared_ptr<zopUI::cSlider> getSlider() const;
    // Stores the function and runs it once for the current value; an empty
    // function empties the label.
    void setLabelFunction(LabelFunction function);

private:
    void valueChanged(float value);

    LabelFunction mLabelFunction;
    zopCore::cScopedConnection mSliderConnection; // on the slider, held weakly; last: it goes first
};

// The label text of the developer sliders: the prefix and the value in fixed
// notation with two decimals ("Color: 0.70").
zopCore::cString sliderLabel(zopCore::cString const& prefix, float value);

} // namespace Quoravex
