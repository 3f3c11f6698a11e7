#pragma once

#include "core/EventBase.h"
#include "uibase/PointerEventArgs.h"
#include "uibase/cGestureEvent.h"
#include "uibase/cMouseEvent.h"

#include <memory>

namespace zopUtilities
{
class cLog;
}

namespace zopUI
{

// Turns mouse and gesture input into one touch-style vocabulary: hit tests,
// touches, tap-behaviour requests, drag notifications, finger-count changes
// and manipulations (translation, rotation and scale steps with running
// totals). Contact times come from the main loop's monotonic clock. With an
// event log set, each record is written to it as one line just before it is
// fired, except tap-behaviour requests and the steps of scrolls.
class cManipulationEventProducer
{
public:
    cManipulationEventProducer() = default;
    virtual ~cManipulationEventProducer() = default;
    cManipulationEventProducer(cManipulationEventProducer const&) = delete;
    cManipulationEventProducer& operator=(cManipulationEventProducer const&) = delete;

    zopCore::EventBase<HitTestEventArg const&> hitTestEvent;
    zopCore::EventBase<TapBehaviorRequestArg&> tapBehaviorEvent;
    zopCore::EventBase<TouchEventArg const&> touchEvent;
    zopCore::EventBase<FingerCountChangedEventArg&> fingerCountEvent;
    zopCore::EventBase<DragNotificationEventArg&> dragEvent;
    zopCore::EventBase<ManipulationEventArg const&> manipulationEvent;

    virtual void onMouseEvent(cMouseEvent const& event);
    virtual void onGestureEvent(cGestureEvent const& event);
    virtual void onTapBehaviorRequest(cGestureEvent const& event, int& behavior,
                                      zopMath::Inset<float>& bounds);

    int getPressedButton() const { return mPressedButton; }
    int getFingerCount() const { return mFingerCount; }
    int getManipulationState() const { return mState; }
    bool isPointerActive() const { return mPointerActive; }
    void setEventLog(std::shared_ptr<zopUtilities::cLog> log) { mLog = std::move(log); }
    std::shared_ptr<zopUtilities::cLog> const& getEventLog() const { return mLog; }

private:
    using Point = zopMath::Point2<int>;

    static float now();
    float contactTime() const { return now() - mPressTime; }
    void fireTouch(PointerEventInfo const& head, int action, float time);
    void fireHitTest(HitTestEventArg const& hit);
    void fireManipulation(ManipulationEventArg const& step);
    void fireMouseTouch(cMouseEvent const& event, int button, int modifiers, int action, float time);
    // Asks the drag listeners; false when one refused the drag.
    bool askDrag(PointerEventInfo head);
    void dragManipulation(cMouseEvent const& event);
    void onScrollEvent(cMouseEvent const& event);
    void changeFingerCount(int previous, int count);
    bool passesFilter(cGestureEvent const& event) const;
    void fireGestureManipulation(cGestureEvent const& event, int state);
    // The rotation between two directions seen from the origin.
    static float rotateAngle(Point const& to, Point const& from, Point const& origin);

    int mPressedButton = kButtonNone;
    int mPressModifiers = 0;
    uint8_t mFingerCount = 0;
    int mTargetAction = kDragNone;
    int mState = kManipulationEnded;
    Point mPressLocation;
    float mPressTime = 0;
    zopMath::Vector2<float> mNetScroll;
    Point mRotateOrigin;
    Point mLastLocation;
    int mFilterType = kFilterNone;
    int mFilterValue = 0;
    bool mPointerActive = false;
    std::shared_ptr<zopUtilities::cLog> mLog;
};

} // namespace zopUI
