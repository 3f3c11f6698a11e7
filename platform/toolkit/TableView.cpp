/*
 * Shows the rows of a TableSource in a GTK column view. The list model holds one empty string per
 * row and no content: whenever a cell is bound, its text, state and look are asked of the source
 * by row and column. Signal handlers find their row through the list item stored on the cell,
 * since widgets are reused for other rows, and pass the user's action to the source. mBinding and
 * mFixingSelection mark changes the view makes itself, so that these are not taken for the user's.
 * Some click work waits for the main loop's idle time.
 */
#include "platform/toolkit/TableView.h"

#include "platform/toolkit/ColumnViewSupport.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <set>
#include <string>

namespace platform::toolkit
{

// The user data of a column's factory callbacks and of the signals of its cells. TableView owns
// each slot through a unique_ptr, so the address handed to GTK stays the same while mSlots grows.
struct TableView::sColumnSlot
{
    TableView* mView;
    // The column's place in mSlots and the column number given to the source.
    size_t mIndex;
    sTableColumn mColumn;
    // The list items set up for this column, bound or waiting.
    std::set<GtkListItem*> mItems;
};

namespace
{
using Kind = sTableColumn::Kind;

// Set on the cell widget by setupCell, without a reference. rowOf works only on widgets that carry
// it.
char const* const kItemKey = "qrx-list-item";
// Written at each press by watchPresses and read by the button cells, whose click signal does not
// tell the modifiers.
char const* const kModifiersKey = "qrx-modifiers";
// A copy of the text last bound to an editable cell, against which the text is compared when
// editing ends.
char const* const kBoundTextKey = "qrx-bound-text";
// The value a toggle cell of pictures shows.
char const* const kValueKey = "qrx-toggle-value";

// The row a cell widget shows now; false while it shows none.
bool rowOf(GtkWidget* cell, size_t& row)
{
    // The list item is asked each time instead of storing a row number, because rows inserted or
    // removed above shift the position. An item waiting for reuse has no object and so no row.
    auto* item = static_cast<GtkListItem*>(g_object_get_data(G_OBJECT(cell), kItemKey));
    if (!item || !gtk_list_item_get_item(item))
        return false;
    guint const position = gtk_list_item_get_position(item);
    // The output is written before the position is checked, so callers may use it only when the
    // answer is true.
    row = position;
    return position != GTK_INVALID_LIST_POSITION;
}

// Makes the null-terminated array gtk_string_list_splice expects: a count of 2 gives "", "", null,
// and a count of 0 gives just the null, which adds nothing.
std::vector<char const*> emptyRows(size_t count)
{
    std::vector<char const*> rows(count, "");
    rows.push_back(nullptr);
    return rows;
}

// Answering null keeps the drag from starting. Otherwise the dragged rows travel as text, each as
// a path of one element, which acceptDrop decodes again.
GdkContentProvider* prepareDrag(GtkDragSource* drag, double, double, TableView* view)
{
    size_t row = 0;
    if (!view->rowsDraggable() || !rowOf(gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(drag)), row))
        return nullptr;
    // A drag that starts on a selected row takes the whole selection along, one that starts
    // elsewhere takes its own row alone. With rows 1 and 3 selected, dragging 3 carries 1 and 3,
    // while dragging 2 carries just 2.
    std::vector<size_t> rows = view->selectedRows();
    if (std::find(rows.begin(), rows.end(), row) == rows.end())
        rows = {row};
    std::vector<RowPath> paths;
    for (size_t dragged : rows)
        paths.push_back({dragged});
    GValue value = G_VALUE_INIT;
    g_value_init(&value, G_TYPE_STRING);
    g_value_set_string(&value, encodeRowPaths(paths).c_str());
    // The provider keeps its own copy of the value, so this one is released right after.
    GdkContentProvider* content = gdk_content_provider_new_for_value(&value);
    g_value_unset(&value);
    return content;
}

// The row under the pointer is the place of the drop, and the source decides through dropAbove
// whether it takes the rows. Text that yields no usable row is refused without asking it.
gboolean acceptDrop(GtkDropTarget* target, GValue const* value, double, double, TableView* view)
{
    size_t row = 0;
    if (!rowOf(gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(target)), row) ||
        !G_VALUE_HOLDS_STRING(value))
        return FALSE;
    std::vector<size_t> dragged;
    // The table is flat, so only paths of one element name a row of it: {2} is taken as row 2, {2,
    // 0} is skipped.
    for (RowPath const& path : decodeRowPaths(g_value_get_string(value)))
        if (path.size() == 1)
            dragged.push_back(path[0]);
    return !dragged.empty() && view->source().dropAbove(dragged, row);
}

// The first column's cells start drags while the table allows it and take drops.
void addDragAndDrop(GtkWidget* cell, TableView* view)
{
    // Every first-column cell gets both controllers, whatever the table allows at the time;
    // prepareDrag asks rowsDraggable at each drag, so the setting can change while cells exist.
    // The cell takes ownership of the controllers.
    GtkDragSource* drag = gtk_drag_source_new();
    gtk_drag_source_set_actions(drag, GDK_ACTION_MOVE);
    g_signal_connect(drag, "prepare", G_CALLBACK(prepareDrag), view);
    gtk_widget_add_controller(cell, GTK_EVENT_CONTROLLER(drag));
    GtkDropTarget* drop = gtk_drop_target_new(G_TYPE_STRING, GDK_ACTION_MOVE);
    g_signal_connect(drop, "drop", G_CALLBACK(acceptDrop), view);
    gtk_widget_add_controller(cell, GTK_EVENT_CONTROLLER(drop));
}

// Notes the column of every press before the row handles it, and the
// modifiers held, for a button's click.
void watchPresses(GtkWidget* cell, TableView::sColumnSlot* slot)
{
    GtkGesture* press = gtk_gesture_click_new();
    // Button 0 stands for any button, so secondary presses are noted as well.
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(press), 0);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(press), GTK_PHASE_CAPTURE);
    g_signal_connect(press, "pressed",
                     G_CALLBACK(+[](GtkGestureClick* gesture, int, double, double, TableView::sColumnSlot* s)
                                {
                                    auto* controller = GTK_EVENT_CONTROLLER(gesture);
                                    unsigned const state = toModifierFlags(
                                        gtk_event_controller_get_current_event_state(controller));
                                    // Stored on the cell itself, which is where the button
                                    // handlers look for it.
                                    g_object_set_data(G_OBJECT(gtk_event_controller_get_widget(controller)),
                                                      kModifiersKey, GUINT_TO_POINTER(state));
                                    s->mView->noteClickedColumn(static_cast<long>(s->mIndex));
                                }),
                     slot);
    // Runs when the gesture is over. The column is not cleared at once but through an idle
    // callback, as the selection may still change in answer to this click.
    g_signal_connect(press, "end", G_CALLBACK(+[](GtkGesture*, GdkEventSequence*, TableView::sColumnSlot* s) {
                         s->mView->forgetClickedColumn();
                     }),
                     slot);
    gtk_widget_add_controller(cell, GTK_EVENT_CONTROLLER(press));
}

