/*
 * Attaches a Control+Q shortcut to the GTK window behind a cWindow. The quit function is moved to
 * the heap and handed to the GTK action, which calls it through runQuit and frees it through
 * deleteQuit.
 */
#include "app/shell/QuitShortcut.h"

#include "platform/toolkit/Window.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkWindow.h"

#include <gtk/gtk.h>

#include <memory>

namespace Quoravex
{

namespace
{
gboolean runQuit(GtkWidget*, GVariant*, gpointer data)
{
    (*static_cast<std::function<void()>*>(data))();
    // TRUE tells GTK that the shortcut was handled.
    return TRUE;
}

void deleteQuit(gpointer data)
{
    delete static_cast<std::function<void()>*>(data);
}
} // namespace

void addQuitShortcut(zopUI::cWindow const& window, std::function<void()> quit)
{
    auto const peer = std::dynamic_pointer_cast<zopUI::cGtkWindow>(window.getNativeComponent());
    if (!peer || !peer->getToolkitWindow())
        return;
    GtkEventController* const controller = gtk_shortcut_controller_new();
    gtk_shortcut_controller_add_shortcut(
        GTK_SHORTCUT_CONTROLLER(controller),
        gtk_shortcut_new(
            gtk_shortcut_trigger_parse_string("<Control>q"),
            gtk_callback_action_new(runQuit, new std::function<void()>(std::move(quit)), deleteQuit)));
    // The widget takes ownership of the controller, so it is not released here.
    gtk_widget_add_controller(GTK_WIDGET(peer->getToolkitWindow()->gtkWindow()), controller);
}

} // namespace Quoravex
