/*
 * Wraps GTK's one-line entry and search entry, and puts a popover list of suggestions below such
 * an entry. User input arrives through GTK signals and controllers, is filtered here and goes on
 * to the owner's handlers, while changes made in code pass under a quiet flag and are not
 * reported. Much of the work concerns the inner text widget, the entry's delegate, because that is
 * what holds the focus, the clipboard actions and the placeholder. The list hangs on the entry's
 * widget as a child and leaves the keyboard there, so it has to be destroyed while that widget
 * still exists.
 */
#include "platform/toolkit/TextEntry.h"

#include <gtk/gtk.h>

#include <utility>

namespace platform::toolkit
{
namespace
{
// Setting a property that a class lacks makes GObject log a warning, so setPlaceholder() asks the
// widget's class first.
bool hasProperty(GtkWidget* widget, char const* name)
{
    return g_object_class_find_property(G_OBJECT_GET_CLASS(widget), name) != nullptr;
}

// Asks the handler about the first file of a dropped file list.
bool askAboutFirstFile(TextEntry::FileDropHandler const& handler, GValue const* value, bool perform)
{
    // While a drag hovers, the preloaded value is null until the files have been read, so the
    // first answers can be a refusal even for a file the handler would take.
    if (!handler || !value || !G_VALUE_HOLDS(value, GDK_TYPE_FILE_LIST))
        return false;
    // The returned list is the caller's but the files in it are not: g_slist_free() below frees
    // the links alone, and the GFile objects stay with the value.
    GSList* const files = gdk_file_list_get_files(static_cast<GdkFileList*>(g_value_get_boxed(value)));
    bool answer = false;
    if (files)
    {
        GFile* const file = G_FILE(files->data);
        // A file without a local path, such as one on a remote location, gives null here; the
        // handler is then not asked and the answer stays false.
        if (char* const path = g_file_get_path(file))
        {
            // This asks the file system on every call, so it also runs for each motion of a
            // hovering drag.
            bool const folder =
                g_file_query_file_type(file, G_FILE_QUERY_INFO_NONE, nullptr) == G_FILE_TYPE_DIRECTORY;
            answer = handler(path, folder, perform);
            g_free(path);
        }
    }
    g_slist_free(files);
    return answer;
}
} // namespace

// Keeps one rule: a drop target is attached exactly while a handler is set. Replacing one handler
// with another leaves the target in place, because its callbacks read mOnFileDrop at each event.
void TextEntry::setFileDropHandler(FileDropHandler handler)
{
    mOnFileDrop = std::move(handler);
    // Both sides are true when there is neither handler nor target, and both are false when there
    // are both; in either case nothing has to be attached or removed. Only a mismatch goes on.
    if (!mOnFileDrop == !mDropTarget)
        return;
    if (!mOnFileDrop)
    {
        // The widget owns the controller, so removing it can free it; the pointer is cleared at
        // once because takesFiles() and the test above rely on it.
        gtk_widget_remove_controller(widget(), mDropTarget);
        mDropTarget = nullptr;
        return;
    }
    GtkDropTarget* const target = gtk_drop_target_new(GDK_TYPE_FILE_LIST, GDK_ACTION_COPY);
    // The files are read while the drag hovers, so that the answer can depend on them.
    gtk_drop_target_set_preload(target, TRUE);
    // Entering and moving share one callback, since the answer may change as soon as the preloaded
    // files arrive. An action of 0 tells GTK that the drop is refused at this point.
    auto const hover = +[](GtkDropTarget* self, double, double, TextEntry* entry) -> GdkDragAction
    {
        return askAboutFirstFile(entry->mOnFileDrop, gtk_drop_target_get_value(self), false)
                   ? GDK_ACTION_COPY
                   : GdkDragAction(0);
    };
    g_signal_connect(target, "enter", G_CALLBACK(hover), this);
    g_signal_connect(target, "motion", G_CALLBACK(hover), this);
    g_signal_connect(
        target, "drop",
        G_CALLBACK(+[](GtkDropTarget*, GValue const* value, double, double, TextEntry* entry) -> gboolean
                   { return askAboutFirstFile(entry->mOnFileDrop, value, true); }),
        this);
    // This target is kept apart from the controllers given to addController(), so that it can come
    // and go with the handler; the base destructor does not know of it.
    mDropTarget = GTK_EVENT_CONTROLLER(target);
    gtk_widget_add_controller(widget(), mDropTarget);
}

TextEntry::TextEntry(bool search) : View(search ? gtk_search_entry_new() : gtk_entry_new()), mSearch(search)
{
    // GTK emits this signal synchronously from inside gtk_editable_set_text(), which is why a
    // plain flag raised around that call in setText() is enough to tell code from user.
    g_signal_connect(widget(), "changed",
                     G_CALLBACK(+[](GtkEditable*, TextEntry* self)
                                {
                                    if (!self->mQuiet && self->mOnChanged)
                                        self->mOnChanged();
                                }),
                     this);

    // The controller sits on the outer widget but also reports focus that enters or leaves a
    // descendant, which is needed because the inner text widget takes the keyboard.
    GtkEventController* focus = gtk_event_controller_focus_new();
    g_signal_connect(focus, "enter",
                     G_CALLBACK(+[](GtkEventControllerFocus*, TextEntry* self)
                                {
                                    if (self->mOnFocus)
                                        self->mOnFocus(true);
                                }),
                     this);
    g_signal_connect(focus, "leave",
                     G_CALLBACK(+[](GtkEventControllerFocus*, TextEntry* self)
                                {
                                    if (self->mOnFocus)
                                        self->mOnFocus(false);
                                }),
                     this);
    addController(focus);

    // The capture phase sees the keys before the entry's own bindings (the
    // search entry's Escape, the activation on Return).
    GtkEventController* keys = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect(
        keys, "key-pressed",
        G_CALLBACK(+[](GtkEventControllerKey*, guint key, guint, GdkModifierType, TextEntry* self) -> gboolean
                   {
                       // The returned value decides who gets the key: TRUE stops it here, FALSE
                       // lets the entry handle it as usual. Without a handler every key goes on to
                       // the entry.
                       if (!self->mOnCommand)
                           return FALSE;
                       switch (key)
                       {
                       case GDK_KEY_Escape:
                           return self->mOnCommand(Command::kEscape);
                       // The main Return key and the keypad's Enter have different key values, and
                       // both are reported as the same command.
                       case GDK_KEY_Return:
                       case GDK_KEY_KP_Enter:
                           return self->mOnCommand(Command::kReturn);
                       case GDK_KEY_Up:
                           return self->mOnCommand(Command::kUp);
                       case GDK_KEY_Down:
                           return self->mOnCommand(Command::kDown);
                       default:
                           return FALSE;
                       }
                   }),
        this);
    addController(keys);

    GtkGesture* click = gtk_gesture_click_new();
    // In the capture phase the outer widget's gesture runs before those of the inner text widget,
    // which lets pressed() claim the press in time.
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(click), GTK_PHASE_CAPTURE);
    g_signal_connect(click, "pressed",
                     G_CALLBACK(+[](GtkGestureClick* gesture, int, double x, double y, TextEntry* self)
                                { self->pressed(GTK_GESTURE(gesture), x, y); }),
                     this);
    g_signal_connect(
        click, "released",
        G_CALLBACK(+[](GtkGestureClick*, int, double, double, TextEntry* self) { self->released(); }), this);
    addController(GTK_EVENT_CONTROLLER(click));
}

