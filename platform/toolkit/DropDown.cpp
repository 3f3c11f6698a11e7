/*
 * Wraps GtkDropDown and GtkFrame as views. The drop-down keeps its items in a string list that the
 * widget shows directly, so edits to the list appear at once. Since GTK reports selection changes
 * made by code and by the user through the same signal, code raises a quiet flag around its own
 * changes to hold back the handler.
 */
#include "platform/toolkit/DropDown.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace platform::toolkit
{

DropDown::DropDown() : View(gtk_drop_down_new(G_LIST_MODEL(gtk_string_list_new(nullptr)), nullptr))
{
    // Borrowed: the widget owns the list, so the pointer is good only as long as the widget.
    mItems = GTK_STRING_LIST(gtk_drop_down_get_model(GTK_DROP_DOWN(widget())));
    g_signal_connect(widget(), "notify::selected",
                     G_CALLBACK(+[](GObject*, GParamSpec*, DropDown* self)
                                {
                                    if (!self->mQuiet && self->mOnSelected)
                                        self->mOnSelected(self->selected());
                                }),
                     this);
}

void DropDown::insertItem(size_t index, std::string const& text)
{
    index = std::min(index, itemCount());
    // Read before the splice, which can change the selection.
    size_t const before = selected();
    char const* const strings[] = {text.c_str(), nullptr};
    mQuiet = true;
    gtk_string_list_splice(mItems, guint(index), 0, strings);
    mQuiet = false;
    // GtkDropDown selects the first item of a list that was empty; the caller
    // decides the selection, so the same item stays selected, or none.
    select(before == kNone ? kNone : before + (index <= before ? 1 : 0));
}

void DropDown::removeItem(size_t index)
{
    if (index >= itemCount())
        return;
    // Removing the selected item can change the selection; the handler is not told, so callers
    // read selected() afterwards.
    mQuiet = true;
    gtk_string_list_remove(mItems, guint(index));
    mQuiet = false;
}

size_t DropDown::itemCount() const
{
    return g_list_model_get_n_items(G_LIST_MODEL(mItems));
}

std::string DropDown::itemText(size_t index) const
{
    char const* text = gtk_string_list_get_string(mItems, guint(index));
    return text ? text : "";
}

void DropDown::select(size_t index)
{
    // The flag does not nest: it is lowered at the end whatever it was before, so a caller must
    // not rely on it across this call.
    mQuiet = true;
    gtk_drop_down_set_selected(GTK_DROP_DOWN(widget()),
                               index < itemCount() ? guint(index) : GTK_INVALID_LIST_POSITION);
    mQuiet = false;
}

size_t DropDown::selected() const
{
    guint const index = gtk_drop_down_get_selected(GTK_DROP_DOWN(widget()));
    // GTK's invalid position is an unsigned int and kNone a size_t, which may be wider, so the
    // value is translated and not just cast.
    return index == GTK_INVALID_LIST_POSITION ? kNone : size_t(index);
}

void DropDown::setEnabled(bool enabled)
{
    gtk_widget_set_sensitive(widget(), enabled);
}

GroupFrame::GroupFrame(std::string const& title)
    : View(gtk_frame_new(title.empty() ? nullptr : title.c_str()))
{
}

void GroupFrame::setTitle(std::string const& title)
{
    // A null label removes the title, so an empty one takes no room.
    gtk_frame_set_label(GTK_FRAME(widget()), title.empty() ? nullptr : title.c_str());
}

std::string GroupFrame::title() const
{
    char const* label = gtk_frame_get_label(GTK_FRAME(widget()));
    return label ? label : "";
}

void GroupFrame::setContent(View& content)
{
    gtk_frame_set_child(GTK_FRAME(widget()), content.widget());
}

// The content's allocation inside the frame gives the margins; before layout
// they are measured from the label's height and the frame's border.
GroupFrame::sMargins GroupFrame::margins() const
{
    GtkWidget* child = gtk_frame_get_child(GTK_FRAME(widget()));
    int const width = gtk_widget_get_width(widget());
    int const height = gtk_widget_get_height(widget());
    graphene_rect_t bounds;
    // In a frame 200 wide, a child at x 8 with width 180 gives left 8 and right 200 - 188 = 12.
    if (child && width > 0 && gtk_widget_compute_bounds(child, widget(), &bounds))
        return {int(bounds.origin.x), int(bounds.origin.y), width - int(bounds.origin.x + bounds.size.width),
                height - int(bounds.origin.y + bounds.size.height)};
    int labelHeight = 0;
    if (GtkWidget* label = gtk_frame_get_label_widget(GTK_FRAME(widget())))
        gtk_widget_measure(label, GTK_ORIENTATION_VERTICAL, -1, nullptr, &labelHeight, nullptr, nullptr);
    // A label 17 high gives 1, 17, 1, 1; without a label the top is 1.
    return {1, std::max(1, labelHeight), 1, 1};
}

} // namespace platform::toolkit
