#include "ui/cNativeKeyEventProducer.h"

#include "ui/cComponent.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cNativeKeyMap.h"

namespace zopUI
{

namespace
{
// The flag word of the last modifier change; key events arrive on the main
// thread only.
uint32_t gPreviousModifierFlags = 0;

constexpr uint32_t kKeyModifierFlags = kNativeOptionFlag | kNativeControlFlag | kNativeShiftFlag;

bool fire(cComponent& component, int32_t type, int32_t rawCode, int32_t key, int32_t modifiers)
{
    auto const self = component.shared_from_this();
    return component.fireKeyEvent(cKeyEvent(type, rawCode, key, modifiers, false, self), self) ==
           kKeyConsumed;
}
} // namespace

void cNativeKeyEventProducer::resetPreviousModifierFlags()
{
    gPreviousModifierFlags = 0;
}

bool cNativeKeyEventProducer::fireKey(int32_t type, sNativeEvent const& event, bool alsoTyped)
{
    auto const component = mComponent.lock();
    if (!component || (event.mModifierFlags & kNativeCommandFlag) || event.mCharacters.empty())
        return false;
    int32_t const raw = event.mCharacters.front();
    int32_t const key = event.mCharacters.size() == 1 ? cNativeKeyMap::getKeyType(raw) : kKeyNone;
    int32_t const modifiers = toModifierBits(event.mModifierFlags & kKeyModifierFlags);
    bool consumed = fire(*component, type, raw, key, modifiers);
    if (alsoTyped)
        consumed = fire(*component, kKeyTyped, raw, key, modifiers) || consumed;
    return consumed;
}

bool cNativeKeyEventProducer::keyDown(sNativeEvent const& event)
{
    return fireKey(kKeyPressed, event, true);
}

bool cNativeKeyEventProducer::keyUp(sNativeEvent const& event)
{
    return fireKey(kKeyReleased, event, false);
}

bool cNativeKeyEventProducer::flagsChanged(sNativeEvent const& event)
{
    auto const component = mComponent.lock();
    if (!component)
        return false;
    int32_t const now = toModifierBits(event.mModifierFlags);
    int32_t const before = toModifierBits(gPreviousModifierFlags);
    if (now == before)
        return true;
    auto const raw = static_cast<int32_t>(event.mModifierFlags);
    bool consumed = false;
    if (before != 0)
        consumed = fire(*component, kKeyReleased, raw, kKeyNone, before);
    gPreviousModifierFlags = event.mModifierFlags;
    if (now != 0)
        consumed = fire(*component, kKeyPressed, raw, kKeyNone, now) || consumed;
    return consumed;
}

} // namespace zopUI
