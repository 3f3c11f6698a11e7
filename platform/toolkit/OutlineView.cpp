/*
 * Shows a tree of rows, read from an OutlineSource, in a GtkColumnView inside a scrolled window. A
 * row is known by its path, the child indexes from the top down: {2, 0} is the first child of the
 * third top row. The tree model makes items carrying these paths as rows open, a selection model
 * wraps the tree, and a factory for each column builds cells and binds them to rows. Cells carry
 * the path too, so their handlers can tell the source which row was changed. While the view's
 * binding flag is set, the handlers that report changed values stay quiet.
 */
#include "platform/toolkit/OutlineView.h"

#include "platform/toolkit/Input.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace platform::toolkit
{

namespace
{
// Set on the items of the tree model and on cell widgets; each object owns its own copy of the
// path.
char const* const kPathKey = "qrx-row-path";
// The flags are packed into the pointer itself, so a missing entry reads as 0, no modifiers.
char const* const kModifiersKey = "qrx-modifiers";
char const* const kBoundTextKey = "qrx-bound-text";
// The value a toggle cell of pictures shows.
char const* const kValueKey = "qrx-toggle-value";

// Null for an object that has no path yet, such as a cell set up but not bound. The pointer dies
// when setPath runs again on the same object, so a caller that may cause a new binding has to copy
// the path first.
RowPath const* pathOf(gpointer object)
{
    return static_cast<RowPath const*>(g_object_get_data(G_OBJECT(object), kPathKey));
}

void setPath(gpointer object, RowPath path)
{
    // GObject runs the deleter when the entry is replaced as well as when the object goes, so
    // binding a cell again frees its earlier path.
    g_object_set_data_full(G_OBJECT(object), kPathKey, new RowPath(std::move(path)),
                           [](gpointer data) { delete static_cast<RowPath*>(data); });
}

// The items of the rows below parent, each carrying its path.
GListStore* newChildStore(OutlineSource& source, RowPath const& parent)
{
    GListStore* store = g_list_store_new(G_TYPE_OBJECT);
    size_t const count = source.childCount(parent);
    for (size_t i = 0; i < count; ++i)
    {
        GObject* item = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
        RowPath path = parent;
        // Below parent {2}, the item for i = 1 carries {2, 1}.
        path.push_back(i);
        setPath(item, std::move(path));
        // The store takes a reference of its own, so the one from g_object_new is released right
        // after. The store itself belongs to the caller.
        g_list_store_append(store, item);
        g_object_unref(item);
    }
    return store;
}

// Called by the tree model to learn what is below an item. Null marks a leaf, which gets no
// disclosure triangle; otherwise the tree model takes over the new store.
GListModel* createChildren(gpointer item, gpointer userData)
{
    auto& view = *static_cast<OutlineView*>(userData);
    RowPath const& path = *pathOf(item);
    if (view.source().childCount(path) == 0)
        return nullptr;
    return G_LIST_MODEL(newChildStore(view.source(), path));
}

} // namespace

// What the factory handlers and the cells of one column share. They keep a plain pointer to it, so
// a slot must stay at its address for as long as they can run.
struct OutlineView::sColumnSlot
{
    OutlineView* mView;
    // The column number the source is asked with.
    size_t mIndex;
    sOutlineColumn mColumn;
    // True for the column whose cells sit in a tree expander, which draws the indent and the
    // triangle.
    bool mOutlineColumn;
    // The list items of this column that GTK made, bound or not.
    std::vector<GtkListItem*> mItems;
};

namespace
{
// The child of a list item is the expander in the outline column and the cell itself in the
// others; this gives the cell in both cases.
GtkWidget* cellWidget(GtkWidget* child)
{
    return GTK_IS_TREE_EXPANDER(child) ? gtk_tree_expander_get_child(GTK_TREE_EXPANDER(child)) : child;
}

// Asked by GTK as a drag is about to start; returning null calls the drag off.
GdkContentProvider* prepareDrag(GtkDragSource* drag, double, double, OutlineView* view)
{
    GtkWidget* widget = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(drag));
    RowPath const* path = pathOf(widget);
    if (!view->rowsDraggable() || !path)
        return nullptr;
    // Dragging a selected row takes the whole selection along, dragging another row takes that one
    // alone. With {0} and {2} selected, a drag from {2} carries both and a drag from {5} only {5}.
    std::vector<RowPath> dragged = view->selectedRows();
    if (std::find(dragged.begin(), dragged.end(), *path) == dragged.end())
        dragged = {*path};
    GValue value = G_VALUE_INIT;
    g_value_init(&value, G_TYPE_STRING);
    g_value_set_string(&value, encodeRowPaths(dragged).c_str());
    GdkContentProvider* content = gdk_content_provider_new_for_value(&value);
    // The content provider has its own copy of the value, so this one can be cleared.
    g_value_unset(&value);
    return content;
}

gboolean acceptDrop(GtkDropTarget* target, GValue const* value, double, double, OutlineView* view)
{
    GtkWidget* widget = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(target));
    RowPath const* path = pathOf(widget);
    if (!path || !G_VALUE_HOLDS_STRING(value))
        return FALSE;
    std::vector<RowPath> const dragged = decodeRowPaths(g_value_get_string(value));
    // A text that yields no paths is refused without asking the source; otherwise the source moves
    // the rows and its answer tells GTK whether the drop was taken.
    return !dragged.empty() && view->source().dropAbove(dragged, *path);
}

