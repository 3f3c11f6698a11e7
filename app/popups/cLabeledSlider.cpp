/*
 * Ties a slider to a label whose text a caller's function makes from the value. A slider change
 * runs that function through valueChanged, and setLabelFunction also runs it by itself, so the
 * text is right before the first move.
 */
#include "app/popups/cLabeledSlider.h"

#include "ui/cLabel.h"
#include "ui/cSlider.h"

namespace Quoravex
{

cLabeledSlider::cLabeledSlider(int labelPosition, int gap)
    : zopUI::cLabeledComponent(zopCore::cString(), nullptr, labelPosition, gap)
{
    setSlider(std::make_shared<zopUI::cSlider>());
}

std::shared_ptr<cLabeledSlider> cLabeledSlider::appendTo(zopUI::cContainer& container)
{
    auto slider = std::make_shared<cLabeledSlider>(1, 4);
    container.addComponent(slider);
    slider->initialize();
    return slider;
}

cLabeledSlider::~cLabeledSlider() = default;

void cLabeledSlider::setSlider(std::shared_ptr<zopUI::cSlider> const& slider)
{
    // The old connection goes first, so a replaced slider that someone else still holds can no
    // longer change this label.
    mSliderConnection.reset();
    setComponent(slider);
    if (slider)
        mSliderConnection = zopCore::cScopedConnection(slider, slider->valueChanged,
                                                       [this](float value) { valueChanged(value); });
}

std::shared_ptr<zopUI::cSlider> cLabeledSlider::getSlider() const
{
    return std::dynamic_pointer_cast<zopUI::cSlider>(component());
}

void cLabeledSlider::setLabelFunction(LabelFunction function)
{
    mLabelFunction = std::move(function);
    auto const slider = getSlider();
    // A function given while there is no slider is kept, but the label is emptied: there is no
    // value to show yet.
    if (mLabelFunction && label() && slider)
        label()->setText(mLabelFunction(slider->getValue()));
    else if (label())
        label()->setText(zopCore::cString());
}

void cLabeledSlider::valueChanged(float value)
{
    if (mLabelFunction)
        label()->setText(mLabelFunction(value));
}

zopCore::cString sliderLabel(zopCore::cString const& prefix, float value)
{
    return prefix + zopCore::cString(value, 2);
}

} // namespace Quoravex
