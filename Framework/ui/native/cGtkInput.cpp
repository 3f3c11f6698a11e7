/*
 * Converts the toolkit's pointer, scroll and key records into native events and feeds them to the
 * peer's mouse and key producers. forwardGtkInput installs handlers that share one forwarder,
 * which holds the peer weakly, the options and the last pointer position. Pointer records update
 * that position, and scroll records, which are given none of their own, reuse it. Once the peer is
 * gone, input is dropped.
 */
#include "ui/native/cGtkInput.h"

#include "core/cString.h"
#include "platform/toolkit/View.h"
#include "ui/cNativeComponent.h"
#include "ui/cNativeKeyEventProducer.h"
#include "ui/cNativeMouseEventProducer.h"
#include "uibase/cMouseEvent.h"

#include <gdk/gdk.h>

namespace zopUI
{

namespace
{
using platform::toolkit::sPointerEvent;

// The function-key character of a key that types no text; 0 for others.
char16_t functionKeyCharacter(unsigned keyValue)
{
    switch (keyValue)
    {
    // Keypad arrows and page keys give the same characters as the main ones.
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        return kNativeUpArrowKey;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        return kNativeDownArrowKey;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        return kNativeLeftArrowKey;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        return kNativeRightArrowKey;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        return kNativePageUpKey;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        return kNativePageDownKey;
    default:
        return 0;
    }
}

// What one view hands to its peer; lives as long as the view's handlers.
struct sForwarder
{
    std::weak_ptr<cNativeComponent> mPeer;
    sGtkInputOptions mOptions;
    // The last pointer position, where scroll records are placed.
    double mX = 0;
    double mY = 0;

    void pointer(sPointerEvent const& event)
    {
        auto const peer = mPeer.lock();
        // The peer is locked before the filter runs, because a filter may capture the peer as a
        // bare pointer, as the 2D view's does. The lock also keeps the peer alive until the
        // handler returns.
        if (!peer || (mOptions.mPointerFilter && mOptions.mPointerFilter(event)))
            return;
        sNativeEvent const native = toNativeEvent(event);
        // A leave record does not move the stored position, so a later scroll is placed at the
        // last point seen inside the view.
        if (event.mKind != sPointerEvent::Kind::kLeave)
        {
            mX = event.mX;
            mY = event.mY;
        }
        auto const& mouse = peer->getMouseEventProducer();
        int32_t const button = toMouseButton(event.mButton);
        // The middle button never sends modifiers ahead of its presses, drags and releases. Moves
        // have no button and follow the option alone.
        bool const modifiersFirst = mOptions.mModifiersFirst && button != kButtonCenter;
        switch (event.mKind)
        {
        case sPointerEvent::Kind::kDown:
            if (modifiersFirst)
                peer->getKeyEventProducer()->flagsChanged(native);
            mouse->onMouseDown(native, button);
            break;
        case sPointerEvent::Kind::kDrag:
            if (modifiersFirst)
                peer->getKeyEventProducer()->flagsChanged(native);
            mouse->onMouseDragged(native, button);
            break;
        case sPointerEvent::Kind::kUp:
            if (modifiersFirst)
                peer->getKeyEventProducer()->flagsChanged(native);
            mouse->onMouseUp(native, button);
            break;
        case sPointerEvent::Kind::kMove:
            if (mOptions.mModifiersFirst)
                peer->getKeyEventProducer()->flagsChanged(native);
            mouse->onMouseMoved(native);
            break;
        case sPointerEvent::Kind::kEnter:
            mouse->onMouseEntered(native);
            break;
        case sPointerEvent::Kind::kLeave:
            mouse->onMouseExited(native);
            break;
        }
    }

    void scroll(platform::toolkit::sScrollEvent const& event)
    {
        auto const peer = mPeer.lock();
        if (!peer)
            return;
        sNativeEvent native;
        native.mX = mX;
        native.mY = mY;
        native.mDeltaX = event.mDeltaX;
        native.mDeltaY = event.mDeltaY;
        native.mPhase = event.mPhase;
        native.mModifierFlags = event.mModifiers;
        peer->getMouseEventProducer()->onScrollWheel(native);
    }

