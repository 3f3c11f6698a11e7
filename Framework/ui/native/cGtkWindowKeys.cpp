/*
 * Turns GTK key signals into the model window's key events. The press and release handlers share
 * one record per attached window, and both go through handleKey, which treats modifier keys apart
 * from keys that the platform map knows and sends each event through fire. For a press, its answer
 * tells GTK whether the key was consumed or should travel on.
 */
#include "ui/native/cGtkWindowKeys.h"

#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cNativeKeyMap.h"
#include "ui/cWindow.h"

#include <gtk/gtk.h>

#include <set>

namespace zopUI
{

namespace
{
struct sWindowKeys
{
    // Weak, so the handlers don't keep a closed window alive; once it is gone, keys are reported
    // as not consumed.
    std::weak_ptr<cWindow> mWindow;
    std::set<unsigned> mHeld;
};

int modifierWord(GdkModifierType state)
{
    return (state & GDK_ALT_MASK ? kModifierOption : 0) | (state & GDK_CONTROL_MASK ? kModifierCommand : 0) |
           (state & (GDK_SUPER_MASK | GDK_META_MASK) ? kModifierControl : 0) |
           (state & GDK_SHIFT_MASK ? kModifierShift : 0);
}

// The modifier bit of a modifier key; 0 for other keys.
int modifierKeyBit(unsigned keyValue)
{
    switch (keyValue)
    {
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
        return kModifierShift;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
        return kModifierCommand;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
        return kModifierOption;
    case GDK_KEY_Super_L:
    case GDK_KEY_Super_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R:
        return kModifierControl;
    default:
        return 0;
    }
}

int fire(cWindow& window, int type, unsigned keyCode, int key, int modifiers, bool repeat)
{
    // The event shares ownership of the window, so the window must already be held by a
    // shared_ptr, as the lock in handleKey ensures.
    auto const self = std::static_pointer_cast<cComponent>(window.shared_from_this());
    return window.fireKeyEvent(cKeyEvent(type, int32_t(keyCode), key, modifiers, repeat, self), self);
}

bool handleKey(sWindowKeys& keys, bool down, unsigned keyValue, unsigned keyCode, GdkModifierType state)
{
    auto const window = keys.mWindow.lock();
    if (!window)
        return false;
    int const word = modifierWord(state);
    // GTK's state is the one before the event, so this key's own bit is corrected by hand.
    // Pressing Shift with Control held arrives as 2 and gives before 2, after 10; releasing it
    // arrives as 10 and gives before 10, after 2.
    if (int const bit = modifierKeyBit(keyValue))
    {
        int const before = down ? word & ~bit : word;
        int const after = down ? word | bit : word & ~bit;
        if (before != 0)
            fire(*window, kKeyReleased, keyCode, kKeyNone, before, false);
        if (after != 0)
            fire(*window, kKeyPressed, keyCode, kKeyNone, after, false);
        return false;
    }
    int const key = cNativeKeyMap::getKeyType(int(gdk_keyval_to_unicode(keyValue)));
    if (key == kKeyNone)
        return false;
    if (!down)
    {
        // Held keys are tracked by hardware code because Shift can change the character between
        // press and release.
        keys.mHeld.erase(keyCode);
        return fire(*window, kKeyReleased, keyCode, key, word, false) == kKeyConsumed;
    }
    bool const repeat = !keys.mHeld.insert(keyCode).second;
    // The pressed event's answer is dropped; the typed event decides whether the key was consumed.
    fire(*window, kKeyPressed, keyCode, key, word, repeat);
    return fire(*window, kKeyTyped, keyCode, key, word, repeat) == kKeyConsumed;
}
} // namespace

void attachWindowKeys(GtkWindow* toolkitWindow, std::weak_ptr<cWindow> window)
{
    GtkEventController* const controller = gtk_event_controller_key_new();
    auto* const keys = new sWindowKeys{std::move(window), {}};
    // The press closure owns the record and deletes it when the handler goes away; the release
    // handler borrows the same pointer.
    g_signal_connect_data(
        controller, "key-pressed",
        G_CALLBACK(+[](GtkEventControllerKey*, guint value, guint code, GdkModifierType state,
                       gpointer data) -> gboolean
                   { return handleKey(*static_cast<sWindowKeys*>(data), true, value, code, state); }),
        keys, +[](gpointer data, GClosure*) { delete static_cast<sWindowKeys*>(data); }, GConnectFlags(0));
    g_signal_connect(
        controller, "key-released",
        G_CALLBACK(+[](GtkEventControllerKey*, guint value, guint code, GdkModifierType state, gpointer data)
                   { handleKey(*static_cast<sWindowKeys*>(data), false, value, code, state); }),
        keys);
    // The widget takes over the controller's reference, so it is not released here.
    gtk_widget_add_controller(GTK_WIDGET(toolkitWindow), controller);
}

} // namespace zopUI
