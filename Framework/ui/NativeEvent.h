#pragma once

#include <cstdint>
#include <string>

namespace zopUI
{

// Modifier flags of a platform event, at the bits the desktop layer reports
// them (on this desktop Control stands for Command, Alt for Option and Super
// for Control).
enum NativeModifierFlag : uint32_t
{
    kNativeShiftFlag = 1u << 17,
    kNativeControlFlag = 1u << 18,
    kNativeOptionFlag = 1u << 19,
    kNativeCommandFlag = 1u << 20,
};

// Phases of a scrolling gesture and of its momentum, as the platform gives
// them; 0 means none (a mouse wheel).
enum NativeScrollPhase : unsigned
{
    kNativePhaseNone = 0,
    kNativePhaseBegan = 1,
    kNativePhaseStationary = 2,
    kNativePhaseChanged = 4,
    kNativePhaseEnded = 8,
};

// The function-key characters the platform types for the arrow keys.
enum NativeFunctionKey : char16_t
{
    kNativeUpArrowKey = 63232,
    kNativeDownArrowKey = 63233,
    kNativeLeftArrowKey = 63234,
    kNativeRightArrowKey = 63235,
    kNativePageUpKey = 63276,
    kNativePageDownKey = 63277,
};

// One platform input event as the native producers read it: the pointer in
// the view's points with the origin at the view's bottom-left corner, the
// modifier flags, the time stamp in seconds, the scroll deltas and phases, and
// for keys the characters typed (UTF-16; empty for a dead key).
struct sNativeEvent
{
    double mX = 0;
    double mY = 0;
    uint32_t mModifierFlags = 0;
    double mTimestamp = 0;
    double mDeltaX = 0;
    double mDeltaY = 0;
    unsigned mPhase = kNativePhaseNone;
    unsigned mMomentumPhase = kNativePhaseNone;
    bool mDirectionInverted = false;
    std::u16string mCharacters;
};

// The modifier bits of the toolkit's records (1 Option, 2 Command, 4 Control,
// 8 Shift) of a platform flag word; other flags are ignored.
constexpr int32_t toModifierBits(uint32_t flags)
{
    return (flags & kNativeOptionFlag ? 1 : 0) | (flags & kNativeCommandFlag ? 2 : 0) |
           (flags & kNativeControlFlag ? 4 : 0) | (flags & kNativeShiftFlag ? 8 : 0);
}

} // namespace zopUI
