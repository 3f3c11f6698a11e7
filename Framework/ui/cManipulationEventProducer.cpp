#include "ui/cManipulationEventProducer.h"

#include "platform/foundation/MainLoop.h"
#include "utilities/cLog.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace zopUI
{
namespace
{
zopMath::Vector2<float> unit(float x, float y)
{
    float const length = std::sqrt(x * x + y * y);
    return length == 0 ? zopMath::Vector2<float>{x, y} : zopMath::Vector2<float>{x / length, y / length};
}

// Texts of the records' codes; empty (or the last name) for a code out of range.
std::string sourceText(int source)
{
    return source == kSourceMouse ? "Mouse" : source == kSourceGesture ? "Gesture" : "";
}

std::string buttonText(int button)
{
    static char const* const kButtons[] = {"Left", "Center", "Right"};
    return button >= 0 && button <= 2 ? kButtons[button] : "None";
}

std::string touchActionText(int action)
{
    static char const* const kActions[] = {"Contact", "Held",         "Released",
                                           "Tapped",  "DoubleTapped", "NoTapped"};
    return action >= 0 && action <= kTouchNoTapped ? kActions[action] : "";
}

std::string dragActionText(int action)
{
    return action == kDragTranslate ? "Translate" : action == kDragRotate ? "Rotate" : "None";
}

std::string filterText(int filter)
{
    static char const* const kFilters[] = {"None", "Delate", "MinimumFingerCount", "RequiredFingerCount"};
    return filter >= 0 && filter <= kFilterRequiredFingerCount ? kFilters[filter] : "";
}

std::string decimals(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", double(value));
    return text;
}

std::string pointText(zopMath::Point2<int> const& point)
{
    return zopUI::pointText(point.x, point.y);
}

// Each component truncated.
std::string pointText(zopMath::Vector2<float> const& vector)
{
    return zopUI::pointText(int(vector.x), int(vector.y));
}

// The record's name, source and location, then the fingers of a gesture or
// the button of a mouse, and the modifiers when there are any.
std::string headText(char const* name, PointerEventInfo const& head)
{
    std::string text =
        std::string(name) + ": " + sourceText(head.sourceType) + "\tLocation: " + pointText(head.location);
    if (head.sourceType == kSourceGesture)
        text += "\tFinger Count: " + std::to_string(head.fingerCount);
    else if (head.sourceType == kSourceMouse)
        text += "\tMouse Button Type: " + buttonText(head.mouseButtonType);
    if (head.modifierKeys != 0)
        text += "\tModifier Keys: " + modifierKeysToString(head.modifierKeys).toStdString();
    return text;
}

std::string recordText(HitTestEventArg const& hit)
{
    return "Hit Test Event\tLocation: " + pointText(hit.location) +
           "\tModifier Keys: " + modifierKeysToString(hit.modifierKeys).toStdString() +
           "\tSourceEventType: " + sourceText(hit.sourceType);
}

std::string recordText(TouchEventArg const& touch)
{
    return headText("Touch Event", touch) + "\tAction: " + touchActionText(touch.action) +
           "\tContact Time: " + decimals(touch.contactTime);
}

std::string recordText(DragNotificationEventArg const& drag)
{
    return headText("Drag Notification Event", drag) +
           "\tTarget Action: " + dragActionText(drag.targetAction) +
           "\tRotate Origin: " + pointText(drag.rotateOrigin);
}

std::string recordText(FingerCountChangedEventArg const& change)
{
    return "FingerCountChangedEvent: \tFilter Type: " + filterText(change.filterType) +
           "\tFilter Value: " + std::to_string(change.filterValue);
}

std::string recordText(ManipulationEventArg const& step)
{
    return headText("Manipulation Event", step) + "\tDelta Translation: " + pointText(step.deltaTranslation) +
           "\tDelta Rotate Angle: " + decimals(step.deltaRotateAngle) +
           "\tDelta Scale: " + decimals(step.deltaScale) +
           "\tNet Translation: " + pointText(step.netTranslation) +
           "\tnetRotateAngle: " + decimals(step.netRotateAngle) + "\tnetScale: " + decimals(step.netScale);
}

void writeRecord(zopUtilities::cLog& log, std::string const& text)
{
    log.log(zopCore::cString(text.c_str()));
}
} // namespace

// Monotonic milliseconds of the main loop's clock, in seconds: contact times
// neither step by whole seconds nor jump at midnight, and tests can move them.
float cManipulationEventProducer::now()
{
    auto const since = platform::foundation::MainLoop::main().now().time_since_epoch();
    return float(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()) / 1000.0f;
}

void cManipulationEventProducer::fireTouch(PointerEventInfo const& head, int action, float time)
{
    TouchEventArg const touch(head, action, time);
    if (mLog)
        writeRecord(*mLog, recordText(touch));
    touchEvent.fire(touch);
}

void cManipulationEventProducer::fireHitTest(HitTestEventArg const& hit)
{
    if (mLog)
        writeRecord(*mLog, recordText(hit));
    hitTestEvent.fire(hit);
}

void cManipulationEventProducer::fireManipulation(ManipulationEventArg const& step)
{
    if (mLog)
        writeRecord(*mLog, recordText(step));
    manipulationEvent.fire(step);
}

void cManipulationEventProducer::fireMouseTouch(cMouseEvent const& event, int button, int modifiers,
                                                int action, float time)
{
    PointerEventInfo head(event);
    head.mouseButtonType = button;
    head.modifierKeys = modifiers;
    fireTouch(head, action, time);
}

float cManipulationEventProducer::rotateAngle(Point const& to, Point const& from, Point const& origin)
{
    auto const a = unit(float(to.x - origin.x), float(to.y - origin.y));
    auto const b = unit(float(from.x - origin.x), float(from.y - origin.y));
    return a.x * b.y - b.x * a.y;
}

bool cManipulationEventProducer::askDrag(PointerEventInfo head)
{
    DragNotificationEventArg drag;
    static_cast<PointerEventInfo&>(drag) = head;
    drag.targetAction = kDragTranslate;
    drag.rotateOrigin = mPressLocation;
    if (mLog)
        writeRecord(*mLog, recordText(drag));
    dragEvent.fire(drag);
    mTargetAction = drag.targetAction;
    mRotateOrigin = drag.rotateOrigin;
    return mTargetAction != kDragNone;
}

void cManipulationEventProducer::onMouseEvent(cMouseEvent const& event)
{
    switch (event.getType())
    {
    case 0:
    case kMouseClicked:
        mPointerActive = false;
        fireMouseTouch(event, event.getButton(), mPressModifiers, kTouchTapped, contactTime());
        break;
    case kMouseDoubleClicked:
        mPointerActive = false;
        mTargetAction = kDragNone;
        fireMouseTouch(event, event.getButton(), mPressModifiers, kTouchDoubleTapped, contactTime());
        break;
    case kMousePressed:
        mTargetAction = kDragNone;
        mState = kManipulationEnded;
        mPressedButton = event.getButton();
        mFingerCount = 0;
        mPressLocation = mLastLocation = event.getPoint();
        mPressTime = now();
        mPressModifiers = event.getModifiers();
        mPointerActive = false;
        fireMouseTouch(event, event.getButton(), event.getModifiers(), kTouchContact, 0);
        break;
    case kMousePressedAndHeld:
        mPointerActive = false;
        mTargetAction = kDragNone;
        fireMouseTouch(event, mPressedButton, mPressModifiers, kTouchHeld, contactTime());
        break;
    case kMouseDragged:
        mPointerActive = true;
        if (mState == kManipulationChanged)
            dragManipulation(event);
        else if (mState == kManipulationEnded)
        {
            PointerEventInfo head;
            head.location = mPressLocation;
            head.mouseButtonType = mPressedButton;
            head.modifierKeys = mPressModifiers;
            head.sourceType = kSourceMouse;
            if (askDrag(head))
            {
                mState = kManipulationBegan;
                dragManipulation(event);
                mState = kManipulationChanged;
            }
        }
        break;
    case kMouseReleased:
        mPointerActive = false;
        mState = kManipulationEnded;
        if (mTargetAction == kDragNone)
            fireMouseTouch(event, mPressedButton, mPressModifiers, kTouchReleased, contactTime());
        else
            dragManipulation(event);
        mPressedButton = kButtonNone;
        break;
    case kMouseMoved:
        mPointerActive = true;
        fireHitTest({event.getPoint(), event.getModifiers(), kSourceMouse, true});
        break;
    case kMouseExited:
        fireHitTest({{-1, 0}, event.getModifiers(), kSourceMouse, false});
        break;
    case kMouseScroll:
        onScrollEvent(event);
        break;
    default:
        break;
    }
}

void cManipulationEventProducer::dragManipulation(cMouseEvent const& event)
{
    Point const c = event.getPoint();
    ManipulationEventArg step{PointerEventInfo(event)};
    step.state = mState;
    bool fire = true;
    if (mTargetAction == kDragTranslate)
    {
        step.deltaTranslation = {float(c.x - mLastLocation.x), float(c.y - mLastLocation.y)};
        step.netTranslation = {float(c.x - mPressLocation.x), float(c.y - mPressLocation.y)};
    }
    else if (mTargetAction == kDragRotate)
    {
        step.deltaRotateAngle = rotateAngle(c, mLastLocation, mRotateOrigin);
        step.netRotateAngle = rotateAngle(c, mPressLocation, mRotateOrigin);
    }
    else
        fire = false;
    if (fire)
        fireManipulation(step);
    mLastLocation = c;
}

void cManipulationEventProducer::onScrollEvent(cMouseEvent const& event)
{
    auto const delta = event.getDelta();
    switch (event.getScrollPhase())
    {
    case kScrollBegan:
        mPointerActive = false;
        mState = kManipulationBegan;
        mNetScroll = delta;
        break;
    case kScrollChanged:
        mPointerActive = true;
        mState = kManipulationChanged;
        mNetScroll = {mNetScroll.x + delta.x, mNetScroll.y + delta.y};
        break;
    case kScrollEnded:
        mPointerActive = false;
        mState = kManipulationEnded;
        mNetScroll = {mNetScroll.x + delta.x, mNetScroll.y + delta.y};
        break;
    default:
        return;
    }
    ManipulationEventArg step{PointerEventInfo(event)};
    step.deltaTranslation = delta;
    step.netTranslation = mNetScroll;
    step.state = mState;
    manipulationEvent.fire(step);
}

void cManipulationEventProducer::changeFingerCount(int previous, int count)
{
    mPointerActive = false;
    mFingerCount = static_cast<uint8_t>(count);
    FingerCountChangedEventArg change;
    change.previousFingerCount = static_cast<uint8_t>(previous);
    change.fingerCount = static_cast<uint8_t>(count);
    change.filterType = mFilterType;
    change.filterValue = mFilterValue;
    if (mLog)
        writeRecord(*mLog, recordText(change));
    fingerCountEvent.fire(change);
    mFilterType = change.filterType;
    mFilterValue = change.filterValue;
}

bool cManipulationEventProducer::passesFilter(cGestureEvent const& event) const
{
    switch (mFilterType)
    {
    case kFilterDelate:
        return event.getTimeStamp() >= mFilterValue;
    case kFilterMinimumFingerCount:
        return event.getFingerCount() >= mFilterValue;
    case kFilterRequiredFingerCount:
        return event.getFingerCount() == mFilterValue;
    default:
        return true;
    }
}

void cManipulationEventProducer::fireGestureManipulation(cGestureEvent const& event, int state)
{
    ManipulationEventArg step(event);
    step.state = state;
    if (state == kManipulationChanged && event.getFingerCount() == 1 && mTargetAction == kDragRotate)
    {
        Point const c{int(event.getLocation().x), int(event.getLocation().y)};
        step.deltaTranslation = {};
        step.netTranslation = {};
        step.deltaRotateAngle = rotateAngle(c, mLastLocation, mRotateOrigin);
        step.netRotateAngle = rotateAngle(c, mPressLocation, mRotateOrigin);
        mLastLocation = c;
    }
    fireManipulation(step);
}

void cManipulationEventProducer::onGestureEvent(cGestureEvent const& event)
{
    PointerEventInfo const head(event);
    switch (event.getType())
    {
    case kGestureTouchDown:
        mPointerActive = false;
        mTargetAction = kDragNone;
        mState = kManipulationEnded;
        mFingerCount = static_cast<uint8_t>(event.getFingerCount());
        mPressTime = float(event.getTimeStamp()) / 1000.0f;
        mPressLocation = mLastLocation = head.location;
        mFilterType = kFilterNone;
        fireHitTest({head.location, 0, kSourceGesture, true});
        fireTouch(head, kTouchContact, 0);
        changeFingerCount(0, event.getFingerCount());
        break;
    case kGestureTap:
    case kGestureDoubleTap:
        mPointerActive = false;
        mTargetAction = kDragNone;
        fireTouch(head, event.getType() == kGestureTap ? kTouchTapped : kTouchDoubleTapped, contactTime());
        break;
    case kGestureNoTap:
        mPointerActive = false;
        mTargetAction = kDragNone;
        if (mFilterType == kFilterDelate || passesFilter(event))
            fireTouch(head, kTouchNoTapped, contactTime());
        break;
    case kGestureHold:
        mPointerActive = false;
        fireTouch(head, kTouchHeld, contactTime());
        break;
    case kGestureMove:
        if (event.getFingerCount() != mFingerCount)
            changeFingerCount(mFingerCount, event.getFingerCount());
        if (!passesFilter(event))
            break;
        if (mState == kManipulationChanged)
        {
            mPointerActive = true;
            fireGestureManipulation(event, kManipulationChanged);
        }
        else if (mState == kManipulationEnded)
        {
            mPointerActive = false;
            mTargetAction = kDragTranslate;
            if (event.getFingerCount() == 1)
            {
                PointerEventInfo press;
                press.location = mPressLocation;
                press.sourceType = kSourceMouse;
                if (!askDrag(press))
                    break;
            }
            mState = kManipulationBegan;
            fireGestureManipulation(event, kManipulationBegan);
            mState = kManipulationChanged;
        }
        break;
    case kGestureTouchUp:
        mPointerActive = false;
        mState = kManipulationEnded;
        if (mTargetAction == kDragNone)
            fireTouch(head, kTouchReleased, contactTime());
        else
            fireGestureManipulation(event, kManipulationEnded);
        break;
    default:
        break;
    }
}

void cManipulationEventProducer::onTapBehaviorRequest(cGestureEvent const& event, int& behavior,
                                                      zopMath::Inset<float>& bounds)
{
    mPointerActive = false;
    TapBehaviorRequestArg request;
    static_cast<PointerEventInfo&>(request) = PointerEventInfo(event);
    request.behavior = behavior;
    request.tapBounds = bounds;
    tapBehaviorEvent.fire(request);
    behavior = request.behavior;
    bounds = request.tapBounds;
}

} // namespace zopUI