TextEntry::~TextEntry()
{
    // The drop target's callbacks hold a raw pointer to this object, and the widget may live on in
    // its parent, so the target goes before the members it uses are destroyed.
    setFileDropHandler(nullptr);
}

GtkWidget* TextEntry::editableWidget() const
{
    return widget();
}

// Picks the deepest widget at the point and accepts the text widget or anything inside it. The
// icons are siblings of the text widget and so fail the test, as does a point outside the entry,
// where the pick is null.
bool TextEntry::isOverText(double x, double y) const
{
    GtkEditable* const delegate = gtk_editable_get_delegate(GTK_EDITABLE(editableWidget()));
    GtkWidget* const text = delegate ? GTK_WIDGET(delegate) : widget();
    GtkWidget* const picked = gtk_widget_pick(widget(), x, y, GTK_PICK_DEFAULT);
    return picked && (picked == text || gtk_widget_is_ancestor(picked, text));
}

// The gesture sees the press before the entry's own. A click that is to select
// the whole text gives the entry the keyboard and keeps the press from the text,
// so that it does not place the cursor; the text is selected once the click is
// over. A click on an icon (the clear icon) is left to the icon.
void TextEntry::pressed(GtkGesture* gesture, double x, double y)
{
    // The order matters: the handler is asked only for a press over the text, and hasFocus() is
    // read before grabFocus() below changes it. A press on an unfocused entry thus calls the
    // handler with true. Each press assigns the flag anew, so nothing is left over from an earlier
    // one.
    mSelectOnRelease = mOnClick && isOverText(x, y) && mOnClick(!hasFocus());
    if (!mSelectOnRelease)
        return;
    grabFocus();
    // Claiming the sequence cancels the other gestures that handle the same press, among them the
    // text widget's own.
    gtk_gesture_set_state(gesture, GTK_EVENT_SEQUENCE_CLAIMED);
}

