/*
 * Keeps a menu bar widget inside whichever header bar its window currently has. The constructor
 * places it once and then listens for title bar changes; each change runs place again, which moves
 * the bar or takes it out.
 */
#include "ui/native/cGtkMenuBarHost.h"

#include "platform/toolkit/HeaderBar.h"
#include "platform/toolkit/Window.h"

#include <gtk/gtk.h>

namespace zopUI
{

cGtkMenuBarHost::cGtkMenuBarHost(GtkWindow* window, std::shared_ptr<platform::toolkit::Menu> const& menu)
    : mWindow(platform::toolkit::ObjectRef<GtkWindow>::share(window)), mView(menu)
{
    g_signal_connect_swapped(window, "notify::titlebar",
                             G_CALLBACK(+[](cGtkMenuBarHost* self) { self->place(); }), this);
    place();
}

cGtkMenuBarHost::~cGtkMenuBarHost()
{
    // The handler holds a bare pointer to this object, so it is disconnected before anything else
    // is taken down.
    g_signal_handlers_disconnect_by_data(mWindow.get(), this);
    takeOut();
}

// Runs again from the title bar's change notice.
void cGtkMenuBarHost::place()
{
    // Asking for the header bar can give the window a new title bar, whose notice calls place
    // again; the flag makes that inner call return.
    if (mPlacing)
        return;
    mPlacing = true;
    GtkWidget* const header = platform::toolkit::windowHeaderBar(mWindow.get());
    GtkWidget* const bar = mView.widget();
    if (!header)
        takeOut();
    else if (gtk_widget_get_ancestor(bar, GTK_TYPE_HEADER_BAR) != header)
    {
        takeOut();
        platform::toolkit::addToHeaderBar(header, bar, true);
    }
    mPlacing = false;
}

void cGtkMenuBarHost::takeOut()
{
    GtkWidget* const bar = mView.widget();
    // The header is found from the bar itself, so a bar still in a replaced header is removed from
    // the right one; a bar in no header is left alone.
    if (GtkWidget* const header = gtk_widget_get_ancestor(bar, GTK_TYPE_HEADER_BAR))
        platform::toolkit::removeFromHeaderBar(header, bar);
}

} // namespace zopUI
