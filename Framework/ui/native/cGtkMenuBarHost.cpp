#include "ui/native/cGtkMenuBarHost.h"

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
    GtkWindow* const window = mWindow.get();
    g_signal_handlers_disconnect_by_data(window, this);
    takeOut();
    if (mOwnHeaderBar && gtk_window_get_titlebar(window) == mOwnHeaderBar.get())
        gtk_window_set_titlebar(window, nullptr);
}

// Runs again from the title bar's change notice when it sets its own header bar.
void cGtkMenuBarHost::place()
{
    if (mPlacing)
        return;
    mPlacing = true;
    GtkWindow* const window = mWindow.get();
    GtkWidget* titlebar = gtk_window_get_titlebar(window);
    if (!titlebar)
    {
        if (!mOwnHeaderBar)
            mOwnHeaderBar = platform::toolkit::ObjectRef<GtkWidget>::adopt(gtk_header_bar_new());
        titlebar = mOwnHeaderBar.get();
        gtk_window_set_titlebar(window, titlebar);
    }
    GtkWidget* const bar = mView.widget();
    if (!GTK_IS_HEADER_BAR(titlebar))
        takeOut();
    else if (gtk_widget_get_ancestor(bar, GTK_TYPE_HEADER_BAR) != titlebar)
    {
        takeOut();
        gtk_header_bar_pack_start(GTK_HEADER_BAR(titlebar), bar);
    }
    if (titlebar != mOwnHeaderBar.get())
        mOwnHeaderBar = {};
    mPlacing = false;
}

void cGtkMenuBarHost::takeOut()
{
    GtkWidget* const bar = mView.widget();
    if (GtkWidget* const header = gtk_widget_get_ancestor(bar, GTK_TYPE_HEADER_BAR))
        gtk_header_bar_remove(GTK_HEADER_BAR(header), bar);
}

} // namespace zopUI
