#pragma once

#include "platform/toolkit/Input.h"
#include "ui/NativeEvent.h"

#include <functional>
#include <memory>

namespace platform::toolkit
{
class View;
}

namespace zopUI
{

class cNativeComponent;

// Which of a view's input goes to its peer's native producers.
struct sGtkInputOptions
{
    bool mScroll = true;
    bool mKeys = true;
    // Presses, drags and moves of the primary and secondary buttons first tell
    // the key producer the modifiers, so that a modifier changed while the
    // pointer was elsewhere reaches the key listeners before the mouse record.
    bool mModifiersFirst = true;
    // Sees each pointer event first; one it answers true for goes no further
    // (a view's context menu takes the secondary button).
    std::function<bool(platform::toolkit::sPointerEvent const&)> mPointerFilter;
};

// Hands the view's pointer, scroll and key input to the peer's native mouse
// and key producers (cNativeMouseEventProducer, cNativeKeyEventProducer). The
// view holds the peer weakly. A key that reached the component's key
// listeners (and through them its containers and window) is not passed on to
// the desktop window; keys with Control (the command key here) and keys that
// type nothing are.
void forwardGtkInput(platform::toolkit::View& view, cNativeComponent& peer, sGtkInputOptions options = {});

// The platform event of a pointer record (times in seconds) and of a key
// record: the typed text in UTF-16, the arrow and page keys as the function-key
// characters of the native key map, and a modifier key's flag added on its
// press and taken away on its release.
sNativeEvent toNativeEvent(platform::toolkit::sPointerEvent const& event);
sNativeEvent toNativeEvent(platform::toolkit::sKeyEvent const& event);
// The platform flag a modifier key stands for; 0 for other keys.
uint32_t modifierFlagOfKey(unsigned keyValue);
// The toolkit's button of a desktop button (1 primary, 2 middle, 3 secondary).
int32_t toMouseButton(unsigned button);

} // namespace zopUI
