#pragma once

#include "ui/NativeEvent.h"

#include <cstdint>
#include <memory>

namespace zopUI
{

class cComponent;

// Turns a view's platform key events into the component's key records. A key
// press gives a "pressed" and a "typed" record, a release a "released" one,
// each with the first typed character as raw code and its key type (0 unless
// exactly one character was typed). Keys with Command are left to the menus,
// and a key that typed no character (a dead key) gives no record. A change of
// the modifier keys gives a "released" record with the old modifiers and a
// "pressed" one with the new, each left out when its modifiers are 0; the
// previous modifier word is shared by all producers.
class cNativeKeyEventProducer
{
public:
    explicit cNativeKeyEventProducer(std::weak_ptr<cComponent> component) : mComponent(std::move(component))
    {
    }
    virtual ~cNativeKeyEventProducer() = default;
    cNativeKeyEventProducer(cNativeKeyEventProducer const&) = delete;
    cNativeKeyEventProducer& operator=(cNativeKeyEventProducer const&) = delete;

    // Each answers whether a listener consumed a record.
    virtual bool keyDown(sNativeEvent const& event);
    virtual bool keyUp(sNativeEvent const& event);
    virtual bool flagsChanged(sNativeEvent const& event);

    // The modifier word of the last modifier change (tests start from 0).
    static void resetPreviousModifierFlags();

private:
    // The reply of the component's listeners; none when no record was made.
    bool fireKey(int32_t type, sNativeEvent const& event, bool alsoTyped);

    std::weak_ptr<cComponent> mComponent;
};

} // namespace zopUI
