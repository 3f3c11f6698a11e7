#pragma once

#include "math/Inset.h"
#include "uibase/ManipulationEventArg.h"

#include <cstdint>

namespace zopUI
{

enum TouchAction : int32_t
{
    kTouchContact = 0,
    kTouchHeld = 1,
    kTouchReleased = 2,
    kTouchTapped = 3,
    kTouchDoubleTapped = 4,
    kTouchNoTapped = 5
};

enum DragTargetAction : int32_t
{
    kDragNone = 0,
    kDragTranslate = 1,
    kDragRotate = 2
};

enum FingerCountFilterType : int32_t
{
    kFilterNone = 0,
    kFilterDelate = 1,
    kFilterMinimumFingerCount = 2,
    kFilterRequiredFingerCount = 3
};

enum TapBehavior : int32_t
{
    kDisableTaps = 0,
    kEnableSingleTap = 1,
    kWaitForSingleTap = 2,
    kWaitForDoubleTap = 4,
    kEnableLongPress = 8
};

// Where the pointer is, for hover feedback; present is false once it left.
struct HitTestEventArg
{
    zopMath::Point2<int> location;
    int32_t modifierKeys = 0;
    int32_t sourceType = kSourceGesture;
    bool pointerPresent = false;
};

// Contact, hold, release and taps, with the time since the contact in seconds.
struct TouchEventArg : PointerEventInfo
{
    int32_t action = kTouchContact;
    float contactTime = 0;

    TouchEventArg() = default;
    TouchEventArg(PointerEventInfo const& pointer, int32_t touchAction, float time)
        : PointerEventInfo(pointer), action(touchAction), contactTime(time)
    {
    }
};

// Which taps a gesture source should tell apart, and where.
struct TapBehaviorRequestArg : PointerEventInfo
{
    int32_t behavior = kDisableTaps;
    zopMath::Inset<float> tapBounds;
};

// May a drag start, and as what; listeners set the action and rotate origin.
struct DragNotificationEventArg : PointerEventInfo
{
    int32_t targetAction = kDragTranslate;
    zopMath::Point2<int> rotateOrigin;
};

// A change of the number of fingers; listeners may set a filter that later
// gestures must pass.
struct FingerCountChangedEventArg
{
    uint8_t previousFingerCount = 0;
    uint8_t fingerCount = 0;
    int32_t filterType = kFilterNone;
    int32_t filterValue = 0;

    void setDelate(int32_t value) { setFilter(kFilterDelate, value); }
    void setMinimumFingerCount(int32_t value) { setFilter(kFilterMinimumFingerCount, value); }
    void setRequiredFingerCount(int32_t value) { setFilter(kFilterRequiredFingerCount, value); }

private:
    void setFilter(int32_t type, int32_t value)
    {
        filterType = type;
        filterValue = value;
    }
};

} // namespace zopUI