void TextEntry::released()
{
    // Reads and clears the flag in one step, so a release selects the text at most once and a
    // press that was not claimed does nothing here.
    if (!std::exchange(mSelectOnRelease, false))
        return;
    // The selection waits for the main loop, after the handling of the release has finished. The
    // callback gets the widget with a reference of its own and not this object, so it still works
    // on a valid widget if the TextEntry is destroyed in between.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data)
        {
            auto* const entry = static_cast<GtkWidget*>(data);
            // An entry taken out of its window before the callback runs has no root and is left
            // alone. The end position -1 stands for the end of the text.
            if (gtk_widget_get_root(entry))
                gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1);
            return G_SOURCE_REMOVE;
        },
        g_object_ref(editableWidget()), g_object_unref);
}

void TextEntry::setText(std::string const& text)
{
    // Setting equal text would still replace the content and move the cursor, so it is skipped; an
    // owner may write the same value back while the user types.
    if (text == this->text())
        return;
    mQuiet = true;
    gtk_editable_set_text(GTK_EDITABLE(editableWidget()), text.c_str());
    mQuiet = false;
}

std::string TextEntry::text() const
{
    return gtk_editable_get_text(GTK_EDITABLE(editableWidget()));
}

// The text widget's placeholder label, once the entry has one.
GtkWidget* TextEntry::placeholderLabel() const
{
    GtkEditable* const delegate = gtk_editable_get_delegate(GTK_EDITABLE(editableWidget()));
    GtkWidget* const text = delegate ? GTK_WIDGET(delegate) : widget();
    // The label is an internal child of the text widget without an accessor, so it is found by
    // type and CSS name. It is null as long as no placeholder was ever set.
    for (GtkWidget* child = gtk_widget_get_first_child(text); child;
         child = gtk_widget_get_next_sibling(child))
        if (GTK_IS_LABEL(child) && g_strcmp0(gtk_widget_get_css_name(child), "placeholder") == 0)
            return child;
    return nullptr;
}

// The placeholder shows only while the entry is empty, so the first letter
// typed unmaps it. GTK then picks the widget under the pointer again, and for
// an entry in a popover it picks in the main window at the popover's
// coordinates: the pick can land on a menu bar item, whose hover takes the
// keyboard from the entry, and the next letters go to the menu bar. The label
// takes no pointer, so the pointer stays on the text widget, which stays
// mapped.
void TextEntry::setPlaceholder(std::string const& text)
{
    if (!hasProperty(widget(), "placeholder-text"))
        return;
    // The property has to be set before the lookup, because GTK creates the label when the first
    // placeholder text is given.
    g_object_set(widget(), "placeholder-text", text.c_str(), nullptr);
    if (GtkWidget* const label = placeholderLabel())
        gtk_widget_set_can_target(label, FALSE);
}

