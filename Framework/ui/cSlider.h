#pragma once

#include "core/EventBase.h"
#include "ui/cComponent.h"

#include <cstddef>
#include <memory>

namespace zopUI
{

// A horizontal slider over 0 to 1 with optional tick marks and snapping to n
// evenly spaced values. Its peer reports drags through setTracking and
// setValue; listeners read isTracking to tell live drags from the final value.
class cSlider : public cComponent
{
public:
    cSlider();
    ~cSlider() override;

    zopCore::EventBase<int> tickMarkPositionChanged;
    zopCore::EventBase<float> valueChanged;
    zopCore::EventBase<bool> trackingChanged;
    zopCore::EventBase<size_t> snapStepsChanged;
    zopCore::EventBase<size_t> tickMarkCountChanged;
    zopCore::EventBase<int> knobStyleChanged;

    // 0 above the bar, anything else below.
    int getTickMarkPosition() const { return mTickMarkPosition; }
    void setTickMarkPosition(int position);
    size_t getTickMarkCount() const { return mTickMarkCount; }
    void setTickMarkCount(size_t count);
    int getKnobStyle() const { return mKnobStyle; }
    void setKnobStyle(int style);
    bool isTracking() const { return mTracking; }
    void setTracking(bool tracking);

    float getValue() const { return mValue; }
    // Snaps, then stores; fires only once the slider has its peer. Not clamped.
    void setValue(float value);
    size_t getSnapSteps() const { return mSnapSteps; }
    // Moves the value onto the new grid.
    void setSnapSteps(size_t steps);
    // The value setValue would store. One step snaps like none (it would
    // divide by zero).
    float snapValue(float value) const { return snap(value, mSnapSteps); }
    static float snap(float value, size_t steps);

    std::shared_ptr<cNativeComponent> createNativeComponent() override;

private:
    int mTickMarkPosition = 0;
    float mValue = 0.0f;
    bool mTracking = false;
    size_t mSnapSteps = 0;
    size_t mTickMarkCount = 0;
    int mKnobStyle = 1;
};

// A thin coloured line: 0 vertical (1 point wide), else horizontal (1 point
// high), shortened by the inset at both ends.
class cSeparator : public cComponent
{
public:
    cSeparator() : cSeparator(0, 0) {}
    cSeparator(int orientation, int inset);
    ~cSeparator() override;

    zopCore::EventBase<zopMath::Color4<float> const&> colorChanged;
    zopCore::EventBase<int> orientationChanged;
    zopCore::EventBase<int> insetChanged;

    zopMath::Color4<float> getColor() const { return mColor; }
    void setColor(zopMath::Color4<float> const& color);
    int getOrientation() const { return mOrientation; }
    void setOrientation(int orientation);
    int getInset() const { return mInset; }
    void setInset(int inset);

    std::shared_ptr<cNativeComponent> createNativeComponent() override;

private:
    zopMath::Color4<float> mColor = zopMath::Color4<float>::kClear;
    int mOrientation;
    int mInset;
};

} // namespace zopUI