// Makes the row able to start and take drags; the drag starts only while the
// outline allows it.
void addDragAndDrop(GtkWidget* widget, OutlineView* view)
{
    GtkDragSource* drag = gtk_drag_source_new();
    gtk_drag_source_set_actions(drag, GDK_ACTION_MOVE);
    g_signal_connect(drag, "prepare", G_CALLBACK(prepareDrag), view);
    gtk_widget_add_controller(widget, GTK_EVENT_CONTROLLER(drag));
    GtkDropTarget* drop = gtk_drop_target_new(G_TYPE_STRING, GDK_ACTION_MOVE);
    g_signal_connect(drop, "drop", G_CALLBACK(acceptDrop), view);
    gtk_widget_add_controller(widget, GTK_EVENT_CONTROLLER(drop));
}

// Declared ahead because setColumns connects them, while their bodies need the cell helpers
// defined further down.
void setupCell(GtkSignalListItemFactory*, GtkListItem* item, OutlineView::sColumnSlot* slot);
void bindCell(GtkSignalListItemFactory*, GtkListItem* item, OutlineView::sColumnSlot* slot);
void teardownCell(GtkSignalListItemFactory*, GtkListItem* item, OutlineView::sColumnSlot* slot);
} // namespace

OutlineView::OutlineView(OutlineSource& source)
    : View(gtk_scrolled_window_new()), mSource(source),
      mColumnView(GTK_COLUMN_VIEW(gtk_column_view_new(nullptr)))
{
    // Without horizontal scrolling the window is as wide as the columns ask for; only the rows
    // scroll.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget()), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_has_frame(GTK_SCROLLED_WINDOW(widget()), TRUE);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(widget()), GTK_WIDGET(mColumnView));
    // Puts a tree and a selection model in place before there are columns, so the methods that
    // read them have something to work on from the start.
    reload();
}

OutlineView::~OutlineView()
{
    // The cells' handlers point at this view: no row may be bound after it.
    gtk_column_view_set_model(mColumnView, nullptr);
    if (mSelection)
        g_signal_handlers_disconnect_by_data(mSelection.get(), this);
}

GtkColumnView* OutlineView::columnView() const
{
    return mColumnView;
}

