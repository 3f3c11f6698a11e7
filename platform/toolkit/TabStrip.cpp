/*
 * Drives a GTK notebook with empty pages as a row of tabs. Calls from the program change the
 * notebook with mSelecting set, and the "switch-page" handler stays silent while it is, so the
 * chosen handler hears of the user's switches alone.
 */
#include "platform/toolkit/TabStrip.h"

#include <gtk/gtk.h>

namespace platform::toolkit
{

TabStrip::TabStrip() : mNotebook(gtk_notebook_new())
{
    addSubview(mNotebook);
    // Connected after the default handler, which does the switching, so selectedTab already gives
    // the new page when the handler runs.
    g_signal_connect_after(notebook(), "switch-page",
                           G_CALLBACK(+[](GtkNotebook*, GtkWidget*, guint page, TabStrip* self)
                                      {
                                          if (!self->mSelecting && self->mOnTabChosen)
                                              self->mOnTabChosen(int(page));
                                      }),
                           this);
}

TabStrip::~TabStrip()
{
    g_signal_handlers_disconnect_by_data(notebook(), this);
}

void TabStrip::insertTab(int index, std::string const& title)
{
    // The first page inserted becomes the current one, which emits "switch-page".
    mSelecting = true;
    gtk_notebook_insert_page(GTK_NOTEBOOK(notebook()), gtk_box_new(GTK_ORIENTATION_VERTICAL, 0),
                             gtk_label_new(title.c_str()), index);
    mSelecting = false;
}

void TabStrip::removeTab(int index)
{
    // Removing the current page makes the notebook switch to another.
    mSelecting = true;
    gtk_notebook_remove_page(GTK_NOTEBOOK(notebook()), index);
    mSelecting = false;
}

int TabStrip::tabCount() const
{
    return gtk_notebook_get_n_pages(GTK_NOTEBOOK(notebook()));
}

std::string TabStrip::tabTitle(int index) const
{
    GtkWidget* const page = gtk_notebook_get_nth_page(GTK_NOTEBOOK(notebook()), index);
    // An index past the tabs finds no page and gives an empty title.
    char const* const title =
        page ? gtk_notebook_get_tab_label_text(GTK_NOTEBOOK(notebook()), page) : nullptr;
    return title ? title : "";
}

void TabStrip::selectTab(int index)
{
    // GTK would take a negative index as the last page.
    if (index < 0 || index >= tabCount())
        return;
    mSelecting = true;
    gtk_notebook_set_current_page(GTK_NOTEBOOK(notebook()), index);
    mSelecting = false;
}

int TabStrip::selectedTab() const
{
    return gtk_notebook_get_current_page(GTK_NOTEBOOK(notebook()));
}

void TabStrip::setSize(double width, double height)
{
    mNotebook.setFrame({0, 0, width, height});
}

// The notebook's height with empty pages: the tab row and the frame's edges.
int TabStrip::tabRowHeight() const
{
    int minimum = 0;
    gtk_widget_measure(notebook(), GTK_ORIENTATION_VERTICAL, -1, &minimum, nullptr, nullptr, nullptr);
    return minimum;
}

} // namespace platform::toolkit
