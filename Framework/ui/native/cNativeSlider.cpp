#include "ui/native/cNativeSlider.h"

#include "platform/foundation/MainLoop.h"
#include "platform/toolkit/Controls.h"
#include "ui/cSlider.h"
#include "ui/native/cGtkView.h"

namespace zopUI
{

using platform::toolkit::Slider;

cNativeSlider::cNativeSlider(cComponent& component)
    : cNativeComponent(component), mSlider(std::dynamic_pointer_cast<cSlider>(getComponent()))
{
    if (auto model = mSlider.lock())
        model->valueChanged.addConnection(this, &cNativeSlider::valueChanged);
    setNativeMinimumSize({0, kHeight});
    setNativeMaximumSize({kUnlimitedSize.width, kHeight});
}

cNativeSlider::~cNativeSlider()
{
    if (auto model = mSlider.lock())
        model->valueChanged.removeConnection(this, &cNativeSlider::valueChanged);
}

std::unique_ptr<cNativeView> cNativeSlider::createView()
{
    auto control = std::make_unique<Slider>(0.0, 1.0, 0.001);
    if (auto model = mSlider.lock())
        control->setValue(model->getValue());
    control->setOnAction([this] { moved(); });
    return std::make_unique<cGtkView>(std::move(control), cGtkView::kControl);
}

void cNativeSlider::moved()
{
    auto model = mSlider.lock();
    Slider* control = toolkitView<Slider>(*this);
    if (mUpdating || !model || !control)
        return;
    if (!mEndPosted)
    {
        mEndPosted = true;
        model->setTracking(true);
        std::weak_ptr<cNativeComponent> weakSelf = shared_from_this();
        platform::foundation::MainLoop::main().post(
            [weakSelf, this]
            {
                if (weakSelf.expired())
                    return;
                mEndPosted = false;
                if (auto slider = mSlider.lock())
                    slider->setTracking(false);
            });
    }
    model->setValue(float(control->value()));
    showValue(model->getValue());
}

void cNativeSlider::valueChanged(float value)
{
    showValue(value);
}

void cNativeSlider::showValue(float value)
{
    Slider* control = toolkitView<Slider>(*this);
    if (!control || float(control->value()) == value)
        return;
    mUpdating = true;
    control->setValue(value);
    mUpdating = false;
}

} // namespace zopUI