// A read-only cell can show progress or text. An editable one is a label that turns into an entry,
// and its text is reported once, when editing ends, not at each key.
GtkWidget* newTextCell(bool editable, TableView::sColumnSlot* slot)
{
    if (!editable)
        return newProgressOrTextCell();
    GtkWidget* label = gtk_editable_label_new("");
    g_signal_connect(label, "notify::editing",
                     G_CALLBACK(+[](GtkEditableLabel* edited, GParamSpec*, TableView::sColumnSlot* s)
                                {
                                    size_t row = 0;
                                    // The property changes when editing starts as well as when it
                                    // ends; the end alone matters. A cell that shows no row any
                                    // more has nothing to report to.
                                    if (gtk_editable_label_get_editing(edited) || s->mView->isBinding() ||
                                        !rowOf(GTK_WIDGET(edited), row))
                                        return;
                                    // An edit that leaves the bound text as it was is not passed
                                    // on. If "Top" was bound and "Top" is still there, the source
                                    // hears nothing.
                                    auto const* bound = static_cast<char const*>(
                                        g_object_get_data(G_OBJECT(edited), kBoundTextKey));
                                    std::string const text = gtk_editable_get_text(GTK_EDITABLE(edited));
                                    if (!bound || text != bound)
                                        s->mView->source().textEdited(row, s->mIndex, text);
                                }),
                     slot);
    return label;
}

// Binds the cell's pictures of every state.
void bindPictures(GtkWidget* cell, sCellLook const& look)
{
    showCellPictures(cell, {look.mPicture, look.mPressedPicture, look.mHoverPicture});
}

// A toggle shown by its pictures: a click asks for the other value (on from
// off and from mixed), then shows the value the source holds.
GtkWidget* newPictureToggleCell(TableView::sColumnSlot* slot)
{
    return newPictureCell(
        [](GtkWidget* cell, void* data)
        {
            auto* s = static_cast<TableView::sColumnSlot*>(data);
            size_t row = 0;
            if (s->mView->isBinding() || !rowOf(cell, row))
                return;
            // The value comes from the one stored at the last bind, since a picture cannot be
            // asked for it: 1 asks for 0, while 0 and the mixed -1 both ask for 1.
            int const shown = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(cell), kValueKey));
            s->mView->source().checkChanged(row, s->mIndex, shown > 0 ? 0 : 1);
            // The toggle may change other cells of its row too (hiding a pin
            // turns its label's toggle off): the rows on screen are drawn again.
            s->mView->refresh();
        },
        slot);
}

// A button shown by its picture.
GtkWidget* newPictureButtonCell(TableView::sColumnSlot* slot)
{
    return newPictureCell(
        [](GtkWidget* cell, void* data)
        {
            auto* s = static_cast<TableView::sColumnSlot*>(data);
            size_t row = 0;
            // A click on a cell that shows no row is dropped, as there is no row to name to the
            // source.
            if (!rowOf(cell, row))
                return;
            unsigned const modifiers = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(cell), kModifiersKey));
            s->mView->source().buttonClicked(row, s->mIndex, modifiers, cell);
        },
        slot);
}

GtkWidget* newCheckCell(TableView::sColumnSlot* slot)
{
    GtkWidget* check = gtk_check_button_new();
    gtk_widget_set_halign(check, GTK_ALIGN_CENTER);
    g_signal_connect(check, "toggled",
                     G_CALLBACK(+[](GtkCheckButton* button, TableView::sColumnSlot* s)
                                {
                                    size_t row = 0;
                                    if (s->mView->isBinding() || !rowOf(GTK_WIDGET(button), row))
                                        return;
                                    // GTK has already flipped the button when "toggled" arrives,
                                    // so the next value is worked out from the state before the
                                    // flip. The tri-state flag goes along because the two kinds of
                                    // column do not step through the same values.
                                    int const value = nextCheckValue(checkValueBeforeToggle(button),
                                                                     s->mColumn.mKind == Kind::kTriState);
                                    // Showing the value can emit "toggled" again. The flag makes
                                    // that nested call return at the check above; without it one
                                    // click would be reported more than once.
                                    s->mView->setBinding(true);
                                    showCheckValue(button, value);
                                    s->mView->setBinding(false);
                                    s->mView->source().checkChanged(row, s->mIndex, value);
                                }),
                     slot);
    return check;
}

// A push button with its padding needs more room than a column's width in
// points may give it ("Disconnect" in the desktop's font): its column is as
// wide as its widest button, and never narrower than asked for.
int shownWidth(sTableColumn const& column)
{
    bool const textButtons = column.mKind == Kind::kButton && !column.mPictures;
    // A text button column asked to be 80 wide becomes one that fits its cells, and newButtonCell
    // asks for 80 on each button as the lower bound. A picture button column of 24 stays 24, and a
    // negative width passes through unchanged.
    return textButtons && column.mWidth >= 0 ? kColumnFitsCells : column.mWidth;
}

GtkWidget* newButtonCell(TableView::sColumnSlot* slot)
{
    if (slot->mColumn.mPictures)
        return newPictureButtonCell(slot);
    GtkWidget* button = gtk_button_new_with_label("");
    // A size request is a minimum: the button grows with its label but does not shrink below the
    // column's asked width.
    gtk_widget_set_size_request(button, slot->mColumn.mWidth, -1);
    g_signal_connect(button, "clicked",
                     G_CALLBACK(+[](GtkButton* clicked, TableView::sColumnSlot* s)
                                {
                                    size_t row = 0;
                                    if (!rowOf(GTK_WIDGET(clicked), row))
                                        return;
                                    unsigned const modifiers =
                                        GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(clicked), kModifiersKey));
                                    s->mView->source().buttonClicked(row, s->mIndex, modifiers,
                                                                     GTK_WIDGET(clicked));
                                }),
                     slot);
    return button;
}