void TextEntry::setEditable(bool editable)
{
    gtk_editable_set_editable(GTK_EDITABLE(editableWidget()), editable);
}

void TextEntry::setEnabled(bool enabled)
{
    gtk_widget_set_sensitive(widget(), enabled);
}

void TextEntry::setAlignment(float xalign)
{
    gtk_editable_set_alignment(GTK_EDITABLE(editableWidget()), xalign);
}

void TextEntry::setClearButton(bool shown)
{
    // The search entry brings its own clear icon and is not a GtkEntry, so the icon calls below
    // would not apply to it.
    if (mSearch)
        return;
    gtk_entry_set_icon_from_icon_name(GTK_ENTRY(widget()), GTK_ENTRY_ICON_SECONDARY,
                                      shown ? "edit-clear-symbolic" : nullptr);
    // The text is emptied without raising mQuiet, so the change handler hears of it just as it
    // does of typing.
    if (shown)
        g_signal_connect(widget(), "icon-release",
                         G_CALLBACK(+[](GtkEntry* entry, GtkEntryIconPosition, gpointer)
                                    { gtk_editable_set_text(GTK_EDITABLE(entry), ""); }),
                         nullptr);
}

// GTK looks an action up on the given widget and then on its ancestors, never on its children. The
// clipboard actions belong to the inner text widget, so the search has to start there and not at
// the entry.
void TextEntry::runTextAction(char const* action)
{
    GtkEditable* delegate = gtk_editable_get_delegate(GTK_EDITABLE(editableWidget()));
    gtk_widget_activate_action(delegate ? GTK_WIDGET(delegate) : widget(), action, nullptr);
}

void TextEntry::selectAll()
{
    gtk_editable_select_region(GTK_EDITABLE(editableWidget()), 0, -1);
}

void TextEntry::cut()
{
    runTextAction("clipboard.cut");
}

void TextEntry::copy()
{
    runTextAction("clipboard.copy");
}

// GTK reads the clipboard asynchronously, so text() may still give the old text right after this
// call; the change handler runs once the pasted text is in.
void TextEntry::paste()
{
    runTextAction("clipboard.paste");
}

// The inner text widget is what the window names as its focus, so a descendant counts too. An
// entry outside a window has no root and gives false. The window's own activity plays no part: an
// entry can have the focus of a window in the background.
bool TextEntry::hasFocus() const
{
    GtkRoot* root = gtk_widget_get_root(widget());
    GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
    return focus && (focus == widget() || gtk_widget_is_ancestor(focus, widget()));
}

void TextEntry::grabFocus()
{
    gtk_widget_grab_focus(widget());
}

// Measures with the widget's current font and style. The result covers the text alone, without the
// entry's padding or icons, and is 0 for an empty string.
int TextEntry::textWidth(std::string const& text) const
{
    PangoLayout* layout = gtk_widget_create_pango_layout(widget(), text.c_str());
    int width = 0;
    pango_layout_get_pixel_size(layout, &width, nullptr);
    g_object_unref(layout);
    return width;
}