    bool key(platform::toolkit::sKeyEvent const& event)
    {
        auto const peer = mPeer.lock();
        if (!peer || !peer->getComponent())
            return false;
        sNativeEvent const native = toNativeEvent(event);
        auto const& keys = peer->getKeyEventProducer();
        // A modifier key goes out as a flag change, not as a key press or release, and is reported
        // as handled.
        if (modifierFlagOfKey(event.mKeyValue) != 0)
        {
            keys->flagsChanged(native);
            return true;
        }
        bool const consumed = event.mDown ? keys->keyDown(native) : keys->keyUp(native);
        // Text without the command flag counts as handled even if no listener consumed it. A plain
        // "a" therefore stops here, while an unconsumed Control+S returns false and goes on to the
        // desktop window. Arrow keys carry a function character, so they stop here too.
        bool const delivered = !(native.mModifierFlags & kNativeCommandFlag) && !native.mCharacters.empty();
        return consumed || delivered;
    }
};
} // namespace

int32_t toMouseButton(unsigned button)
{
    switch (button)
    {
    case 1:
        return kButtonLeft;
    case 2:
        return kButtonCenter;
    case 3:
        return kButtonRight;
    default:
        return kButtonNone;
    }
}

uint32_t modifierFlagOfKey(unsigned keyValue)
{
    switch (keyValue)
    {
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
        return kNativeShiftFlag;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
        // Control stands for the command flag, and the Super and Meta keys below stand for the
        // control flag; shortcut checks must use these meanings.
        return kNativeCommandFlag;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
        return kNativeOptionFlag;
    case GDK_KEY_Super_L:
    case GDK_KEY_Super_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R:
        return kNativeControlFlag;
    default:
        return 0;
    }
}

sNativeEvent toNativeEvent(platform::toolkit::sPointerEvent const& event)
{
    sNativeEvent native;
    native.mX = event.mX;
    native.mY = event.mY;
    native.mModifierFlags = event.mModifiers;
    // Milliseconds become seconds, and the floating divisor keeps the fraction: 1500 gives 1.5.
    native.mTimestamp = event.mTime / 1000.0;
    return native;
}

sNativeEvent toNativeEvent(platform::toolkit::sKeyEvent const& event)
{
    sNativeEvent native;
    native.mModifierFlags = event.mModifiers;
    if (uint32_t const flag = modifierFlagOfKey(event.mKeyValue))
    {
        // The desktop reports the modifiers as they were before this key.
        native.mModifierFlags = event.mDown ? native.mModifierFlags | flag : native.mModifierFlags & ~flag;
        return native;
    }
    // A function key wins over any typed text in the record; other keys have their text converted
    // to UTF-16.
    if (char16_t const function = functionKeyCharacter(event.mKeyValue))
        native.mCharacters = std::u16string(1, function);
    else
        native.mCharacters = zopCore::cString(event.mCharacters.c_str()).utf16();
    return native;
}

void forwardGtkInput(platform::toolkit::View& view, cNativeComponent& peer, sGtkInputOptions options)
{
    auto forwarder = std::make_shared<sForwarder>();
    // The peer must already be owned by a shared pointer, otherwise this weak pointer is empty and
    // every event is ignored.
    forwarder->mPeer = peer.weak_from_this();
    // Both switches are copied out before the options are moved into the forwarder.
    bool const scroll = options.mScroll, keys = options.mKeys;
    forwarder->mOptions = std::move(options);
    view.setPointerHandler([forwarder](sPointerEvent const& event) { forwarder->pointer(event); });
    if (scroll)
        view.setScrollHandler([forwarder](platform::toolkit::sScrollEvent const& event)
                              { forwarder->scroll(event); });
    if (keys)
        view.setKeyHandler([forwarder](platform::toolkit::sKeyEvent const& event)
                           { return forwarder->key(event); });
}

} // namespace zopUI
