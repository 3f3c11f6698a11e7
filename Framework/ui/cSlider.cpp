/*
 * Holds the state of a slider and of a separator line, whose setters store a value and announce
 * the change, while the native peers come from the component factory. Only the slider's value
 * takes a longer way, through snapping and a check for the peer.
 */
#include "ui/cSlider.h"

#include "ui/SetterPatterns.h"
#include "ui/cNativeComponentFactory.h"

#include <cmath>

namespace zopUI
{

cSlider::cSlider() : cComponent(false) {}

cSlider::~cSlider() = default;

void cSlider::setTickMarkPosition(int position)
{
    changeProperty(mTickMarkPosition, position, tickMarkPositionChanged);
}

void cSlider::setTickMarkCount(size_t count)
{
    changeProperty(mTickMarkCount, count, tickMarkCountChanged);
}

void cSlider::setKnobStyle(int style)
{
    changeProperty(mKnobStyle, style, knobStyleChanged);
}

void cSlider::setTracking(bool tracking)
{
    changeProperty(mTracking, tracking, trackingChanged);
}

float cSlider::snap(float value, size_t steps)
{
    if (steps < 2)
        return value;
    float const intervals = float(steps - 1);
    // Rounds to the nearest grid value, halves upwards. With 5 steps there are 4 intervals: 0.3
    // becomes floor(1.7) / 4 = 0.25, and 0.375 becomes floor(2.0) / 4 = 0.5.
    return std::floor(value * intervals + 0.5f) / intervals;
}

void cSlider::setValue(float value)
{
    float const snapped = snapValue(value);
    // Compared after snapping, so a drag that stays within one step fires nothing.
    if (snapped == mValue)
        return;
    mValue = snapped;
    if (getNativeComponent())
        valueChanged.fire(mValue);
}

void cSlider::setSnapSteps(size_t steps)
{
    if (!changeProperty(mSnapSteps, steps, snapStepsChanged))
        return;
    // Must follow the store above, because setValue snaps with mSnapSteps.
    setValue(mValue);
}

std::shared_ptr<cNativeComponent> cSlider::createNativeComponent()
{
    return cNativeComponentFactory::get().createSlider(*this);
}

cSeparator::cSeparator(int orientation, int inset)
    : cComponent(false), mOrientation(orientation), mInset(inset)
{
}

cSeparator::~cSeparator() = default;

void cSeparator::setColor(zopMath::Color4<float> const& color)
{
    changeProperty(mColor, color, colorChanged);
}

void cSeparator::setOrientation(int orientation)
{
    changeProperty(mOrientation, orientation, orientationChanged);
}

void cSeparator::setInset(int inset)
{
    changeProperty(mInset, inset, insetChanged);
}

std::shared_ptr<cNativeComponent> cSeparator::createNativeComponent()
{
    return cNativeComponentFactory::get().createSeparator(*this);
}

} // namespace zopUI
