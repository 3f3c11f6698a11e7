#pragma once

#include "uibase/cMouseEvent.h"

#include <cstdint>
#include <memory>

namespace zopUI
{

class cComponent;

enum KeyEventType : int32_t
{
    kKeyPressed = 0,
    kKeyReleased = 1,
    kKeyTyped = 2
};

// The reply key listeners write next to the event: 1 passes it on, 0 consumed.
enum KeyEventAction : int32_t
{
    kKeyConsumed = 0,
    kKeyPassOn = 1
};

// One key event: its kind, the UTF-16 unit typed (or the platform's modifier
// word for a modifier change), the key's identity (0 none), the modifier bits
// and the component it was delivered to.
class cKeyEvent
{
public:
    cKeyEvent(int32_t type, int32_t rawKeyCode, int32_t key, int32_t modifiers, bool repeat,
              std::shared_ptr<cComponent> source)
        : mType(type), mRawKeyCode(rawKeyCode), mKey(key), mModifiers(modifiers), mRepeat(repeat),
          mSource(std::move(source))
    {
    }
    virtual ~cKeyEvent() = default;
    cKeyEvent(cKeyEvent const&) = default;
    cKeyEvent& operator=(cKeyEvent const&) = default;

    int32_t getType() const { return mType; }
    int32_t getRawKeyCode() const { return mRawKeyCode; }
    int32_t getKey() const { return mKey; }
    int32_t getModifiers() const { return mModifiers; }
    bool isOptionDown() const { return (mModifiers & kModifierOption) != 0; }
    bool isCommandDown() const { return (mModifiers & kModifierCommand) != 0; }
    bool isControlDown() const { return (mModifiers & kModifierControl) != 0; }
    bool isShiftDown() const { return (mModifiers & kModifierShift) != 0; }
    bool isRepeat() const { return mRepeat; }
    std::shared_ptr<cComponent> getSource() const { return mSource; }

    // The event as one line of an event log.
    zopCore::cString toString() const;

private:
    int32_t mType;
    int32_t mRawKeyCode;
    int32_t mKey;
    int32_t mModifiers;
    bool mRepeat;
    std::shared_ptr<cComponent> mSource;
};

} // namespace zopUI