// Expects a view without columns: cellAt finds a column by its place in mSlots while the source is
// asked with the slot's index, and the two agree when both count from 0.
void OutlineView::setColumns(std::vector<sOutlineColumn> const& columns, bool headerVisible)
{
    mHeaderVisible = headerVisible;
    bool outlineChosen = false;
    for (size_t index = 0; index < columns.size(); ++index)
    {
        // Only the first plain text column shows the tree structure. With the kinds check, text,
        // text, column 1 gets the expander and column 2 is an ordinary cell; editable text does
        // not count.
        bool const isText = columns[index].mKind == sOutlineColumn::Kind::kText;
        auto slot = std::make_unique<sColumnSlot>(
            sColumnSlot{this, index, columns[index], isText && !outlineChosen, {}});
        outlineChosen = outlineChosen || isText;
        GtkListItemFactory* factory = gtk_signal_list_item_factory_new();
        // The handlers get the address of the slot on the heap, which stays the same when the
        // unique_ptr moves into mSlots and when mSlots grows.
        g_signal_connect(factory, "setup", G_CALLBACK(setupCell), slot.get());
        g_signal_connect(factory, "bind", G_CALLBACK(bindCell), slot.get());
        g_signal_connect(factory, "teardown", G_CALLBACK(teardownCell), slot.get());
        appendColumn(mColumnView, headerVisible ? columns[index].mTitle : std::string(),
                     columns[index].mWidth, factory);
        mSlots.push_back(std::move(slot));
    }
    if (headerVisible)
        fitColumnViewTitles(mColumnView);
    else
        hideColumnViewHeader(GTK_WIDGET(mColumnView));
}

void OutlineView::setSelectionMode(SelectionMode mode)
{
    if (mode == mMode)
        return;
    mMode = mode;
    // The tree model is kept, so open rows stay open; only the selection model around it is new.
    installSelectionModel();
}

void OutlineView::setAlternatingRows(bool alternating)
{
    gtk_column_view_set_show_row_separators(mColumnView, alternating);
}

void OutlineView::reload()
{
    // The first FALSE makes the model hand out GtkTreeListRow objects, which bindCell and the
    // expanders need, rather than the items; the second leaves new rows closed. Open rows are
    // therefore lost on a reload: a caller who wants them back takes expandedRows() before it and
    // passes the paths to expand() in that order after it.
    mTree = ObjectRef<GtkTreeListModel>::adopt(gtk_tree_list_model_new(
        G_LIST_MODEL(newChildStore(mSource, {})), FALSE, FALSE, createChildren, this, nullptr));
    installSelectionModel();
}

// Wraps the present tree in a new selection model and shows it. The old model is disconnected
// first, so that it can't report to this view if something else still holds it.
void OutlineView::installSelectionModel()
{
    if (mSelection)
        g_signal_handlers_disconnect_by_data(mSelection.get(), this);
    mSelection = newSelectionModel(G_LIST_MODEL(mTree.get()), mMode);
    GtkSelectionModel* selection = mSelection.get();
    g_signal_connect(selection, "selection-changed",
                     G_CALLBACK(+[](GtkSelectionModel*, guint, guint, OutlineView* self)
                                {
                                    // Unselecting a row in keepSelectionRules emits this same
                                    // signal. The flag stops those inner calls, so the source
                                    // hears of the change once, after the rules have been applied.
                                    if (self->mFixingSelection)
                                        return;
                                    self->keepSelectionRules();
                                    self->mSource.selectionChanged();
                                }),
                     this);
    gtk_column_view_set_model(mColumnView, selection);
}

void OutlineView::keepSelectionRules()
{
    mFixingSelection = true;
    // selectedRows returns a list of its own, so taking rows out of the selection does not disturb
    // the loop.
    for (RowPath const& path : selectedRows())
        if (!mSource.rowSelectable(path))
            gtk_selection_model_unselect_item(mSelection.get(), static_cast<guint>(rowOf(path)));
    mFixingSelection = false;
}

size_t OutlineView::rowCount() const
{
    return g_list_model_get_n_items(G_LIST_MODEL(mTree.get()));
}

// Walks down one level per index: for {1, 0} it takes top row 1, then its child 0. Null for an
// empty path, an index past the end or a row below a closed one, as only rows under open parents
// exist in the model. The caller must release the returned reference.
GtkTreeListRow* OutlineView::rowForPath(RowPath const& path) const
{
    if (path.empty())
        return nullptr;
    GtkTreeListRow* row = gtk_tree_list_model_get_child_row(mTree.get(), static_cast<guint>(path[0]));
    for (size_t level = 1; row && level < path.size(); ++level)
    {
        GtkTreeListRow* child = gtk_tree_list_row_get_child_row(row, static_cast<guint>(path[level]));
        // Released on the failing step too, where child is null and the loop ends.
        g_object_unref(row);
        row = child;
    }
    return row;
}