// The parts of a custom cell, kept on its row widget.
char const* const kNameEntryKey = "qrx-name-entry";
char const* const kDescriptionEntryKey = "qrx-description-entry";
char const* const kEditControlsKey = "qrx-edit-controls";
char const* const kAlertKey = "qrx-alert";
char const* const kPictureKey = "qrx-picture";
char const* const kTextsKey = "qrx-texts";
char const* const kReplaceVeilKey = "qrx-replace-veil";
// Points the other way from the keys above: set on a widget inside the cell, it leads to the row
// widget, the one that carries the list item.
char const* const kCellRowKey = "qrx-cell-row";
char const* const kSelectionCheckKey = "qrx-selection-check";
char const* const kMoreButtonKey = "qrx-more-button";

// The pointer is borrowed; the parts are children of the row and live as long as it does. A key
// that was not set gives null.
GtkWidget* part(GtkWidget* row, char const* key)
{
    return static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(row), key));
}

// Whether the point of the row lies on an entry or a button of its edit,
// which take their presses themselves.
bool onEditPart(GtkWidget* row, double x, double y)
{
    // The pick gives the innermost widget, such as the icon within a button or the text within an
    // entry, so the ancestors have to be tested too. Parts that are hidden at the moment are not
    // picked.
    GtkWidget* picked = gtk_widget_pick(row, x, y, GTK_PICK_DEFAULT);
    for (char const* key :
         {kNameEntryKey, kDescriptionEntryKey, kEditControlsKey, kReplaceVeilKey, kMoreButtonKey})
        if (picked && (picked == part(row, key) || gtk_widget_is_ancestor(picked, part(row, key))))
            return true;
    return false;
}

// The shown row of a widget inside a custom cell, unless the view is binding
// rows (then its signals are the view's own, not the user's).
bool userRowOf(GtkWidget* widget, TableView::sColumnSlot const* slot, size_t& row)
{
    // An inner widget has no list item of its own, so the row widget is looked up first and then
    // asked for its row.
    return !slot->mView->isBinding() && rowOf(part(widget, kCellRowKey), row);
}

// The common end of an edit for Return, Escape and both edit buttons. No text goes along: the
// source has received it through customFieldTyped as it was typed.
void endCustomEdit(GtkWidget* widget, bool accepted, TableView::sColumnSlot* slot)
{
    size_t row = 0;
    if (userRowOf(widget, slot, row))
        slot->mView->source().customEditEnded(row, accepted);
}

// An entry of the row's edit: typing goes to the source, Return accepts and
// Escape cancels.
GtkWidget* newCustomEntry(GtkWidget* row, CustomCellField field, TableView::sColumnSlot* slot)
{
    GtkWidget* entry = gtk_entry_new();
    g_object_set_data(G_OBJECT(entry), kCellRowKey, row);
    // The field travels on the widget as an integer, so one handler serves the name and the
    // description entry.
    g_object_set_data(G_OBJECT(entry), "qrx-field", GINT_TO_POINTER(static_cast<int>(field)));
    g_signal_connect(entry, "changed",
                     G_CALLBACK(+[](GtkEditable* typed, TableView::sColumnSlot* s)
                                {
                                    size_t shown = 0;
                                    // Setting the entry's text while binding emits "changed" too;
                                    // userRowOf filters that out, or the source would get its own
                                    // text back as typing.
                                    if (!userRowOf(GTK_WIDGET(typed), s, shown))
                                        return;
                                    auto const which = static_cast<CustomCellField>(
                                        GPOINTER_TO_INT(g_object_get_data(G_OBJECT(typed), "qrx-field")));
                                    s->mView->source().customFieldTyped(shown, which,
                                                                        gtk_editable_get_text(typed));
                                }),
                     slot);
    g_signal_connect(entry, "activate", G_CALLBACK(+[](GtkEntry* activated, TableView::sColumnSlot* s) {
                         endCustomEdit(GTK_WIDGET(activated), true, s);
                     }),
                     slot);
    GtkEventController* keys = gtk_event_controller_key_new();
    g_signal_connect(keys, "key-pressed",
                     G_CALLBACK(+[](GtkEventControllerKey* controller, guint key, guint, GdkModifierType,
                                    TableView::sColumnSlot* s) -> gboolean
                                {
                                    // Only Escape is consumed. Every other key goes on to the
                                    // entry, without which nothing could be typed.
                                    if (key != GDK_KEY_Escape)
                                        return FALSE;
                                    endCustomEdit(
                                        gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(controller)),
                                        false, s);
                                    return TRUE;
                                }),
                     slot);
    gtk_widget_add_controller(entry, keys);
    // Hidden until showEntry finds a text for it.
    gtk_widget_set_visible(entry, FALSE);
    return entry;
}

GtkWidget* newEditButton(GtkWidget* row, char const* icon, bool accepts, TableView::sColumnSlot* slot)
{
    GtkWidget* button = gtk_button_new_from_icon_name(icon);
    gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
    g_object_set_data(G_OBJECT(button), kCellRowKey, row);
    // The flag is kept as a pointer: true is stored as non-null and false as null, which is what
    // the handler tests.
    g_object_set_data(G_OBJECT(button), "qrx-accepts", GINT_TO_POINTER(accepts));
    g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkButton* clicked, TableView::sColumnSlot* s) {
                         endCustomEdit(GTK_WIDGET(clicked),
                                       g_object_get_data(G_OBJECT(clicked), "qrx-accepts") != nullptr, s);
                     }),
                     slot);
    return button;
}

// The veil over a custom cell's picture, in the theme's background colour
// and half see-through, with the button that updates the item from the
// current view.
GtkWidget* newReplaceVeil(GtkWidget* row, TableView::sColumnSlot* slot)
{
    // One style provider serves all veils. It is made at the first veil and kept for the rest of
    // the process.
    static GtkCssProvider* const style = []
    {
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider, "box { background-color: alpha(@theme_bg_color, 0.6); }",
                                        -1);
        return provider;
    }();
    GtkWidget* veil = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_style_context_add_provider(gtk_widget_get_style_context(veil), GTK_STYLE_PROVIDER(style),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    GtkWidget* button = gtk_button_new_from_icon_name("view-refresh-symbolic");
    gtk_widget_add_css_class(button, "circular");
    // The button's space spans the whole veil and the button is centred within it, which puts it
    // over the middle of the picture.
    gtk_widget_set_hexpand(button, TRUE);
    gtk_widget_set_halign(button, GTK_ALIGN_CENTER);
    gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
    g_object_set_data(G_OBJECT(button), kCellRowKey, row);
    g_signal_connect(button, "clicked",
                     G_CALLBACK(+[](GtkButton* clicked, TableView::sColumnSlot* s)
                                {
                                    size_t shown = 0;
                                    if (userRowOf(GTK_WIDGET(clicked), s, shown))
                                        s->mView->source().customReplaceClicked(shown);
                                }),
                     slot);
    gtk_box_append(GTK_BOX(veil), button);
    // showCustomCell shows the veil when the source asks for it.
    gtk_widget_set_visible(veil, FALSE);
    return veil;
}

