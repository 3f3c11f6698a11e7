#pragma once

#include "ui/cNativeComponent.h"

#include <memory>

namespace zopUI
{

class cSlider;

// The peer of a slider: a GTK scale over 0 to 1, 25 points high, with the
// slider's tick marks (above for position 0, else below). Each position the
// user gives goes to the model, and the scale is put back on the model's
// (snapped) value. The model's tracking flag is set with the first change of
// a press, a key or a scroll and cleared once the press has ended (for keys
// and scrolls, after the event that changed the value); the pointer entering
// and leaving the scale sets the model's mouse-over flag.
class cNativeSlider : public cNativeComponent
{
public:
    static constexpr int kHeight = 25;

    explicit cNativeSlider(cComponent& component);
    ~cNativeSlider() override;

protected:
    std::unique_ptr<cNativeView> createView() override;

private:
    void valueChanged(float value);
    void moved();
    void showValue(float value);
    void pressChanged(bool pressed);
    void postTrackingEnd();
    void updateTickMarks();

    std::weak_ptr<cSlider> mSlider;
    bool mUpdating = false;
    bool mPressed = false;
    bool mEndPosted = false;
};

} // namespace zopUI