// The position counts the rows now shown, so it changes as rows open and close. With {0} open and
// holding two children, the order is {0}, {0, 0}, {0, 1}, {1}, and {1} is row 3. A row inside a
// closed parent answers -1.
long OutlineView::rowOf(RowPath const& path) const
{
    GtkTreeListRow* row = rowForPath(path);
    if (!row)
        return -1;
    long const position = gtk_tree_list_row_get_position(row);
    g_object_unref(row);
    return position;
}

// The reverse of rowOf; an index past the last shown row gives an empty path.
RowPath OutlineView::pathOfRow(size_t index) const
{
    GtkTreeListRow* row = gtk_tree_list_model_get_row(mTree.get(), static_cast<guint>(index));
    if (!row)
        return {};
    gpointer item = gtk_tree_list_row_get_item(row);
    // Copied while the item is still held, since the path belongs to the item.
    RowPath path = *pathOf(item);
    g_object_unref(item);
    g_object_unref(row);
    return path;
}

bool OutlineView::isExpanded(RowPath const& path) const
{
    GtkTreeListRow* row = rowForPath(path);
    bool const expanded = row && gtk_tree_list_row_get_expanded(row);
    if (row)
        g_object_unref(row);
    return expanded;
}

// Answers false only when the row can't be reached; a leaf answers true and stays as it is.
bool OutlineView::expand(RowPath const& path, bool withChildren)
{
    GtkTreeListRow* row = rowForPath(path);
    if (!row)
        return false;
    // The row must open before the recursion, because rowForPath can reach its children only from
    // then on.
    gtk_tree_list_row_set_expanded(row, TRUE);
    g_object_unref(row);
    if (withChildren)
    {
        size_t const count = mSource.childCount(path);
        RowPath child = path;
        child.push_back(0);
        for (size_t i = 0; i < count; ++i)
        {
            child.back() = i;
            // The source is asked first, so the walk visits just the children that have rows of
            // their own.
            if (mSource.childCount(child) > 0)
                expand(child, true);
        }
    }
    return true;
}

bool OutlineView::collapse(RowPath const& path, bool withChildren)
{
    GtkTreeListRow* row = rowForPath(path);
    if (!row)
        return false;
    // Children first: they are shown only while their parent is expanded.
    if (withChildren && gtk_tree_list_row_get_expanded(row))
    {
        RowPath child = path;
        child.push_back(0);
        for (size_t i = 0, count = mSource.childCount(path); i < count; ++i)
        {
            child.back() = i;
            collapse(child, true);
        }
    }
    gtk_tree_list_row_set_expanded(row, FALSE);
    g_object_unref(row);
    return true;
}

// Goes through the shown rows from top to bottom, so a parent comes before its children, and an
// open row is found only while all its parents are open.
std::vector<RowPath> OutlineView::expandedRows() const
{
    std::vector<RowPath> expanded;
    size_t const count = rowCount();
    for (size_t index = 0; index < count; ++index)
    {
        GtkTreeListRow* row = gtk_tree_list_model_get_row(mTree.get(), static_cast<guint>(index));
        if (gtk_tree_list_row_get_expanded(row))
        {
            gpointer item = gtk_tree_list_row_get_item(row);
            expanded.push_back(*pathOf(item));
            g_object_unref(item);
        }
        g_object_unref(row);
    }
    return expanded;
}

// Paths without a shown row are left out: nothing is opened to reach them, so expand the parents
// first.
void OutlineView::select(std::vector<RowPath> const& paths)
{
    std::vector<size_t> rows;
    for (RowPath const& path : paths)
        if (long const row = rowOf(path); row >= 0)
            rows.push_back(static_cast<size_t>(row));
    selectPositions(mSelection.get(), rows, rowCount());
}

