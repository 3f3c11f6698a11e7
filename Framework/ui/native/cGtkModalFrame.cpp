/*
 * Gives a dialog window modal behaviour: as it becomes displayable it is tied to its parent and
 * gets a key controller, and runModalLoop then blocks its caller while events are still
 * dispatched. Hiding the frame quits the loop. The frame must be displayable before the loop
 * starts.
 */
#include "ui/native/cGtkModalFrame.h"

#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"

#include <gtk/gtk.h>

namespace zopUI
{

namespace
{
// Both Enter keys and ISO Enter count as one key; 0 marks keys the frame does not look at.
int frameKey(unsigned keyValue)
{
    switch (keyValue)
    {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        return kKeyEnter;
    case GDK_KEY_Escape:
        return kKeyEscape;
    default:
        return 0;
    }
}
} // namespace

cGtkModalFrame::cGtkModalFrame(cComponent& frame) : cGtkWindow(frame, kTitled | kClosable) {}

cGtkModalFrame::~cGtkModalFrame()
{
    if (mLoop)
        g_main_loop_quit(mLoop);
}

void cGtkModalFrame::displayableWillChange(bool& displayable)
{
    // The base class runs first because it can change the flag through the reference, and the
    // window is read only after it returns.
    cGtkWindow::displayableWillChange(displayable);
    auto* const window = getToolkitWindow();
    auto const frame = std::dynamic_pointer_cast<cModalFrame>(getComponent());
    if (!displayable || !window || !frame)
        return;
    gtk_window_set_modal(window->gtkWindow(), TRUE);
    auto const parent = frame->parentWindow();
    auto const parentPeer =
        parent ? std::dynamic_pointer_cast<cGtkWindow>(parent->getNativeComponent()) : nullptr;
    if (parentPeer && parentPeer->getToolkitWindow())
        gtk_window_set_transient_for(window->gtkWindow(), parentPeer->getToolkitWindow()->gtkWindow());

    GtkEventController* const keys = gtk_event_controller_key_new();
    // In the capture phase the window sees Enter and Escape before the focused widget does. The
    // widget takes ownership of the controller when it is added.
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect(keys, "key-pressed",
                     G_CALLBACK(+[](GtkEventControllerKey*, guint keyValue, guint keyCode, GdkModifierType,
                                    gpointer data) -> gboolean
                                { return static_cast<cGtkModalFrame*>(data)->keyTyped(keyValue, keyCode); }),
                     this);
    gtk_widget_add_controller(GTK_WIDGET(window->gtkWindow()), keys);
}

void cGtkModalFrame::displayableChanged(bool displayable)
{
    cGtkWindow::displayableChanged(displayable);
    if (!displayable && mLoop)
        g_main_loop_quit(mLoop);
}

// Handled when the frame's key listeners consumed the key; Escape always
// belongs to the dialog.
bool cGtkModalFrame::keyTyped(unsigned keyValue, unsigned keyCode)
{
    int const key = frameKey(keyValue);
    auto const frame = std::dynamic_pointer_cast<cModalFrame>(getComponent());
    // Returning false lets the key travel on to the focused widget, as does an Enter that no
    // listener consumed.
    if (!key || !frame)
        return false;
    int const reply =
        frame->fireKeyEvent(cKeyEvent(kKeyTyped, int32_t(keyCode), key, 0, false, frame), frame);
    return reply == kKeyConsumed || key == kKeyEscape;
}

void cGtkModalFrame::runModalLoop()
{
    auto const frame = getComponent();
    // A frame that is already hidden would send no further change to quit the loop, so the call
    // returns at once.
    if (!frame || !frame->isDisplayable())
        return;
    GMainLoop* const loop = g_main_loop_new(nullptr, FALSE);
    // The outer loop is saved so that calls can nest: a quit ends only the innermost loop, and the
    // previous one becomes current again afterwards.
    GMainLoop* const outer = std::exchange(mLoop, loop);
    g_main_loop_run(loop);
    mLoop = outer;
    g_main_loop_unref(loop);
}

} // namespace zopUI
