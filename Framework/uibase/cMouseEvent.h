/*
 * Carries one mouse or scroll event as a value, together with the constants its fields use and a
 * text form for logs. One constructor makes button and movement events, the other scroll events,
 * and the static with... functions derive changed copies and leave the source as it was. Copying
 * and assignment both go through copyValues, which leaves out the consumed flag, so handling one
 * copy does not mark another. toString uses the type, button and phase numbers as table indices,
 * so those enums and its tables must change together.
 */
#pragma once

#include "core/cString.h"
#include "math/Point2.h"
#include "math/Vector2.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace zopUI
{

// Values start at 1, leaving 0 for a default-constructed event. kMouseScroll must stay the
// highest, since toString uses it as the upper bound of its table.
enum MouseEventType : int32_t
{
    kMouseClicked = 1,
    kMouseDoubleClicked = 2,
    kMouseDragged = 3,
    kMouseEntered = 4,
    kMouseExited = 5,
    kMouseMoved = 6,
    kMousePressed = 7,
    kMousePressedAndHeld = 8,
    kMouseReleased = 9,
    kMouseScroll = 10
};

// The first three values index the button names in toString. kButtonNone is the default and keeps
// the button out of the log line.
enum MouseButton : int32_t
{
    kButtonLeft = 0,
    kButtonCenter = 1,
    kButtonRight = 2,
    kButtonNone = 3
};

// The first three values index the phase names in toString; kScrollNone is what events other than
// scrolls keep.
enum ScrollPhase : int32_t
{
    kScrollBegan = 0,
    kScrollChanged = 1,
    kScrollEnded = 2,
    kScrollNone = 3
};

// Modifier bits of mouse and key events.
enum ModifierKey : int32_t
{
    // Each key has its own bit, so keys combine by or: Command with Shift is 2 + 8 = 10.
    kModifierOption = 1,
    kModifierCommand = 2,
    kModifierControl = 4,
    kModifierShift = 8
};

// The glyphs of the modifier bits, in the order Option, Control, Shift, Command.
inline zopCore::cString modifierKeysToString(int32_t modifiers)
{
    // The order of the tests fixes the order of the glyphs, whatever the bit values: 10 gives
    // Shift, then Command. Without modifier bits the text is empty.
    std::string text;
    if (modifiers & kModifierOption)
        text += "\u2325";
    if (modifiers & kModifierControl)
        text += "\u2303";
    if (modifiers & kModifierShift)
        text += "\u21e7";
    if (modifiers & kModifierCommand)
        text += "\u2318";
    return zopCore::cString(text.c_str());
}

// "(x, y)".
inline std::string pointText(int x, int y)
{
    // The longest result, with both numbers at -2147483648, takes 26 characters and the
    // terminator, so 32 bytes suffice and the returned length is the length actually written.
    char text[32];
    int const length = std::snprintf(text, sizeof text, "(%d, %d)", x, y);
    return std::string(text, static_cast<size_t>(length));
}

// One mouse event as the native layer hands it to listeners: its kind, button,
// position in view points (top-left origin, y downwards), scroll amounts and
// modifier bits. Every copy starts unconsumed.
class cMouseEvent
{
public:
    cMouseEvent() = default;
    cMouseEvent(int32_t type, zopMath::Point2<int> const& point, int32_t button, int32_t modifiers)
        : mType(type), mButton(button), mPoint(point), mModifiers(modifiers)
    {
    }
    // A scroll event (type 10, no button).
    cMouseEvent(int32_t phase, zopMath::Vector2<float> const& delta, bool inverted,
                zopMath::Point2<int> const& point, int32_t modifiers)
        : mType(kMouseScroll), mPoint(point), mDelta(delta), mInverted(inverted), mScrollPhase(phase),
          mModifiers(modifiers)
    {
    }
    // The consumed flag is not copied and so takes its member default, false.
    cMouseEvent(cMouseEvent const& other) { copyValues(other); }
    cMouseEvent& operator=(cMouseEvent const& other)
    {
        copyValues(other);
        // An assigned-to event may already be consumed and copyValues does not touch the flag, so
        // it is cleared here. Assigning an event to itself clears it as well.
        mConsumed = false;
        return *this;
    }
    virtual ~cMouseEvent() = default;

    // Copies that replace one part.
    static cMouseEvent withType(cMouseEvent const& other, int32_t type)
    {
        // The copy is a plain cMouseEvent even when the source is of a derived class, and it
        // starts unconsumed even when the source was consumed.
        cMouseEvent copy(other);
        copy.mType = type;
        return copy;
    }
    static cMouseEvent withPointAndType(cMouseEvent const& other, zopMath::Point2<int> const& point,
                                        int32_t type)
    {
        cMouseEvent copy(other);
        copy.mPoint = point;
        copy.mType = type;
        return copy;
    }
    static cMouseEvent withModifiers(cMouseEvent const& other, int32_t modifiers)
    {
        cMouseEvent copy(other);
        copy.mModifiers = modifiers;
        return copy;
    }

    int32_t getType() const { return mType; }
    int32_t getButton() const { return mButton; }
    zopMath::Point2<int> const& getPoint() const { return mPoint; }
    zopMath::Vector2<float> const& getDelta() const { return mDelta; }
    bool isInverted() const { return mInverted; }
    int32_t getScrollPhase() const { return mScrollPhase; }
    int32_t getModifiers() const { return mModifiers; }
    bool isOptionDown() const { return (mModifiers & kModifierOption) != 0; }
    bool isCommandDown() const { return (mModifiers & kModifierCommand) != 0; }
    bool isControlDown() const { return (mModifiers & kModifierControl) != 0; }
    bool isShiftDown() const { return (mModifiers & kModifierShift) != 0; }
    bool isConsumed() const { return mConsumed; }
    // Const, with a mutable flag, so that code holding only a const reference can still mark the
    // event as handled.
    void consume() const { mConsumed = true; }

    // The event as one line of an event log.
    zopCore::cString toString() const
    {
        // The empty first entry lines the names up with the type values, so type 7 reads
        // "pressed".
        static char const* const kTypes[] = {
            "",      "clicked", "double clicked",   "dragged",  "entered", "exited",
            "moved", "pressed", "pressed and held", "released", "scroll"};
        static char const* const kButtons[] = {"Left", "Center", "Right"};
        static char const* const kPhases[] = {"Began", "Changed", "Ended"};
        std::string text = "Mouse Event: ";
        // The type is a plain integer and can hold any number, so it is checked before indexing;
        // an unknown type leaves the name blank.
        text += mType >= 1 && mType <= kMouseScroll ? kTypes[mType] : "";
        text += "\tPoint: " + pointText(mPoint.x, mPoint.y);
        // kButtonNone omits the field altogether, while another number outside 0 to 2 is logged as
        // "None".
        if (mButton != kButtonNone)
            text += std::string("\tButton: ") + (mButton >= 0 && mButton <= 2 ? kButtons[mButton] : "None");
        if (mType == kMouseScroll)
        {
            // The casts drop the fraction towards zero: a delta of (0.75, -1.9) is logged as (0,
            // -1).
            text += "\tDelta: " + pointText(static_cast<int>(mDelta.x), static_cast<int>(mDelta.y));
            text += std::string("\tInverted: ") + (mInverted ? "true" : "false");
            text += std::string("\tScroll Phase: ") +
                    (mScrollPhase >= 0 && mScrollPhase <= 2 ? kPhases[mScrollPhase] : "None");
        }
        if (mModifiers != 0)
            text += std::string("\tModifier Keys: ") + modifierKeysToString(mModifiers).getUTF8();
        return zopCore::cString(text.c_str());
    }

private:
    // Copies every field except mConsumed. A new field has to be added here, or copies and the
    // with... functions lose its value.
    void copyValues(cMouseEvent const& other)
    {
        mType = other.mType;
        mButton = other.mButton;
        mPoint = other.mPoint;
        mDelta = other.mDelta;
        mInverted = other.mInverted;
        mScrollPhase = other.mScrollPhase;
        mModifiers = other.mModifiers;
    }

    int32_t mType = 0;
    int32_t mButton = kButtonNone;
    zopMath::Point2<int> mPoint;
    zopMath::Vector2<float> mDelta;
    bool mInverted = false;
    int32_t mScrollPhase = kScrollNone;
    int32_t mModifiers = 0;
    mutable bool mConsumed = false;
};

} // namespace zopUI
