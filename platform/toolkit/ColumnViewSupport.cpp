/*
 * Helps column views with row addresses as drag text, selection models, column set-up, header
 * titles and two kinds of cell. The functions keep no data of their own: what they show lives in
 * the GTK objects passed in, and later calls read it back from there. The cell functions depend on
 * the child order that newProgressOrTextCell sets up, and the header functions on the header being
 * the column view's first child. References are handled by hand, so who owns each object after a
 * call matters here.
 */
#include "platform/toolkit/ColumnViewSupport.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <charconv>
#include <sstream>

namespace platform::toolkit
{

// Separators go before each element but the first, so {{0, 2}, {1}} gives "0.2;1" and an empty
// list gives an empty text.
std::string encodeRowPaths(std::vector<RowPath> const& paths)
{
    std::ostringstream text;
    for (size_t p = 0; p < paths.size(); ++p)
    {
        text << (p ? ";" : "");
        for (size_t i = 0; i < paths[p].size(); ++i)
            text << (i ? "." : "") << paths[p][i];
    }
    return text.str();
}

// Splits at ';' into rows and then at '.' into indices. One malformed piece discards the whole
// result, so a drop never acts on part of a list. An empty text has no rows and also gives an
// empty list.
std::vector<RowPath> decodeRowPaths(std::string const& text)
{
    std::vector<RowPath> paths;
    std::istringstream rows(text);
    for (std::string row; std::getline(rows, row, ';');)
    {
        RowPath path;
        std::istringstream indices(row);
        for (std::string index; std::getline(indices, index, '.');)
        {
            size_t value = 0;
            auto const [end, error] = std::from_chars(index.data(), index.data() + index.size(), value);
            // The number must use up its whole piece: "1a" stops early at 'a', "-1" is no unsigned
            // number, "0..2" holds an empty piece, and a value too large for size_t sets the
            // error.
            if (index.empty() || error != std::errc() || end != index.data() + index.size())
                return {};
            path.push_back(value);
        }
        // A row without indices, such as the first one in ";1", addresses nothing.
        if (path.empty())
            return {};
        paths.push_back(std::move(path));
    }
    return paths;
}

ObjectRef<GtkSelectionModel> newSelectionModel(GListModel* rows, RowSelection kind)
{
    // The GTK selection constructors take over the reference they are given, so one is added here
    // and the caller keeps its own.
    GListModel* shared = G_LIST_MODEL(g_object_ref(rows));
    if (kind == RowSelection::kNone)
        return ObjectRef<GtkSelectionModel>::adopt(GTK_SELECTION_MODEL(gtk_no_selection_new(shared)));
    if (kind == RowSelection::kMultiple)
        return ObjectRef<GtkSelectionModel>::adopt(GTK_SELECTION_MODEL(gtk_multi_selection_new(shared)));
    GtkSingleSelection* single = gtk_single_selection_new(shared);
    // Autoselect is on by default and picks a row of a filled model at once. It goes off before
    // the selection is emptied, or a row would be picked again.
    gtk_single_selection_set_autoselect(single, FALSE);
    gtk_single_selection_set_can_unselect(single, TRUE);
    gtk_selection_model_unselect_all(GTK_SELECTION_MODEL(single));
    return ObjectRef<GtkSelectionModel>::adopt(GTK_SELECTION_MODEL(single));
}

// Rows at or past count are skipped and duplicates merge in the bitset. With rows {1, 7} and count
// 5, row 1 ends up selected and rows 0, 2, 3 and 4 unselected.
void selectPositions(GtkSelectionModel* selection, std::vector<size_t> const& rows, size_t count)
{
    GtkBitset* selected = gtk_bitset_new_empty();
    for (size_t row : rows)
        if (row < count)
            gtk_bitset_add(selected, static_cast<guint>(row));
    // The mask names the positions the call may change. It covers 0 to count - 1, so rows missing
    // from the set are deselected in the same step.
    GtkBitset* mask = gtk_bitset_new_range(0, static_cast<guint>(count));
    gtk_selection_model_set_selection(selection, selected, mask);
    gtk_bitset_unref(mask);
    gtk_bitset_unref(selected);
}

// Answers the positions in ascending order, as the bitset is walked; with nothing selected the
// iterator fails at once and the list stays empty.
std::vector<size_t> selectedPositions(GtkSelectionModel* selection)
{
    std::vector<size_t> rows;
    GtkBitset* selected = gtk_selection_model_get_selection(selection);
    GtkBitsetIter iter;
    guint row = 0;
    for (bool more = gtk_bitset_iter_init_first(&iter, selected, &row); more;
         more = gtk_bitset_iter_next(&iter, &row))
        rows.push_back(row);
    gtk_bitset_unref(selected);
    return rows;
}

// The new column takes over the caller's reference to the factory. A width of 120 is fixed, -1
// expands, and -2 sets neither, which leaves GTK to size the column by its cells.
void appendColumn(GtkColumnView* view, std::string const& title, int width, GtkListItemFactory* factory)
{
    GtkColumnViewColumn* column = gtk_column_view_column_new(title.c_str(), factory);
    if (width >= 0)
        gtk_column_view_column_set_fixed_width(column, width);
    else if (width == kColumnSharesSpace)
        gtk_column_view_column_set_expand(column, TRUE);
    gtk_column_view_append_column(view, column);
    // The view holds its own reference after the append, so the one from creation is dropped.
    g_object_unref(column);
}

// Looks through the direct children by type, because the header row comes before the list.
GtkWidget* columnViewList(GtkWidget* columnView)
{
    for (GtkWidget* child = gtk_widget_get_first_child(columnView); child;
         child = gtk_widget_get_next_sibling(child))
        if (GTK_IS_LIST_VIEW(child))
            return child;
    return nullptr;
}

void hideColumnViewHeader(GtkWidget* columnView)
{
    if (GtkWidget* header = gtk_widget_get_first_child(columnView))
        gtk_widget_set_visible(header, FALSE);
}

// Walks the header's title widgets and the column model in step, pairing them by index, and stops
// when either runs out.
void fitColumnViewTitles(GtkColumnView* view)
{
    GtkWidget* const header = gtk_widget_get_first_child(GTK_WIDGET(view));
    GListModel* const columns = gtk_column_view_get_columns(view);
    GtkWidget* title = header ? gtk_widget_get_first_child(header) : nullptr;
    for (guint index = 0; title && index < g_list_model_get_n_items(columns);
         ++index, title = gtk_widget_get_next_sibling(title))
    {
        // The model hands out a new reference, released at the end of the round; the title text
        // belongs to the column and is used before that.
        auto* const column = GTK_COLUMN_VIEW_COLUMN(g_list_model_get_item(columns, index));
        char const* const text = gtk_column_view_column_get_title(column);
        gtk_widget_set_tooltip_text(title, text && *text ? text : nullptr);
        // The title's text and the padding of its button, measured before the
        // header is realised (the title's own measure knows no style yet).
        constexpr int kTitlePadding = 24;
        PangoLayout* const layout = gtk_widget_create_pango_layout(title, text ? text : "");
        int textWidth = 0;
        pango_layout_get_pixel_size(layout, &textWidth, nullptr);
        g_object_unref(layout);
        int const needed = textWidth + kTitlePadding;
        // An unset width is -1 and stays so. A text 60 wide needs 84: a column fixed at 50 grows
        // to 84, one fixed at 100 is left alone.
        if (int const fixed = gtk_column_view_column_get_fixed_width(column); fixed >= 0 && fixed < needed)
            gtk_column_view_column_set_fixed_width(column, needed);
        g_object_unref(column);
    }
}

// Mixed is a flag beside the active state, so both are set each time; a cell reused for another
// row then keeps nothing of the last value.
void showCheckValue(GtkCheckButton* check, int value)
{
    gtk_check_button_set_inconsistent(check, value < 0);
    gtk_check_button_set_active(check, value > 0);
}

// GTK flips the active state before "toggled" but leaves the mixed flag alone. Active now
// therefore means 0 before, and a set flag still means -1.
int checkValueBeforeToggle(GtkCheckButton* check)
{
    if (gtk_check_button_get_inconsistent(check))
        return -1;
    return gtk_check_button_get_active(check) ? 0 : 1;
}

// With mixed allowed the clicks run 0, -1, 1, 0; without it they run 0, 1, 0.
int nextCheckValue(int shown, bool mixedAllowed)
{
    if (shown > 0)
        return 0;
    return shown == 0 && mixedAllowed ? -1 : 1;
}

// The label has to stay the first child: the functions below find it by that place and the bar as
// its next sibling.
GtkWidget* newProgressOrTextCell()
{
    GtkWidget* cell = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* label = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
    gtk_widget_set_vexpand(label, TRUE);
    gtk_box_append(GTK_BOX(cell), label);
    return cell;
}

GtkLabel* textOfProgressOrTextCell(GtkWidget* cell)
{
    return GTK_LABEL(gtk_widget_get_first_child(cell));
}

namespace
{
// Answers null when the cell has no bar yet and make is false, so cells that show just text never
// get one.
GtkProgressBar* progressBarOfCell(GtkWidget* cell, bool make)
{
    GtkWidget* bar = gtk_widget_get_next_sibling(gtk_widget_get_first_child(cell));
    if (!bar && make)
    {
        bar = gtk_progress_bar_new();
        gtk_widget_set_vexpand(bar, TRUE);
        gtk_widget_set_valign(bar, GTK_ALIGN_CENTER);
        gtk_box_append(GTK_BOX(cell), bar);
    }
    return bar ? GTK_PROGRESS_BAR(bar) : nullptr;
}
} // namespace

// Sets the visibility of both parts on each call, since a list cell may have shown another row's
// progress before.
void showProgressOrText(GtkWidget* cell, std::optional<double> const& fraction, std::string const& text,
                        int rowHeight)
{
    GtkLabel* label = textOfProgressOrTextCell(cell);
    GtkProgressBar* bar = progressBarOfCell(cell, fraction.has_value());
    gtk_widget_set_visible(GTK_WIDGET(label), !fraction);
    gtk_label_set_text(label, fraction ? "" : text.c_str());
    // No bar was ever made for this cell, so there is nothing to hide.
    if (!bar)
        return;
    gtk_widget_set_visible(GTK_WIDGET(bar), fraction.has_value());
    if (!fraction)
        return;
    // A source may report slightly outside the range, so 1.2 shows as a full bar.
    gtk_progress_bar_set_fraction(bar, std::clamp(*fraction, 0.0, 1.0));
    // A third of the row free above the bar.
    gtk_widget_set_margin_top(GTK_WIDGET(bar), rowHeight > 0 ? rowHeight / 3 : 0);
}

} // namespace platform::toolkit