// The flat button at a row's end that opens the row's menu.
GtkWidget* newMoreButton(GtkWidget* row, TableView::sColumnSlot* slot)
{
    GtkWidget* button = gtk_button_new_from_icon_name("view-more-symbolic");
    gtk_button_set_has_frame(GTK_BUTTON(button), FALSE);
    gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
    gtk_widget_set_focusable(button, FALSE);
    g_object_set_data(G_OBJECT(button), kCellRowKey, row);
    g_signal_connect(button, "clicked",
                     G_CALLBACK(+[](GtkButton* clicked, TableView::sColumnSlot* s)
                                {
                                    size_t shown = 0;
                                    if (userRowOf(GTK_WIDGET(clicked), s, shown))
                                        s->mView->source().customMoreClicked(shown, GTK_WIDGET(clicked));
                                }),
                     slot);
    gtk_widget_set_visible(button, FALSE);
    return button;
}

// A secondary click on the row asks the source for the row's menu.
void addContextClick(GtkWidget* row, TableView::sColumnSlot* slot)
{
    GtkGesture* click = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click), GDK_BUTTON_SECONDARY);
    g_signal_connect(
        click, "pressed",
        G_CALLBACK(+[](GtkGestureClick* gesture, int presses, double x, double y, TableView::sColumnSlot* s)
                   {
                       GtkWidget* clicked = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture));
                       size_t shown = 0;
                       // A double click arrives as presses 1 and 2, and the menu is asked for at
                       // the first alone. The gesture sits on the row widget, so rowOf can be used
                       // on it directly.
                       if (presses == 1 && rowOf(clicked, shown))
                           s->mView->source().customContextClicked(shown, clicked, x, y);
                   }),
        slot);
    gtk_widget_add_controller(row, GTK_EVENT_CONTROLLER(click));
}

// A picture (with the veil of an update from the current view) beside a
// title over a dimmed description, the entries and the accept and cancel
// buttons of an edit in place, a notice, and the more button.
GtkWidget* newCustomCell(TableView::sColumnSlot* slot)
{
    // Builds every part a custom row may need, once. Later binds only fill, show and hide them
    // through showCustomCell, so no widget is made or removed while rows are reused.
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    // Shows the selection only: the press goes to the row, which toggles it.
    GtkWidget* check = gtk_check_button_new();
    gtk_widget_set_can_target(check, FALSE);
    gtk_widget_set_focusable(check, FALSE);
    gtk_widget_set_valign(check, GTK_ALIGN_CENTER);
    gtk_widget_set_visible(check, FALSE);
    gtk_box_append(GTK_BOX(row), check);
    GtkWidget* picture = gtk_picture_new();
    // At least 48 by 36; being allowed to shrink keeps a large picture from forcing its own size
    // on the row.
    gtk_widget_set_size_request(picture, 48, 36);
    gtk_picture_set_can_shrink(GTK_PICTURE(picture), TRUE);
    GtkWidget* framed = gtk_overlay_new();
    gtk_overlay_set_child(GTK_OVERLAY(framed), picture);
    GtkWidget* veil = newReplaceVeil(row, slot);
    gtk_overlay_add_overlay(GTK_OVERLAY(framed), veil);
    gtk_box_append(GTK_BOX(row), framed);
    GtkWidget* texts = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    gtk_widget_set_valign(texts, GTK_ALIGN_CENTER);
    gtk_widget_set_hexpand(texts, TRUE);
    // The title comes first and the description second. showCustomCell finds them by this order,
    // as the first child and its next sibling, so nothing may be put before or between them.
    for (int line = 0; line < 2; ++line)
    {
        GtkWidget* label = gtk_label_new("");
        gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
        gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
        if (line == 1)
            gtk_widget_add_css_class(label, "dim-label");
        gtk_box_append(GTK_BOX(texts), label);
    }
    GtkWidget* name = newCustomEntry(row, CustomCellField::kName, slot);
    GtkWidget* description = newCustomEntry(row, CustomCellField::kDescription, slot);
    GtkWidget* alert = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(alert), 0.0f);
    gtk_label_set_wrap(GTK_LABEL(alert), TRUE);
    gtk_widget_add_css_class(alert, "error");
    for (GtkWidget* widget : {name, description, alert})
        gtk_box_append(GTK_BOX(texts), widget);
    gtk_box_append(GTK_BOX(row), texts);
    GtkWidget* controls = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    gtk_box_append(GTK_BOX(controls), newEditButton(row, "object-select-symbolic", true, slot));
    gtk_box_append(GTK_BOX(controls), newEditButton(row, "window-close-symbolic", false, slot));
    gtk_box_append(GTK_BOX(row), controls);
    GtkWidget* more = newMoreButton(row, slot);
    gtk_box_append(GTK_BOX(row), more);
    // The parts are kept under their keys for showCustomCell, which fills them, and for
    // onEditPart, which tells their presses from those of the row. A new part that handles its own
    // presses has to be added to the list in onEditPart as well.
    g_object_set_data(G_OBJECT(row), kMoreButtonKey, more);
    g_object_set_data(G_OBJECT(row), kNameEntryKey, name);
    g_object_set_data(G_OBJECT(row), kDescriptionEntryKey, description);
    g_object_set_data(G_OBJECT(row), kEditControlsKey, controls);
    g_object_set_data(G_OBJECT(row), kAlertKey, alert);
    g_object_set_data(G_OBJECT(row), kPictureKey, picture);
    g_object_set_data(G_OBJECT(row), kTextsKey, texts);
    g_object_set_data(G_OBJECT(row), kReplaceVeilKey, veil);
    g_object_set_data(G_OBJECT(row), kSelectionCheckKey, check);
    // Seen before the row takes the press for itself.
    GtkGesture* click = gtk_gesture_click_new();
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(click), GTK_PHASE_CAPTURE);
    g_signal_connect(
        click, "pressed",
        G_CALLBACK(+[](GtkGestureClick* gesture, int presses, double x, double y, TableView::sColumnSlot* s)
                   {
                       GtkWidget* clicked = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture));
                       size_t shown = 0;
                       // Only the first press of a series counts, so a double click is reported
                       // once. Presses on entries and buttons are left to them; reporting these
                       // too would make a click into a name field act on the row.
                       if (presses == 1 && !onEditPart(clicked, x, y) && rowOf(clicked, shown))
                           s->mView->reportClick(shown);
                   }),
        slot);
    gtk_widget_add_controller(row, GTK_EVENT_CONTROLLER(click));
    addContextClick(row, slot);
    return row;
}