// Answers with paths rather than positions, which would shift as soon as a row above opens or
// closes.
std::vector<RowPath> OutlineView::selectedRows() const
{
    std::vector<RowPath> paths;
    for (size_t row : selectedPositions(mSelection.get()))
        paths.push_back(pathOfRow(row));
    return paths;
}

// Finds the list item's child, which is the expander in the outline column. GTK makes list items
// for the rows in and near the visible part only, so a row scrolled far away gives null even
// though it exists.
GtkWidget* OutlineView::cellAt(RowPath const& path, size_t column) const
{
    if (column >= mSlots.size())
        return nullptr;
    for (GtkListItem* item : mSlots[column]->mItems)
    {
        GtkWidget* child = gtk_list_item_get_child(item);
        RowPath const* shown = child ? pathOf(child) : nullptr;
        // A list item waiting for reuse still carries the path of its last row on its child, so it
        // counts only while it has an item.
        if (gtk_list_item_get_item(item) && shown && *shown == path)
            return child;
    }
    return nullptr;
}

// The cell's widget fills its column but for the row's padding: the list item's
// cell widget around it is the column's full share.
std::optional<sRect> OutlineView::cellBounds(RowPath const& path, size_t column) const
{
    GtkWidget* cell = cellAt(path, column);
    GtkWidget* frame = cell ? gtk_widget_get_parent(cell) : nullptr;
    graphene_rect_t bounds;
    // The bounds are relative to the scrolled window, so they move with scrolling. A cell whose
    // frame is not mapped has none.
    if (!frame || !gtk_widget_get_mapped(frame) || !gtk_widget_compute_bounds(frame, widget(), &bounds))
        return std::nullopt;
    return sRect{bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height};
}

sRect OutlineView::getCellRect(RowPath const& path, size_t column) const
{
    return cellBounds(path, column).value_or(sRect{});
}

// Takes the top and height from the cell in column 0 and the width from the whole column view; the
// rectangle is empty when that cell is not there.
sRect OutlineView::getRowRect(RowPath const& path) const
{
    auto const cell = cellBounds(path, 0);
    return cell ? sRect{0, cell->mY, static_cast<double>(gtk_widget_get_width(GTK_WIDGET(mColumnView))),
                        cell->mHeight}
                : sRect{};
}

// Does nothing for a row without a cell at the moment or a column of another kind, so a row far
// out of view has to be scrolled to first.
void OutlineView::editCell(RowPath const& path, size_t column)
{
    GtkWidget* child = cellAt(path, column);
    GtkWidget* cell = child ? cellWidget(child) : nullptr;
    if (cell && GTK_IS_EDITABLE_LABEL(cell))
        gtk_editable_label_start_editing(GTK_EDITABLE_LABEL(cell));
}

// Takes a position among the shown rows, as rowOf gives it, not a path. The action belongs to the
// list inside the column view and wants an unsigned 32-bit parameter, hence the cast.
void OutlineView::scrollToRow(size_t row)
{
    if (GtkWidget* list = columnViewList(GTK_WIDGET(mColumnView)))
        gtk_widget_activate_action(list, "list.scroll-to-item", "u", static_cast<guint>(row));
}

namespace
{
// Notes the modifiers held at every press on a cell, before the cell's own
// handlers run, for the click or change it makes.
void watchModifiers(GtkWidget* cell)
{
    GtkGesture* press = gtk_gesture_click_new();
    // Button 0 stands for any button. The capture phase reaches this gesture before the handlers
    // that make the click or toggle, so the flags are in place when those read them.
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(press), 0);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(press), GTK_PHASE_CAPTURE);
    g_signal_connect(press, "pressed",
                     G_CALLBACK(+[](GtkGestureClick* gesture, int, double, double, gpointer)
                                {
                                    auto* controller = GTK_EVENT_CONTROLLER(gesture);
                                    unsigned const state = toModifierFlags(
                                        gtk_event_controller_get_current_event_state(controller));
                                    g_object_set_data(G_OBJECT(gtk_event_controller_get_widget(controller)),
                                                      kModifiersKey, GUINT_TO_POINTER(state));
                                }),
                     nullptr);
    gtk_widget_add_controller(cell, GTK_EVENT_CONTROLLER(press));
}

