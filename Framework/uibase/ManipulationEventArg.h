#pragma once

#include "math/Point2.h"
#include "math/Vector2.h"
#include "uibase/cGestureEvent.h"
#include "uibase/cMouseEvent.h"

#include <cstdint>

namespace zopUI
{

enum SourceEventType : int32_t
{
    kSourceMouse = 0,
    kSourceGesture = 1
};

enum ManipulationState : int32_t
{
    kManipulationBegan = 0,
    kManipulationChanged = 1,
    kManipulationEnded = 2
};

// The pointer that an input record comes from: location in pixels (y grows
// downwards), mouse button (3 none), modifier bits, finger count and source.
struct PointerEventInfo
{
    zopMath::Point2<int> location;
    int32_t mouseButtonType = kButtonNone;
    int32_t modifierKeys = 0;
    uint8_t fingerCount = 0;
    int32_t sourceType = kSourceGesture;

    PointerEventInfo() = default;
    explicit PointerEventInfo(cMouseEvent const& event)
        : location(event.getPoint()), mouseButtonType(event.getButton()), modifierKeys(event.getModifiers()),
          sourceType(kSourceMouse)
    {
    }
    explicit PointerEventInfo(cGestureEvent const& event)
        : location{static_cast<int>(event.getLocation().x), static_cast<int>(event.getLocation().y)},
          fingerCount(static_cast<uint8_t>(event.getFingerCount()))
    {
    }

    // No button and no finger: a hover, which carries scroll steps.
    bool isHover() const { return mouseButtonType == kButtonNone && fingerCount == 0; }
    bool isShiftDown() const { return (modifierKeys & kModifierShift) != 0; }
};

// One step of a manipulation (drag, scroll, two-finger gesture) with its deltas
// and net values; a scroll step is a hover whose delta translation y holds the
// scroll amount.
struct ManipulationEventArg : PointerEventInfo
{
    zopMath::Vector2<float> deltaTranslation;
    float deltaRotateAngle = 0;
    float deltaScale = 1;
    zopMath::Vector2<float> netTranslation;
    float netRotateAngle = 0;
    float netScale = 1;
    int32_t state = kManipulationBegan;

    ManipulationEventArg() = default;
    explicit ManipulationEventArg(PointerEventInfo const& pointer) : PointerEventInfo(pointer) {}
    // Head, translations and angles from the gesture; both scales are its scale.
    explicit ManipulationEventArg(cGestureEvent const& event)
        : PointerEventInfo(event), deltaTranslation(event.getDeltaTranslation()),
          deltaRotateAngle(event.getDeltaRotateAngle()), deltaScale(event.getScale()),
          netTranslation(event.getNetTranslation()), netRotateAngle(event.getNetRotateAngle()),
          netScale(event.getScale())
    {
    }
    // A copy that replaces only the location.
    ManipulationEventArg(ManipulationEventArg const& other, zopMath::Point2<int> const& newLocation)
        : ManipulationEventArg(other)
    {
        location = newLocation;
    }
    ManipulationEventArg(ManipulationEventArg const&) = default;
    ManipulationEventArg& operator=(ManipulationEventArg const&) = default;
};

} // namespace zopUI