// Makes the widget for a cell without any row's content; bindCell fills it afterwards, and again
// each time the item is given another row. All kinds share the end: list item, press watch and
// membership in the slot.
void setupCell(GtkSignalListItemFactory*, GtkListItem* item, TableView::sColumnSlot* slot)
{
    GtkWidget* cell = nullptr;
    switch (slot->mColumn.mKind)
    {
    case Kind::kText:
    case Kind::kEditableText:
        cell = newTextCell(slot->mColumn.mKind == Kind::kEditableText, slot);
        break;
    case Kind::kCheck:
    case Kind::kTriState:
        cell = slot->mColumn.mPictures ? newPictureToggleCell(slot) : newCheckCell(slot);
        // A check box says what it switches, as its column's title in the header does.
        if (!slot->mColumn.mTitle.empty())
            gtk_widget_set_tooltip_text(cell, slot->mColumn.mTitle.c_str());
        break;
    case Kind::kButton:
        cell = newButtonCell(slot);
        break;
    case Kind::kCustom:
        cell = newCustomCell(slot);
        break;
    }
    // Needed before any handler can find its row. For a custom cell this is the outer row widget,
    // to which the inner widgets lead back.
    g_object_set_data(G_OBJECT(cell), kItemKey, item);
    watchPresses(cell, slot);
    // One cell per row is enough to start drags and take drops, so the other columns get no
    // controllers for it.
    if (slot->mIndex == 0)
        addDragAndDrop(cell, slot->mView);
    gtk_list_item_set_child(item, cell);
    slot->mItems.insert(item);
}

void bindCell(GtkSignalListItemFactory*, GtkListItem* item, TableView::sColumnSlot* slot)
{
    slot->mView->bindCell(item, slot->mIndex);
}

void teardownCell(GtkSignalListItemFactory*, GtkListItem* item, TableView::sColumnSlot* slot)
{
    // The set holds bare pointers, and refresh, cellAt and focusedRow walk it: an item left in it
    // would be used after GTK has let it go.
    slot->mItems.erase(item);
}

void setTextColor(GtkLabel* label, sCellLook const& look)
{
    if (!look.mHasColor)
    {
        // The widget may have shown a coloured row before, so the attributes are cleared and not
        // just left alone.
        gtk_label_set_attributes(label, nullptr);
        return;
    }
    PangoAttrList* attributes = pango_attr_list_new();
    // Maps 0 to 1 onto Pango's 16-bit range: 0.5 gives 32767, and 1.2 is clamped to 1 and gives
    // 65535.
    auto const channel = [](float value)
    { return static_cast<guint16>(std::clamp(value, 0.0f, 1.0f) * 65535); };
    // The list takes ownership of each inserted attribute, and the label holds its own reference
    // to the list, so one unref at the end is enough.
    pango_attr_list_insert(
        attributes, pango_attr_foreground_new(channel(look.mRed), channel(look.mGreen), channel(look.mBlue)));
    pango_attr_list_insert(attributes, pango_attr_foreground_alpha_new(channel(look.mAlpha)));
    gtk_label_set_attributes(label, attributes);
    pango_attr_list_unref(attributes);
}

// The picture's own style, made when it first gets a background colour and
// loaded again only when the colour changes.
void showPictureBackground(GtkWidget* picture, std::optional<std::array<float, 3>> const& color)
{
    static char const* const kStyleKey = "qrx-picture-style";
    static char const* const kRuleKey = "qrx-picture-rule";
    std::string rule;
    if (color)
    {
        // Rounded to the nearest of 0 to 255: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5,
        // cut to 255.
        auto const channel = [](float value)
        { return static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); };
        rule = "picture { background-color: rgb(" + std::to_string(channel((*color)[0])) + "," +
               std::to_string(channel((*color)[1])) + "," + std::to_string(channel((*color)[2])) + "); }";
    }
    auto* style = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(picture), kStyleKey));
    if (!style)
    {
        // A picture that had no colour so far needs no style. One that has a style goes on with
        // the empty rule, which clears the colour of the row it showed before.
        if (rule.empty())
            return;
        style = gtk_css_provider_new();
        gtk_style_context_add_provider(gtk_widget_get_style_context(picture), GTK_STYLE_PROVIDER(style),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        // The picture holds the reference from the creation and drops it when it goes.
        g_object_set_data_full(G_OBJECT(picture), kStyleKey, style, g_object_unref);
    }
    auto const* shown = static_cast<char const*>(g_object_get_data(G_OBJECT(picture), kRuleKey));
    // Binds happen often and parsing a style is work, so a rule equal to the one last loaded is
    // left in place.
    if (shown && rule == shown)
        return;
    gtk_css_provider_load_from_data(style, rule.c_str(), -1);
    g_object_set_data_full(G_OBJECT(picture), kRuleKey, g_strdup(rule.c_str()), g_free);
}

// An entry shows the source's text only where it differs, so that typing
// keeps its cursor; the name entry takes the keyboard focus when it appears.
void showEntry(GtkWidget* entry, std::optional<std::string> const& text, bool focus)
{
    // Worked out before the visibility changes on the next line; afterwards the entry would look
    // as if it had been there all along.
    bool const appears = text && !gtk_widget_get_visible(entry);
    gtk_widget_set_visible(entry, text.has_value());
    // After the user types "ab" and the source answers with "ab", the texts are equal and the
    // entry is not touched. Setting it anyway would move the cursor.
    if (text && text->c_str() != std::string(gtk_editable_get_text(GTK_EDITABLE(entry))))
        gtk_editable_set_text(GTK_EDITABLE(entry), text->c_str());
    // From the main loop: a row bound for the first time is not on screen yet.
    if (appears && focus)
        g_idle_add_full(
            G_PRIORITY_DEFAULT_IDLE,
            +[](gpointer data)
            {
                auto* shown = static_cast<GtkWidget*>(data);
                // The entry may have been hidden again by another bind before the loop got here.
                // The reference taken for the callback keeps the widget itself alive until then.
                if (gtk_widget_get_visible(shown))
                    gtk_widget_grab_focus(shown);
                return G_SOURCE_REMOVE;
            },
            g_object_ref(entry), g_object_unref);
}