// The selection model takes over the only reference to the string list, so mRows is a borrowed
// pointer that is valid as long as mSelection lives.
CompletionList::CompletionList(TextEntry& entry)
    : mPopover(gtk_popover_new()), mRows(gtk_string_list_new(nullptr)),
      mSelection(gtk_single_selection_new(G_LIST_MODEL(mRows)))
{
    // With autoselect on, the model would pick a row by itself as soon as rows arrive, and the
    // list would open with a suggestion nobody chose.
    gtk_single_selection_set_autoselect(mSelection, FALSE);
    gtk_single_selection_set_can_unselect(mSelection, TRUE);
    gtk_single_selection_set_selected(mSelection, GTK_INVALID_LIST_POSITION);

    GtkListItemFactory* factory = gtk_signal_list_item_factory_new();
    g_signal_connect(factory, "setup",
                     G_CALLBACK(+[](GtkSignalListItemFactory*, GtkListItem* item, CompletionList* self)
                                {
                                    GtkWidget* label = gtk_label_new(nullptr);
                                    gtk_label_set_xalign(GTK_LABEL(label), 0);
                                    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_MIDDLE);
                                    // The height is read when a row widget is built, not when it
                                    // is bound to a text. The width of -1 leaves the label its
                                    // natural one, and the ellipsis lets it shrink below that.
                                    gtk_widget_set_size_request(label, -1, self->mRowHeight);
                                    gtk_list_item_set_child(item, label);
                                    // The row's widget takes no keyboard from the entry.
                                    if (GtkWidget* const row = gtk_widget_get_parent(label))
                                    {
                                        gtk_widget_set_focusable(row, FALSE);
                                        gtk_widget_set_focus_on_click(row, FALSE);
                                    }
                                }),
                     this);
    // Row widgets are reused as the list scrolls, so the text is written at each binding and not
    // during setup.
    g_signal_connect(factory, "bind",
                     G_CALLBACK(+[](GtkSignalListItemFactory*, GtkListItem* item, gpointer)
                                {
                                    auto* text = GTK_STRING_OBJECT(gtk_list_item_get_item(item));
                                    gtk_label_set_text(GTK_LABEL(gtk_list_item_get_child(item)),
                                                       gtk_string_object_get_string(text));
                                }),
                     nullptr);
    // The list view takes over the references to the model and the factory. The extra one keeps
    // mSelection usable by this object until the destructor drops it.
    mList = gtk_list_view_new(GTK_SELECTION_MODEL(g_object_ref(mSelection)), factory);
    gtk_list_view_set_single_click_activate(GTK_LIST_VIEW(mList), TRUE);
    gtk_widget_set_focusable(mList, FALSE);
    // The keyboard stays with the entry when a row is clicked, so that typing
    // goes on there.
    g_signal_connect(mList, "activate",
                     G_CALLBACK(+[](GtkListView*, guint row, CompletionList* self)
                                {
                                    // The handler may hide the list or change its rows but must
                                    // not destroy this object, because its members are read again
                                    // right after the call.
                                    if (self->mOnRowClicked)
                                        self->mOnRowClicked(int(row));
                                    GtkWidget* const field = gtk_widget_get_parent(self->mPopover);
                                    if (field &&
                                        !(gtk_widget_get_state_flags(field) & GTK_STATE_FLAG_FOCUS_WITHIN))
                                        gtk_widget_grab_focus(field);
                                }),
                     this);

    GtkWidget* scroller = gtk_scrolled_window_new();
    // The list never scrolls sideways; long texts are cut by the labels' ellipsis instead, while
    // more rows than fit bring up a vertical scroll bar.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller), mList);
    gtk_popover_set_child(GTK_POPOVER(mPopover), scroller);
    // A popover that hides itself takes a grab on input while it is open, which would draw the
    // keyboard away from the entry.
    gtk_popover_set_autohide(GTK_POPOVER(mPopover), FALSE);
    gtk_popover_set_has_arrow(GTK_POPOVER(mPopover), FALSE);
    gtk_popover_set_position(GTK_POPOVER(mPopover), GTK_POS_BOTTOM);
    gtk_widget_set_focusable(mPopover, FALSE);
    // The entry's widget now holds the popover like a child, so the popover moves with it and has
    // to be unparented by hand in the destructor.
    gtk_widget_set_parent(mPopover, entry.widget());
    g_signal_connect(mPopover, "closed",
                     G_CALLBACK(+[](GtkPopover*, CompletionList* self)
                                {
                                    if (self->mOnClosed)
                                        self->mOnClosed();
                                }),
                     this);
}

