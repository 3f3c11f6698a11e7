#pragma once

#include "ui/cComponent.h"
#include "ui/cManipulationEventProducer.h"

namespace zopUI
{

// The base of the components that draw their own content. It passes the
// component's mouse and scroll events to its manipulation producer, so derived
// views receive touch-style events whatever the pointing device, and carries
// the animated flag that registers it with the process-wide animator.
class cGraphicsView : public cComponent, public cManipulationEventProducer
{
public:
    cGraphicsView();
    ~cGraphicsView() override;

    zopCore::EventBase<bool> animatedChanged;

    bool isAnimated() const { return mAnimated; }
    void setAnimated(bool animated);

private:
    void onDisplayableWillChange(bool& displayable);

    bool mAnimated = false;
};

} // namespace zopUI