// Sets every part on every bind, including those that are to be hidden, because the row widget may
// have shown another row with an edit, an alert or a check before.
void showCustomCell(GtkWidget* row, sCustomCell const& content)
{
    showPicture(GTK_PICTURE(part(row, kPictureKey)), content.mPicture);
    showPictureBackground(part(row, kPictureKey), content.mPictureBackground);
    gtk_widget_set_visible(part(row, kReplaceVeilKey), content.mReplaceVeil);
    // The presence of a name field is what makes a row count as being edited: the title and
    // description labels then make way for the entries.
    bool const editing = content.mNameField.has_value();
    GtkWidget* title = gtk_widget_get_first_child(part(row, kTextsKey));
    gtk_label_set_text(GTK_LABEL(title), content.mTitle.c_str());
    gtk_widget_set_visible(title, !editing);
    GtkWidget* description = gtk_widget_get_next_sibling(title);
    gtk_label_set_text(GTK_LABEL(description), content.mDescription.c_str());
    gtk_widget_set_visible(description, !editing && !content.mDescription.empty());
    showEntry(part(row, kNameEntryKey), content.mNameField, content.mFocusNameField);
    showEntry(part(row, kDescriptionEntryKey), content.mDescriptionField, false);
    gtk_widget_set_visible(part(row, kEditControlsKey), content.mEditControls);
    gtk_widget_set_visible(part(row, kMoreButtonKey), content.mMoreButton);
    GtkWidget* alert = part(row, kAlertKey);
    gtk_label_set_text(GTK_LABEL(alert), content.mAlert.c_str());
    gtk_widget_set_visible(alert, !content.mAlert.empty());
    // Null removes the tooltip of a row shown earlier.
    gtk_widget_set_tooltip_text(alert,
                                content.mAlertTooltip.empty() ? nullptr : content.mAlertTooltip.c_str());
    GtkWidget* check = part(row, kSelectionCheckKey);
    gtk_widget_set_visible(check, content.mSelectable);
    // A row that cannot be selected has its hidden check cleared too, so no old mark shows when
    // the check appears again.
    gtk_check_button_set_active(GTK_CHECK_BUTTON(check), content.mSelectable && content.mSelected);
    gtk_widget_set_sensitive(row, content.mEnabled);
    // A height of 0 or less asks for -1, which takes back a height set for an earlier row.
    gtk_widget_set_size_request(row, -1, content.mHeight > 0 ? content.mHeight : -1);
}
} // namespace

TableView::TableView(TableSource& source)
    : mSource(source), mColumnView(GTK_COLUMN_VIEW(gtk_column_view_new(nullptr))),
      mRows(ObjectRef<GtkStringList>::adopt(gtk_string_list_new(nullptr)))
{
    // No horizontal scrolling: the columns have to fit the width, and only the rows scroll.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget()), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_has_frame(GTK_SCROLLED_WINDOW(widget()), TRUE);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(widget()), GTK_WIDGET(mColumnView));
    // Needs mRows and mColumnView, both made above; until this call the column view has no model.
    installSelectionModel();
    // Before the list's own bindings, which select nothing in rows that keep
    // their selection themselves.
    GtkEventController* keys = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect(keys, "key-pressed",
                     G_CALLBACK(+[](GtkEventControllerKey*, guint key, guint, GdkModifierType state,
                                    TableView* self) -> gboolean { return self->customRowKey(key, state); }),
                     this);
    gtk_widget_add_controller(GTK_WIDGET(mColumnView), keys);
}

TableView::~TableView()
{
    // The cells' handlers point at this view: no row may be bound after it.
    gtk_column_view_set_model(mColumnView, nullptr);
    if (mSelection)
        g_signal_handlers_disconnect_by_data(mSelection.get(), this);
    // Both idle callbacks hold a bare pointer to this view, so one still waiting has to be removed
    // before the view goes.
    for (unsigned source : {mClearClickSource, mClickSource})
        if (source)
            g_source_remove(source);
}

// A slot's index must equal its place in mSlots, as bindCell and cellAt look slots up by it.
// Indices start at 0 in each call, so all columns are passed in one call.
void TableView::setColumns(std::vector<sTableColumn> const& columns, bool headerVisible)
{
    for (size_t index = 0; index < columns.size(); ++index)
    {
        auto slot = std::make_unique<sColumnSlot>(sColumnSlot{this, index, columns[index], {}});
        GtkListItemFactory* factory = gtk_signal_list_item_factory_new();
        g_signal_connect(factory, "setup", G_CALLBACK(setupCell), slot.get());
        g_signal_connect(factory, "bind", G_CALLBACK(platform::toolkit::bindCell), slot.get());
        g_signal_connect(factory, "teardown", G_CALLBACK(teardownCell), slot.get());
        // With the header hidden the column gets an empty title; the slot still holds the real
        // one.
        appendColumn(mColumnView, headerVisible ? columns[index].mTitle : std::string(),
                     shownWidth(columns[index]), factory);
        mSlots.push_back(std::move(slot));
    }
    if (headerVisible)
        fitColumnViewTitles(mColumnView);
    else
        hideColumnViewHeader(GTK_WIDGET(mColumnView));
}

void TableView::setSelectionMode(SelectionMode mode)
{
    if (mode == mMode)
        return;
    // A change of mode replaces the whole selection model, and the remembered selection is emptied
    // with it. Asking for the mode already set returns above and keeps the selection.
    mMode = mode;
    installSelectionModel();
}

void TableView::setAlternatingRows(bool alternating)
{
    // The rows are told apart by separator lines between them, not by shading.
    gtk_column_view_set_show_row_separators(mColumnView, alternating);
}

void TableView::reload(size_t rows)
{
    std::vector<char const*> const added = emptyRows(rows);
    // The source caused the reload, so the loss of the selection is not reported to it.
    mFixingSelection = true;
    // Replaces every row in one step: with 5 rows and reload(3), 5 are taken out and 3 put in. The
    // rows shown are then bound anew, even when the count stays the same.
    gtk_string_list_splice(mRows.get(), 0, static_cast<guint>(rowCount()), added.data());
    gtk_selection_model_unselect_all(mSelection.get());
    mFixingSelection = false;
    mLastSelection.clear();
}

