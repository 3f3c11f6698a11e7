#pragma once

#include "ui/cGestureEventProducer.h"
#include "utilities/cController.h"

#include <memory>

namespace zopUI
{

// Answers the gesture events, tap-behaviour requests and capture questions of
// one producer through virtual operations. A disabled controller answers every
// gesture with 0 unless it was made to ignore its enabled flag. Main thread only.
class cGestureController : public virtual zopUtilities::cController
{
public:
    explicit cGestureController(bool ignoreEnabled = false) : mIgnoreEnabled(ignoreEnabled) {}
    // Lets go of the producer.
    ~cGestureController() override;

    // Leaves the producer it has and listens to the new one (none detaches):
    // its gesture handler, with first, ahead of every listener it has, otherwise
    // after them; its tap-behaviour and capture answers after them.
    virtual void attach(std::shared_ptr<cGestureEventProducer> producer, bool first);
    virtual GestureEventAction onGestureEvent(cGestureEvent const& event, GestureEventAction& action)
    {
        return 0;
    }
    virtual void onTapBehaviorRequest(cGestureEvent const& event, int& behavior,
                                      zopMath::Inset<float>& bounds)
    {
    }
    virtual bool onGestureCaptureQuery(bool& answer) { return false; }

    std::shared_ptr<cGestureEventProducer> const& getProducer() const { return mProducer; }

private:
    void handleGesture(cGestureEvent const& event, GestureEventAction& action);
    void handleTapBehavior(cGestureEvent const& event, int& behavior, zopMath::Inset<float>& bounds);
    void handleQuery(bool& answer);
    void detach();

    std::shared_ptr<cGestureEventProducer> mProducer;
    bool mIgnoreEnabled;
};

} // namespace zopUI
