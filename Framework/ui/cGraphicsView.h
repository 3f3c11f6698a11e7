#pragma once

#include "ui/cComponent.h"
#include "ui/cGestureEventProducer.h"
#include "ui/cManipulationEventProducer.h"

#include <memory>

namespace zopUI
{

// The base of the components that draw their own content. It passes the
// component's mouse and scroll events and its own gesture events to its
// manipulation producer, so derived views receive touch-style events whatever
// the pointing device, and carries the animated flag that registers it with
// the process-wide animator.
class cGraphicsView : public cComponent, public cGestureEventProducer, public cManipulationEventProducer
{
public:
    cGraphicsView();
    ~cGraphicsView() override;

    // Gesture events stop and start with the mouse and key events.
    void disableEvents() override;
    void enableEvents() override;
    // Each producer of the view writes to the log with its own prefix: mouse
    // "T0", gesture "T1", manipulation "T2", key "T3".
    void setEventLog(std::shared_ptr<zopUtilities::cLog> log);
    std::shared_ptr<zopUtilities::cLog> const& getEventLog() const { return mEventLog; }

    zopCore::EventBase<bool> animatedChanged;

    bool isAnimated() const { return mAnimated; }
    void setAnimated(bool animated);

private:
    void onDisplayableWillChange(bool& displayable);

    bool mAnimated = false;
    std::shared_ptr<zopUtilities::cLog> mEventLog;
};

} // namespace zopUI