void TableView::insertRows(size_t first, size_t count)
{
    std::vector<char const*> const added = emptyRows(count);
    // A position past the end appends: with 4 rows, inserting at 9 inserts at 4. The source has to
    // know the new rows by the time they are bound.
    gtk_string_list_splice(mRows.get(), static_cast<guint>(std::min(first, rowCount())), 0, added.data());
}

void TableView::removeRows(size_t first, size_t count)
{
    size_t const rows = rowCount();
    if (first >= rows)
        return;
    // Cut to the rows there are: with 5 rows, first 3 and count 10 removes 2. The check above
    // keeps the subtraction from wrapping below zero.
    gtk_string_list_splice(mRows.get(), static_cast<guint>(first),
                           static_cast<guint>(std::min(count, rows - first)), nullptr);
}

void TableView::moveRow(size_t from, size_t to)
{
    size_t const rows = rowCount();
    if (from >= rows || to >= rows || from == to)
        return;
    // The target is the row's index after the move: of A B C D, moving 0 to 2 gives B C A D. The
    // model's strings are all empty, so the order the user sees is the source's, which must have
    // changed by the time the row is bound.
    removeRows(from, 1);
    insertRows(to, 1);
}

// Binds the cells that exist again without touching the model, so the selection and the number of
// rows stay as they are. Rows without a cell get their content when they are bound.
void TableView::refresh()
{
    for (auto const& slot : mSlots)
        for (GtkListItem* item : slot->mItems)
            if (gtk_list_item_get_item(item))
                bindCell(item, slot->mIndex);
}

size_t TableView::rowCount() const
{
    return g_list_model_get_n_items(G_LIST_MODEL(mRows.get()));
}

void TableView::installSelectionModel()
{
    // Done while the old model is still held; the assignment below drops this view's reference to
    // it.
    if (mSelection)
        g_signal_handlers_disconnect_by_data(mSelection.get(), this);
    mSelection = newSelectionModel(G_LIST_MODEL(mRows.get()), mMode);
    GtkSelectionModel* selection = mSelection.get();
    mLastSelection.clear();
    g_signal_connect(
        selection, "selection-changed",
        G_CALLBACK(+[](GtkSelectionModel*, guint, guint, TableView* self) { self->selectionWasChanged(); }),
        this);
    // The handler is connected first, so a change that happens as the view takes the model is seen
    // as well.
    gtk_column_view_set_model(mColumnView, selection);
}

// A selection that takes in a row the source refuses goes back to the one before.
void TableView::selectionWasChanged()
{
    // Changes made by setSelection and reload stop here. This also ends the recursion when a
    // refused selection is put back below.
    if (mFixingSelection)
        return;
    std::vector<size_t> const rows = selectedRows();
    // Only rows that were not selected before are checked. From {1, 2} to {1, 2, 5} the source is
    // asked about 5 alone; if it refuses, {1, 2} comes back and selectionChanged is not called.
    // Removing rows from the selection needs no consent.
    for (size_t row : rows)
        if (std::find(mLastSelection.begin(), mLastSelection.end(), row) == mLastSelection.end() &&
            !mSource.rowSelectable(row, mClickedColumn))
        {
            setSelection(mLastSelection);
            return;
        }
    mLastSelection = rows;
    mSource.selectionChanged();
}

// Handles Control+A and the space bar for tables with a custom column. The answer tells GTK
// whether the key is used up; false lets it go on to the list.
bool TableView::customRowKey(unsigned key, unsigned modifiers)
{
    bool const custom = std::any_of(mSlots.begin(), mSlots.end(),
                                    [](auto const& slot) { return slot->mColumn.mKind == Kind::kCustom; });
    GtkRoot* root = gtk_widget_get_root(GTK_WIDGET(mColumnView));
    GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
    // Keys typed into a row's entries are the entry's.
    if (!custom || (focus && GTK_IS_EDITABLE(focus)))
        return false;
    // Shift and the lock keys are left out of the mask, so Control+A works with Caps Lock on. Any
    // other of these modifiers beside Control, as in Control+Alt+A, makes it a different key.
    unsigned const others = modifiers & (GDK_CONTROL_MASK | GDK_ALT_MASK | GDK_SUPER_MASK | GDK_META_MASK);
    if ((key == GDK_KEY_a || key == GDK_KEY_A) && others == GDK_CONTROL_MASK)
    {
        mSource.selectAllCustomRows();
        return true;
    }
    if ((key != GDK_KEY_space && key != GDK_KEY_KP_Space) || others != 0)
        return false;
    std::optional<size_t> const row = focusedRow();
    // With the focus on no row the space bar stays unhandled.
    if (!row)
        return false;
    mSource.customCellClicked(*row);
    return true;
}

std::optional<size_t> TableView::focusedRow() const
{
    GtkRoot* root = gtk_widget_get_root(GTK_WIDGET(mColumnView));
    GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
    if (!focus || mSlots.empty())
        return std::nullopt;
    // Looking through the first column is enough, as a row on screen has a cell in each column.
    for (GtkListItem* item : mSlots.front()->mItems)
    {
        GtkWidget* cell = gtk_list_item_get_child(item);
        size_t row = 0;
        if (!cell || !rowOf(cell, row))
            continue;
        // The focus sits on the row, on the list's cell around ours, or inside ours.
        GtkWidget* around = gtk_widget_get_parent(cell);
        GtkWidget* rowWidget = around ? gtk_widget_get_parent(around) : nullptr;
        if (focus == cell || focus == around || focus == rowWidget || gtk_widget_is_ancestor(focus, cell))
            return row;
    }
    return std::nullopt;
}

// Changes the model without telling the source. mLastSelection is left as it is, since
// selectionWasChanged passes that very vector in to restore it.
void TableView::setSelection(std::vector<size_t> const& rows)
{
    mFixingSelection = true;
    selectPositions(mSelection.get(), rows, rowCount());
    mFixingSelection = false;
}

void TableView::select(std::vector<size_t> const& rows)
{
    setSelection(rows);
    // Read back from the model instead of copying the argument, so that it holds what the model
    // really took. The next change by the user is compared with it.
    mLastSelection = selectedRows();
}

std::vector<size_t> TableView::selectedRows() const
{
    return selectedPositions(mSelection.get());
}