// The handlers clear the entry after reading it, so a toggle made later from the keyboard does not
// inherit the modifiers of an old press.
unsigned modifiersOf(GtkWidget* cell)
{
    return GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(cell), kModifiersKey));
}

// GTK has already switched the button when this runs, so the earlier value is worked out first and
// the next one derived from it. The new value is shown at once, then offered to the source, and
// the earlier one comes back if the source refuses.
void checkToggled(GtkCheckButton* button, OutlineView::sColumnSlot* s)
{
    RowPath const* path = pathOf(button);
    if (s->mView->isBinding() || !path)
        return;
    int const before = checkValueBeforeToggle(button);
    int const value = nextCheckValue(before, s->mColumn.mMixedAllowed);
    // A copy, because the source may rebuild or rebind rows during the call and so free the path
    // held by the button.
    RowPath const row = *path;
    // Showing a value can emit "toggled" again; with the flag set, that inner call returns at its
    // first test.
    s->mView->setBinding(true);
    showCheckValue(button, value);
    s->mView->setBinding(false);
    if (!s->mView->source().checkChanged(row, s->mIndex, value, modifiersOf(GTK_WIDGET(button)),
                                         GTK_WIDGET(button)))
    {
        s->mView->setBinding(true);
        showCheckValue(button, before);
        s->mView->setBinding(false);
    }
    g_object_set_data(G_OBJECT(button), kModifiersKey, nullptr);
}

// A toggle cell of pictures shows the picture of the value its source holds.
void showPictureToggle(GtkWidget* cell, OutlineView::sColumnSlot const& slot, RowPath const& row)
{
    OutlineSource& source = slot.mView->source();
    // The value is kept beside the picture because a picture can't be read back as on or off when
    // the next click comes.
    g_object_set_data(G_OBJECT(cell), kValueKey, GINT_TO_POINTER(source.checkValue(row, slot.mIndex)));
    showCellPictures(cell, source.pictures(row, slot.mIndex));
}

// A click on a toggle's picture asks for on from off or mixed, and for off
// from on; the cell then shows the value its source holds (the old one when
// the change was not taken).
void pictureToggleClicked(GtkWidget* cell, void* data)
{
    auto* slot = static_cast<OutlineView::sColumnSlot*>(data);
    RowPath const* path = pathOf(cell);
    if (slot->mView->isBinding() || !path)
        return;
    RowPath const row = *path;
    int const shown = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(cell), kValueKey));
    unsigned const modifiers = modifiersOf(cell);
    g_object_set_data(G_OBJECT(cell), kModifiersKey, nullptr);
    slot->mView->source().checkChanged(row, slot->mIndex, shown > 0 ? 0 : 1, modifiers, cell);
    // The change may have bound the cell to another row meanwhile.
    if (RowPath const* now = pathOf(cell); now && *now == row)
        showPictureToggle(cell, *slot, row);
}

void pictureButtonClicked(GtkWidget* cell, void* data)
{
    auto* slot = static_cast<OutlineView::sColumnSlot*>(data);
    unsigned const modifiers = modifiersOf(cell);
    g_object_set_data(G_OBJECT(cell), kModifiersKey, nullptr);
    // The click may replace the rows, and with them the path the cell holds.
    if (RowPath const* path = pathOf(cell))
        slot->mView->source().buttonClicked(RowPath(*path), slot->mIndex, modifiers, cell);
}

GtkWidget* newEditableTextCell(OutlineView::sColumnSlot* slot)
{
    GtkWidget* label = gtk_editable_label_new("");
    g_signal_connect(
        label, "notify::editing",
        G_CALLBACK(+[](GtkEditableLabel* edited, GParamSpec*, OutlineView::sColumnSlot* s)
                   {
                       RowPath const* path = pathOf(edited);
                       // The property changes at the start and at the end of editing; only the end
                       // goes on from here, and only for a cell that has a row and is not being
                       // filled.
                       if (gtk_editable_label_get_editing(edited) || s->mView->isBinding() || !path)
                           return;
                       // The copy of the text that bindCell left on the cell; an edit that ends
                       // with the same text is not reported.
                       auto const* bound =
                           static_cast<char const*>(g_object_get_data(G_OBJECT(edited), kBoundTextKey));
                       std::string const text = gtk_editable_get_text(GTK_EDITABLE(edited));
                       if (!bound || text != bound)
                           s->mView->source().textEdited(*path, s->mIndex, text);
                   }),
        slot);
    return label;
}

