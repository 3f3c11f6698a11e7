#pragma once

#include "ui/cNativeComponent.h"

#include <memory>

namespace zopUI
{

class cSlider;

// The peer of a slider: a GTK scale over 0 to 1. The first change of a drag
// sets tracking; the end of the drag is posted to run after the current event
// handling. Each position goes to the model, and the scale is put back on the
// model's (snapped) value.
class cNativeSlider : public cNativeComponent
{
public:
    static constexpr int kHeight = 24;

    explicit cNativeSlider(cComponent& component);
    ~cNativeSlider() override;

protected:
    std::unique_ptr<cNativeView> createView() override;

private:
    void valueChanged(float value);
    void moved();
    void showValue(float value);

    std::weak_ptr<cSlider> mSlider;
    bool mUpdating = false;
    bool mEndPosted = false;
};

} // namespace zopUI