void TableView::scrollToRow(size_t row)
{
    // The list's own action does the scrolling and takes the row as an unsigned integer, hence "u"
    // and the cast. A row past the end is ignored.
    if (GtkWidget* list = columnViewList(GTK_WIDGET(mColumnView)); list && row < rowCount())
        gtk_widget_activate_action(list, "list.scroll-to-item", "u", static_cast<guint>(row));
}

// Finds a cell only for rows that have a widget now; a row scrolled far off gives null, which
// callers have to expect.
GtkWidget* TableView::cellAt(size_t row, size_t column) const
{
    if (column >= mSlots.size())
        return nullptr;
    for (GtkListItem* item : mSlots[column]->mItems)
        if (gtk_list_item_get_item(item) && gtk_list_item_get_position(item) == row)
            return gtk_list_item_get_child(item);
    return nullptr;
}

void TableView::editCell(size_t row, size_t column)
{
    GtkWidget* cell = cellAt(row, column);
    // Does nothing for a row without a cell or a column that is not editable text.
    if (cell && GTK_IS_EDITABLE_LABEL(cell))
        gtk_editable_label_start_editing(GTK_EDITABLE_LABEL(cell));
}

sRect TableView::cellFrame(size_t row, long column) const
{
    // A negative column asks for the whole row; the first column's cell then supplies the top and
    // the height.
    GtkWidget* cell = cellAt(row, column < 0 ? 0 : static_cast<size_t>(column));
    graphene_rect_t bounds;
    if (!cell || !gtk_widget_get_mapped(cell) ||
        !gtk_widget_compute_bounds(cell, GTK_WIDGET(mColumnView), &bounds))
        return {};
    // The row's frame spans the whole table.
    double const x = column < 0 ? 0 : bounds.origin.x;
    double const width = column < 0 ? gtk_widget_get_width(GTK_WIDGET(mColumnView)) : bounds.size.width;
    return {x, bounds.origin.y, width, bounds.size.height};
}

// Fills one cell from the source. It runs when GTK binds an item and again from refresh, so it has
// to set everything that a previous row or state may have left on the widget.
void TableView::bindCell(GtkListItem* item, size_t column)
{
    GtkWidget* cell = gtk_list_item_get_child(item);
    size_t row = 0;
    if (!cell || !rowOf(cell, row) || column >= mSlots.size())
        return;
    Kind const kind = mSlots[column]->mColumn.mKind;
    // From here on the widgets' signals come from this method and not from the user. The early
    // return is above, so the flag is cleared again at the end on each path through the switch.
    mBinding = true;
    // A custom cell brings its enabled state and height in its own content, so look and the shared
    // steps at the end are skipped for it.
    if (kind == Kind::kCustom)
        showCustomCell(cell, mSource.customCell(row));
    else
    {
        sCellLook const look = mSource.look(row, column);
        switch (kind)
        {
        case Kind::kText:
            showProgressOrText(cell, mSource.progress(row, column), mSource.text(row, column), mRowHeight);
            setTextColor(textOfProgressOrTextCell(cell), look);
            break;
        case Kind::kEditableText:
        {
            std::string const text = mSource.text(row, column);
            gtk_editable_set_text(GTK_EDITABLE(cell), text.c_str());
            // Stored as a copy that the cell frees when it is replaced, so it outlives the local
            // string.
            g_object_set_data_full(G_OBJECT(cell), kBoundTextKey, g_strdup(text.c_str()), g_free);
            break;
        }
        case Kind::kCheck:
        case Kind::kTriState:
        {
            int const value = mSource.checkValue(row, column);
            if (mSlots[column]->mColumn.mPictures)
            {
                // The click handler works out the next value from this one.
                g_object_set_data(G_OBJECT(cell), kValueKey, GINT_TO_POINTER(value));
                bindPictures(cell, look);
                break;
            }
            // The mixed value -1 shows as inconsistent and not active, 0 as neither, 1 as active.
            gtk_check_button_set_inconsistent(GTK_CHECK_BUTTON(cell), value < 0);
            gtk_check_button_set_active(GTK_CHECK_BUTTON(cell), value > 0);
            break;
        }
        case Kind::kButton:
            if (mSlots[column]->mColumn.mPictures)
                bindPictures(cell, look);
            else
                gtk_button_set_label(GTK_BUTTON(cell), mSource.text(row, column).c_str());
            break;
        case Kind::kCustom:
            break;
        }
        gtk_widget_set_sensitive(cell, look.mEnabled);
        // A hidden cell turns transparent instead of invisible, so it keeps its place and size in
        // the row. Since it is still there, it must also stop taking the pointer.
        gtk_widget_set_opacity(cell, look.mHidden ? 0.0 : 1.0);
        gtk_widget_set_can_target(cell, !look.mHidden);
        if (mRowHeight > 0)
            gtk_widget_set_size_request(cell, -1, mRowHeight);
    }
    mBinding = false;
}

void TableView::noteClickedColumn(long column)
{
    mClickedColumn = column;
    // A clear left from the press before would wipe out the column just noted, so it is cancelled.
    if (mClearClickSource)
        g_source_remove(mClearClickSource);
    mClearClickSource = 0;
}

// The column is forgotten once the row had its turn at the click.
void TableView::forgetClickedColumn()
{
    // One waiting callback is enough, however many gestures end before it runs.
    if (mClearClickSource)
        return;
    mClearClickSource = g_idle_add(
        +[](gpointer data)
        {
            auto* self = static_cast<TableView*>(data);
            // Returning G_SOURCE_REMOVE ends the source, so its id is zeroed first; otherwise the
            // destructor or the next press would try to remove a source that is gone.
            self->mClearClickSource = 0;
            self->mClickedColumn = -1;
            return G_SOURCE_REMOVE;
        },
        this);
}

// Reported from the main loop: the click may replace the rows, and with them
// the cell that was clicked.
void TableView::reportClick(size_t row)
{
    // Stored even when a callback is waiting: of several clicks before the loop is idle, the last
    // row is reported, once.
    mClickedRow = row;
    if (mClickSource)
        return;
    mClickSource = g_idle_add(
        +[](gpointer data)
        {
            auto* self = static_cast<TableView*>(data);
            self->mClickSource = 0;
            // Rows may have been removed since the click. With row 4 clicked and 3 rows left, the
            // click is dropped.
            if (self->mClickedRow < self->rowCount())
                self->mSource.customCellClicked(self->mClickedRow);
            return G_SOURCE_REMOVE;
        },
        this);
}

} // namespace platform::toolkit