// An Option-click on the outline column's cell, its disclosure triangle
// included: the row's context menu when the source shows one, else the
// row's whole subtree opens or closes. The click goes no further.
void watchOptionClicks(GtkWidget* expander, OutlineView::sColumnSlot* slot)
{
    GtkGesture* press = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(press), GDK_BUTTON_PRIMARY);
    // Capturing lets this run before the triangle's own click handling, which would otherwise open
    // or close the single row.
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(press), GTK_PHASE_CAPTURE);
    g_signal_connect(
        press, "pressed",
        G_CALLBACK(+[](GtkGestureClick* gesture, int, double, double, OutlineView::sColumnSlot* s)
                   {
                       auto* controller = GTK_EVENT_CONTROLLER(gesture);
                       GtkWidget* widget = gtk_event_controller_get_widget(controller);
                       RowPath const* path = pathOf(widget);
                       // A click without Option is left unclaimed and goes on to the triangle and
                       // the row as usual.
                       if (!path ||
                           !(gtk_event_controller_get_current_event_state(controller) & GDK_ALT_MASK))
                           return;
                       gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_CLAIMED);
                       // Opening or closing the subtree may bind this widget to another row, which
                       // frees the path it holds, while expand and collapse still work from the
                       // one they were given.
                       RowPath const row = *path;
                       OutlineView& view = *s->mView;
                       if (view.source().textCellOptionClicked(row, s->mIndex, widget))
                           return;
                       if (view.isExpanded(row))
                           view.collapse(row, true);
                       else
                           view.expand(row, true);
                   }),
        slot);
    gtk_widget_add_controller(expander, GTK_EVENT_CONTROLLER(press));
}

// Runs when GTK makes a list item, before it has a row. The widget and its handlers are built once
// and then serve many rows: the slot tells a handler the column, and the path that bindCell puts
// on the widget tells it the row.
void setupCell(GtkSignalListItemFactory*, GtkListItem* item, OutlineView::sColumnSlot* slot)
{
    using Kind = sOutlineColumn::Kind;
    GtkWidget* cell = nullptr;
    switch (slot->mColumn.mKind)
    {
    case Kind::kText:
        // A plain text cell can show a progress bar as well; bindCell decides from the source
        // which it shows.
        cell = newProgressOrTextCell();
        break;
    case Kind::kEditableText:
        cell = newEditableTextCell(slot);
        break;
    case Kind::kPlaceholder:
        // The text is the same in all rows, so bindCell has nothing to fill in for this kind.
        cell = gtk_label_new(slot->mColumn.mCellText.c_str());
        break;
    case Kind::kCheck:
        if (slot->mColumn.mPictures)
            cell = newPictureCell(pictureToggleClicked, slot);
        else
        {
            cell = gtk_check_button_new();
            gtk_widget_set_halign(cell, GTK_ALIGN_CENTER);
            g_signal_connect(cell, "toggled", G_CALLBACK(checkToggled), slot);
        }
        // A check box says what it switches; the header names it too, where shown.
        if (slot->mView->isHeaderVisible() && !slot->mColumn.mTitle.empty())
            gtk_widget_set_tooltip_text(cell, slot->mColumn.mTitle.c_str());
        watchModifiers(cell);
        break;
    case Kind::kButton:
        if (slot->mColumn.mPictures)
        {
            cell = newPictureCell(pictureButtonClicked, slot);
            watchModifiers(cell);
            break;
        }
        cell = gtk_button_new_with_label(slot->mColumn.mCellText.c_str());
        g_signal_connect(cell, "clicked",
                         G_CALLBACK(+[](GtkButton* button, OutlineView::sColumnSlot* s)
                                    {
                                        if (RowPath const* path = pathOf(button))
                                            s->mView->source().buttonClicked(*path, s->mIndex,
                                                                             modifiersOf(GTK_WIDGET(button)),
                                                                             GTK_WIDGET(button));
                                        g_object_set_data(G_OBJECT(button), kModifiersKey, nullptr);
                                    }),
                         slot);
        watchModifiers(cell);
        break;
    }
    GtkWidget* child = cell;
    // The expander becomes the list item's child and the cell moves inside it, which is why
    // bindCell and cellAt have to tell the two apart.
    if (slot->mOutlineColumn)
    {
        child = gtk_tree_expander_new();
        gtk_tree_expander_set_child(GTK_TREE_EXPANDER(child), cell);
        watchOptionClicks(child, slot);
    }
    // Rows are dragged and dropped on by their first column only. The handlers sit on the outer
    // widget, so they read the path from there.
    if (slot->mIndex == 0)
        addDragAndDrop(child, slot->mView);
    gtk_list_item_set_child(item, child);
    // Recorded so that cellAt can search the column's live cells; teardownCell takes it out again.
    slot->mItems.push_back(item);
}

