#include "platform/toolkit/HeaderBar.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace platform::toolkit
{

namespace
{
constexpr int kHeaderRowSpacing = 6;
constexpr char kHeaderRowKey[] = "qrx-header-row";
constexpr char kHeaderPartKey[] = "qrx-header-part";

// What a child of the header bar's row is; the row holds them in this order.
enum class HeaderPart
{
    kStartButtons = 1,
    kMenuBar,
    kToolbar,
    kEndButtons
};

// The header bar's row, the whole width of the bar: the window's buttons at
// either end as the desktop places them, the menus after the first (given
// their natural width while the toolbar still gets its narrowest, else only
// their own narrowest), and the toolbar between, centred in the row where it
// can be, as the bar's title would be.
struct sHeaderRow
{
    GtkWidget mParent;
};
struct sHeaderRowClass
{
    GtkWidgetClass mParentClass;
};
gpointer gHeaderRowParentClass = nullptr;

HeaderPart partOf(GtkWidget* child)
{
    return HeaderPart(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(child), kHeaderPartKey)));
}

struct sWidths
{
    int mMinimum = 0;
    int mNatural = 0;
};

sWidths widthsOf(GtkWidget* row, HeaderPart part)
{
    sWidths widths;
    for (GtkWidget* child = gtk_widget_get_first_child(row); child;
         child = gtk_widget_get_next_sibling(child))
        if (partOf(child) == part && gtk_widget_get_visible(child))
            gtk_widget_measure(child, GTK_ORIENTATION_HORIZONTAL, -1, &widths.mMinimum, &widths.mNatural,
                               nullptr, nullptr);
    return widths;
}

void disposeHeaderRow(GObject* object)
{
    while (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(object)))
        gtk_widget_unparent(child);
    G_OBJECT_CLASS(gHeaderRowParentClass)->dispose(object);
}

// Across, the parts side by side with gaps between those that take room.
void measureHeaderRow(GtkWidget* widget, GtkOrientation orientation, int forSize, int* minimum, int* natural,
                      int* minimumBaseline, int* naturalBaseline)
{
    bool const across = orientation == GTK_ORIENTATION_HORIZONTAL;
    *minimum = *natural = 0;
    *minimumBaseline = *naturalBaseline = -1;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
    {
        if (!gtk_widget_get_visible(child))
            continue;
        int childMinimum = 0, childNatural = 0;
        gtk_widget_measure(child, orientation, across ? -1 : forSize, &childMinimum, &childNatural, nullptr,
                           nullptr);
        auto const add = [across](int& total, int part) {
            total = across ? total + (part > 0 && total > 0 ? kHeaderRowSpacing : 0) + part
                           : std::max(total, part);
        };
        add(*minimum, childMinimum);
        add(*natural, childNatural);
    }
}

void allocateHeaderRow(GtkWidget* widget, int width, int height, int baseline)
{
    int const gap = kHeaderRowSpacing;
    // A part's width and the gap after (or before) it; none for an empty part.
    auto const spanned = [gap](int partWidth) { return partWidth > 0 ? partWidth + gap : 0; };
    int const startButtons = widthsOf(widget, HeaderPart::kStartButtons).mNatural;
    int const endButtons = widthsOf(widget, HeaderPart::kEndButtons).mNatural;
    sWidths const menus = widthsOf(widget, HeaderPart::kMenuBar);
    sWidths const toolbar = widthsOf(widget, HeaderPart::kToolbar);
    int const menusX = spanned(startButtons);
    int const room = width - menusX - spanned(endButtons);
    int const menusWidth =
        room - spanned(toolbar.mMinimum) >= menus.mNatural ? menus.mNatural : menus.mMinimum;
    int const toolbarStart = menusX + spanned(menusWidth);
    int const toolbarEnd = width - spanned(endButtons);
    int const toolbarWidth = std::clamp(toolbarEnd - toolbarStart, toolbar.mMinimum, toolbar.mNatural);
    int const toolbarX =
        std::max(toolbarStart, std::min((width - toolbarWidth) / 2, toolbarEnd - toolbarWidth));
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
    {
        if (!gtk_widget_get_visible(child))
            continue;
        GtkAllocation box{0, 0, startButtons, height};
        switch (partOf(child))
        {
        case HeaderPart::kMenuBar:
            box = {menusX, 0, menusWidth, height};
            break;
        case HeaderPart::kToolbar:
            box = {toolbarX, 0, toolbarWidth, height};
            break;
        case HeaderPart::kEndButtons:
            box = {width - endButtons, 0, endButtons, height};
            break;
        default:
            break;
        }
        gtk_widget_size_allocate(child, &box, baseline);
    }
}

void initHeaderRowClass(gpointer klass, gpointer)
{
    gHeaderRowParentClass = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->dispose = disposeHeaderRow;
    GTK_WIDGET_CLASS(klass)->measure = measureHeaderRow;
    GTK_WIDGET_CLASS(klass)->size_allocate = allocateHeaderRow;
}

GType headerRowType()
{
    static GType const type =
        g_type_register_static_simple(GTK_TYPE_WIDGET, "QrxHeaderRow", sizeof(sHeaderRowClass),
                                      initHeaderRowClass, sizeof(sHeaderRow), nullptr, GTypeFlags(0));
    return type;
}

// Puts the child into the row before the first child of a later part.
void insertPart(GtkWidget* row, GtkWidget* child, HeaderPart part)
{
    g_object_set_data(G_OBJECT(child), kHeaderPartKey, GINT_TO_POINTER(int(part)));
    GtkWidget* before = nullptr;
    for (GtkWidget* other = gtk_widget_get_first_child(row); other && partOf(other) < part;
         other = gtk_widget_get_next_sibling(other))
        before = other;
    gtk_widget_insert_after(child, row, before);
}

// The header bar's row, made on first use as the bar's title, with the
// window's buttons in it instead of the bar's own.
GtkWidget* headerRow(GtkWidget* header)
{
    if (auto* const row = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(header), kHeaderRowKey)))
        return row;
    GtkWidget* const row = GTK_WIDGET(g_object_new(headerRowType(), nullptr));
    gtk_widget_set_hexpand(row, true);
    insertPart(row, gtk_window_controls_new(GTK_PACK_START), HeaderPart::kStartButtons);
    insertPart(row, gtk_window_controls_new(GTK_PACK_END), HeaderPart::kEndButtons);
    gtk_header_bar_set_show_title_buttons(GTK_HEADER_BAR(header), false);
    gtk_header_bar_set_title_widget(GTK_HEADER_BAR(header), row);
    g_object_set_data(G_OBJECT(header), kHeaderRowKey, row);
    return row;
}
} // namespace

void addToHeaderBar(GtkWidget* header, GtkWidget* widget, bool menuBar)
{
    GtkWidget* const row = headerRow(header);
    if (gtk_widget_get_parent(widget) != row)
        insertPart(row, widget, menuBar ? HeaderPart::kMenuBar : HeaderPart::kToolbar);
}

void removeFromHeaderBar(GtkWidget* header, GtkWidget* widget)
{
    if (gtk_widget_get_parent(widget) == headerRow(header))
        gtk_widget_unparent(widget);
}

GtkWidget* windowHeaderBar(GtkWindow* window)
{
    GtkWidget* const titlebar = gtk_window_get_titlebar(window);
    if (titlebar)
        return GTK_IS_HEADER_BAR(titlebar) ? titlebar : nullptr;
    GtkWidget* const bar = gtk_header_bar_new();
    gtk_window_set_titlebar(window, bar);
    return bar;
}

} // namespace platform::toolkit
