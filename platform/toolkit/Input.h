#pragma once

#include <cstdint>
#include <string>

namespace platform::toolkit
{

// Modifier flags of the input records, at the bits the application's event
// code expects. On this desktop Control stands for Command and Alt for Option;
// the Super key stands for Control.
enum ModifierFlag : unsigned
{
    kShiftKey = 1u << 17,
    kControlKey = 1u << 18,
    kOptionKey = 1u << 19,
    kCommandKey = 1u << 20,
};

// Phases of a scroll gesture; 0 when the device reports none (a wheel).
enum ScrollPhase : unsigned
{
    kScrollPhaseNone = 0,
    kScrollPhaseBegan = 1,
    kScrollPhaseChanged = 4,
    kScrollPhaseEnded = 8,
};

// Pointer positions are in the view's points with the origin at its
// bottom-left corner, y growing upwards.
struct sPointerEvent
{
    enum class Kind
    {
        kDown,
        kUp,
        kMove,
        kDrag,
        kEnter,
        kLeave,
    };
    Kind mKind = Kind::kMove;
    double mX = 0;
    double mY = 0;
    // 1 primary, 2 middle, 3 secondary; 0 for motion without a button.
    unsigned mButton = 0;
    // 1 for a single click, 2 for a double click, ...
    int mClickCount = 0;
    unsigned mModifiers = 0;
    uint32_t mTime = 0;
};

struct sScrollEvent
{
    double mDeltaX = 0;
    double mDeltaY = 0;
    unsigned mPhase = kScrollPhaseNone;
    unsigned mModifiers = 0;
};

struct sKeyEvent
{
    bool mDown = true;
    // The toolkit's key value (after the keyboard layout) and the hardware code.
    unsigned mKeyValue = 0;
    unsigned mKeyCode = 0;
    // The text the key types, UTF-8; empty for keys that type none.
    std::string mCharacters;
    unsigned mModifiers = 0;
};

} // namespace platform::toolkit