// mItems holds plain pointers without references, so an item must leave the list before GTK lets
// go of it.
void teardownCell(GtkSignalListItemFactory*, GtkListItem* item, OutlineView::sColumnSlot* slot)
{
    slot->mItems.erase(std::remove(slot->mItems.begin(), slot->mItems.end(), item), slot->mItems.end());
}

// Runs whenever a list item gets a row, also one that showed another row before, so whatever
// depends on the row is set anew here.
void bindCell(GtkSignalListItemFactory*, GtkListItem* item, OutlineView::sColumnSlot* slot)
{
    GtkTreeListRow* row = GTK_TREE_LIST_ROW(gtk_list_item_get_item(item));
    GtkWidget* child = gtk_list_item_get_child(item);
    GtkWidget* cell = cellWidget(child);
    gpointer object = gtk_tree_list_row_get_item(row);
    // Copied before the item is released, and used in the calls to the source below.
    RowPath const path = *pathOf(object);
    g_object_unref(object);
    // The expander takes its indent and the state of its triangle from the row.
    if (GTK_IS_TREE_EXPANDER(child))
        gtk_tree_expander_set_list_row(GTK_TREE_EXPANDER(child), row);
    setPath(cell, path);
    // The drag and Option-click handlers look for the path on the expander, the value and click
    // handlers on the cell inside, so both need one.
    if (child != cell)
        setPath(child, path);
    OutlineSource& source = slot->mView->source();
    // Filling a cell can set off the same signals as a user's change. The flag keeps checkToggled
    // and the editing handler from reporting the row's own values back to the source.
    slot->mView->setBinding(true);
    switch (slot->mColumn.mKind)
    {
    case sOutlineColumn::Kind::kText:
        showProgressOrText(cell, source.progress(path, slot->mIndex), source.text(path, slot->mIndex), 0);
        break;
    case sOutlineColumn::Kind::kEditableText:
    {
        std::string const text = source.text(path, slot->mIndex);
        gtk_editable_set_text(GTK_EDITABLE(cell), text.c_str());
        g_object_set_data_full(G_OBJECT(cell), kBoundTextKey, g_strdup(text.c_str()), g_free);
        break;
    }
    case sOutlineColumn::Kind::kCheck:
        if (slot->mColumn.mPictures)
            showPictureToggle(cell, *slot, path);
        else
            showCheckValue(GTK_CHECK_BUTTON(cell), source.checkValue(path, slot->mIndex));
        break;
    case sOutlineColumn::Kind::kButton:
        // A button without pictures keeps the label it got in setupCell.
        if (slot->mColumn.mPictures)
            showCellPictures(cell, source.pictures(path, slot->mIndex));
        break;
    case sOutlineColumn::Kind::kPlaceholder:
        break;
    }
    // Applied to the cell and not to the expander around it, so a row whose cell is disabled can
    // still be opened and closed.
    gtk_widget_set_sensitive(cell, source.cellEnabled(path, slot->mIndex));
    slot->mView->setBinding(false);
}
} // namespace

} // namespace platform::toolkit