CompletionList::~CompletionList()
{
    // Handlers go first, so that taking the popover down cannot call back into an object that is
    // being destroyed. The list lives inside the popover, so it has to be touched before the
    // unparenting, which may free both.
    g_signal_handlers_disconnect_by_data(mPopover, this);
    g_signal_handlers_disconnect_by_data(mList, this);
    gtk_widget_unparent(mPopover);
    g_object_unref(mSelection);
}

// Swaps all rows in a single splice, so the view sees one change. With 3 old rows and 2 new ones
// it removes 3 at position 0 and inserts 2; an empty vector just empties the list.
void CompletionList::setRows(std::vector<std::string> const& rows)
{
    std::vector<char const*> strings;
    for (auto const& row : rows)
        strings.push_back(row.c_str());
    // The splice reads up to a null pointer. The other pointers refer to the caller's strings,
    // which GTK copies during the call.
    strings.push_back(nullptr);
    gtk_string_list_splice(mRows, 0, g_list_model_get_n_items(G_LIST_MODEL(mRows)), strings.data());
    gtk_single_selection_set_selected(mSelection, GTK_INVALID_LIST_POSITION);
}

size_t CompletionList::rowCount() const
{
    return g_list_model_get_n_items(G_LIST_MODEL(mRows));
}

std::string CompletionList::rowText(size_t row) const
{
    // A row past the end gives null from GTK, which becomes an empty string here.
    char const* text = gtk_string_list_get_string(mRows, guint(row));
    return text ? text : "";
}

void CompletionList::selectRow(int row)
{
    // The sign is tested before the cast, which would turn a negative number into a huge one. With
    // 3 rows, 2 is selected, while -1 and 3 both clear the selection.
    if (row < 0 || size_t(row) >= rowCount())
    {
        gtk_single_selection_set_selected(mSelection, GTK_INVALID_LIST_POSITION);
        // An empty list has no row 0 to scroll to. The action expects an unsigned 32-bit argument,
        // hence the format "u" and the unsigned literal.
        if (rowCount() > 0)
            gtk_widget_activate_action(mList, "list.scroll-to-item", "u", 0u);
        return;
    }
    gtk_widget_activate_action(mList, "list.scroll-to-item", "u", guint(row));
    gtk_single_selection_set_selected(mSelection, guint(row));
}

int CompletionList::selectedRow() const
{
    // GTK marks the absence of a selection with the largest unsigned value, which is turned into
    // the -1 that selectRow() also understands.
    guint const row = gtk_single_selection_get_selected(mSelection);
    return row == GTK_INVALID_LIST_POSITION ? -1 : int(row);
}

// Applies to row widgets built from now on, so it belongs before the list is first shown; existing
// rows keep their height.
void CompletionList::setRowHeight(int height)
{
    mRowHeight = height;
}

void CompletionList::setGeometry(int x, int width, int height)
{
    GtkWidget* parent = gtk_widget_get_parent(mPopover);
    // The popover points at a one-unit square on the entry's bottom edge, in the entry's
    // coordinates. With x 4 and an entry 30 high the square is at (4, 30), and the popover opens
    // below it.
    GdkRectangle const below{x, parent ? gtk_widget_get_height(parent) : 0, 1, 1};
    gtk_popover_set_pointing_to(GTK_POPOVER(mPopover), &below);
    // GTK reads a size request of -1 as unset, so both sides are kept at 1 or more. The request is
    // a minimum: content that needs more room still gets it.
    gtk_widget_set_size_request(mPopover, std::max(1, width), std::max(1, height));
}

void CompletionList::show()
{
    gtk_popover_popup(GTK_POPOVER(mPopover));
}

void CompletionList::hide()
{
    gtk_popover_popdown(GTK_POPOVER(mPopover));
}

bool CompletionList::isVisible() const
{
    // Reads the popover's own visible flag, which show() and hide() change.
    return gtk_widget_get_visible(mPopover);
}

} // namespace platform::toolkit
