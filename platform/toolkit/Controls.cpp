/*
 * Wraps common GTK widgets as View classes whose callbacks are std::function members. Each
 * constructor makes the widget and connects its signals with the object itself as user data; the
 * handler looks up the member when the signal comes, so callbacks can be set or replaced later.
 * Values are read from the widget and not cached, and changes made in code can raise the same
 * signals as the user's. MenuBar needs an order: menus first, then their items, then install,
 * which turns the collected shortcuts into working ones.
 */
#include "platform/toolkit/Controls.h"

#include "platform/toolkit/Window.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <memory>

namespace platform::toolkit
{

Box::Box(bool vertical, int spacing)
    : View(gtk_box_new(vertical ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL, spacing))
{
}

void Box::append(View& child)
{
    gtk_box_append(GTK_BOX(widget()), child.widget());
}

namespace
{
// Instance layout of a small GtkWidget subclass. The parent struct must come first, so that a
// pointer to the widget is also a pointer to this struct.
struct sGivingSpace
{
    GtkWidget mParent;
    int mWidth;
};
struct sGivingSpaceClass
{
    GtkWidgetClass mParentClass;
};

// A minimum of 0 with a natural size of mWidth lets a box squeeze the space away before other
// widgets fall below their minimum. The height is 0, and -1 means no baseline.
void measureGivingSpace(GtkWidget* widget, GtkOrientation orientation, int, int* minimum, int* natural,
                        int* minimumBaseline, int* naturalBaseline)
{
    *minimum = 0;
    *natural =
        orientation == GTK_ORIENTATION_HORIZONTAL ? reinterpret_cast<sGivingSpace*>(widget)->mWidth : 0;
    *minimumBaseline = *naturalBaseline = -1;
}

// GObject type names are unique in a process, so the static registers the type on the first call
// and later calls answer the same one. The class initialiser just puts the measure function in
// place.
GType givingSpaceType()
{
    static GType const type = g_type_register_static_simple(
        GTK_TYPE_WIDGET, "QrxGivingSpace", sizeof(sGivingSpaceClass),
        [](gpointer klass, gpointer) { GTK_WIDGET_CLASS(klass)->measure = measureGivingSpace; },
        sizeof(sGivingSpace), nullptr, GTypeFlags(0));
    return type;
}
} // namespace

// A negative width counts as 0. The width is set before the widget is first measured, so no resize
// has to be queued.
GtkWidget* newGivingSpace(int width)
{
    GtkWidget* const space = GTK_WIDGET(g_object_new(givingSpaceType(), nullptr));
    reinterpret_cast<sGivingSpace*>(space)->mWidth = std::max(0, width);
    return space;
}

Label::Label(std::string const& text) : View(gtk_label_new(text.c_str())) {}

void Label::setText(std::string const& text)
{
    gtk_label_set_text(GTK_LABEL(widget()), text.c_str());
}

// Copies the text, since GTK's string belongs to the label and goes when the text changes.
std::string Label::text() const
{
    return gtk_label_get_text(GTK_LABEL(widget()));
}

namespace
{
// In GTK 4 a radio button is a check button with a group. The group button must therefore be a
// check or radio itself; the first radio of a group is made with null and later ones name a
// member.
GtkWidget* newButton(Button::Kind kind, std::string const& title, Button* group)
{
    switch (kind)
    {
    case Button::Kind::kToggle:
        return gtk_toggle_button_new_with_label(title.c_str());
    case Button::Kind::kCheck:
        return gtk_check_button_new_with_label(title.c_str());
    case Button::Kind::kRadio:
    {
        GtkWidget* radio = gtk_check_button_new_with_label(title.c_str());
        if (group)
            gtk_check_button_set_group(GTK_CHECK_BUTTON(radio), GTK_CHECK_BUTTON(group->widget()));
        return radio;
    }
    default:
        return gtk_button_new_with_label(title.c_str());
    }
}

// Calling an empty std::function throws, so widgets without a handler pass through here quietly.
void runAction(std::function<void()> const& action)
{
    if (action)
        action();
}
} // namespace

// The signal depends on the widget class: a push button has "clicked", the other kinds "toggled".
// The handlers keep a plain pointer to this object, which must stay at its address while the
// widget can send signals.
Button::Button(Kind kind, std::string const& title, Button* radioGroup)
    : View(newButton(kind, title, radioGroup)), mKind(kind)
{
    if (kind == Kind::kPush)
        g_signal_connect(widget(), "clicked",
                         G_CALLBACK(+[](GtkButton*, Button* self) { runAction(self->mAction); }), this);
    else if (kind == Kind::kRadio)
        // A radio group tells the one turned off too; the action is for the one turned on.
        g_signal_connect(widget(), "toggled",
                         G_CALLBACK(+[](GtkCheckButton* b, Button* self)
                                    {
                                        if (gtk_check_button_get_active(b))
                                            runAction(self->mAction);
                                    }),
                         this);
    else
        g_signal_connect(widget(), "toggled",
                         G_CALLBACK(+[](GtkWidget*, Button* self) { runAction(self->mAction); }), this);
}

// A GTK 4 toggle button is a GtkButton, but a check button is not, so checks and radios need their
// own label call.
void Button::setTitle(std::string const& title)
{
    if (mKind == Kind::kPush || mKind == Kind::kToggle)
        gtk_button_set_label(GTK_BUTTON(widget()), title.c_str());
    else
        gtk_check_button_set_label(GTK_CHECK_BUTTON(widget()), title.c_str());
}

void Button::setEnabled(bool enabled)
{
    gtk_widget_set_sensitive(widget(), enabled);
}

// Has no effect on a push button. A real change emits "toggled" and so runs the action as a click
// would; setting the state already shown does not.
void Button::setState(bool on)
{
    if (mKind == Kind::kToggle)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget()), on);
    else if (mKind != Kind::kPush)
        gtk_check_button_set_active(GTK_CHECK_BUTTON(widget()), on);
}

// A push button has no state and answers false.
bool Button::state() const
{
    if (mKind == Kind::kToggle)
        return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget()));
    return mKind != Kind::kPush && gtk_check_button_get_active(GTK_CHECK_BUTTON(widget()));
}

// The action hangs on "value-changed", which a call to setValue also raises when it moves the
// value.
Slider::Slider(double minimum, double maximum, double step)
    : View(gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, minimum, maximum, step))
{
    gtk_scale_set_draw_value(GTK_SCALE(widget()), FALSE);
    g_signal_connect(widget(), "value-changed",
                     G_CALLBACK(+[](GtkRange*, Slider* self) { runAction(self->mAction); }), this);
}

void Slider::setValue(double value)
{
    gtk_range_set_value(GTK_RANGE(widget()), value);
}

double Slider::value() const
{
    return gtk_range_get_value(GTK_RANGE(widget()));
}

ProgressBar::ProgressBar() : View(gtk_progress_bar_new()) {}

// Giving a fraction also ends the pulsing mode that pulse starts.
void ProgressBar::setFraction(double fraction)
{
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(widget()), fraction);
}

double ProgressBar::fraction() const
{
    return gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(widget()));
}

void ProgressBar::pulse()
{
    gtk_progress_bar_pulse(GTK_PROGRESS_BAR(widget()));
}

// Both widget kinds have "activate", but the change signals differ. Setting the text from code
// also leads to the changed handler.
Entry::Entry(bool search) : View(search ? gtk_search_entry_new() : gtk_entry_new())
{
    // A search entry announces its text after a pause as "search-changed".
    g_signal_connect(widget(), search ? "search-changed" : "changed",
                     G_CALLBACK(+[](GtkWidget*, Entry* self) { runAction(self->mOnChanged); }), this);
    g_signal_connect(widget(), "activate",
                     G_CALLBACK(+[](GtkWidget*, Entry* self) { runAction(self->mOnActivate); }), this);
}

void Entry::setText(std::string const& text)
{
    // A GTK 4 search entry is not a GtkEntry, so the text goes through GtkEditable, which both
    // kinds implement.
    gtk_editable_set_text(GTK_EDITABLE(widget()), text.c_str());
}

std::string Entry::text() const
{
    return gtk_editable_get_text(GTK_EDITABLE(widget()));
}

// "switch-page" comes before the notebook has switched, so selectedPage still answers the old page
// inside the handler; the new one is the number passed in. The first page added becomes current
// and raises the signal too.
TabView::TabView() : View(gtk_notebook_new())
{
    g_signal_connect(widget(), "switch-page",
                     G_CALLBACK(+[](GtkNotebook*, GtkWidget*, guint page, TabView* self)
                                {
                                    if (self->mOnPageChanged)
                                        self->mOnPageChanged(int(page));
                                }),
                     this);
}

void TabView::addPage(View& page, std::string const& title)
{
    gtk_notebook_append_page(GTK_NOTEBOOK(widget()), page.widget(), gtk_label_new(title.c_str()));
}

// GTK takes a negative index as the last page and ignores one past the end.
void TabView::selectPage(int index)
{
    gtk_notebook_set_current_page(GTK_NOTEBOOK(widget()), index);
}

// Answers -1 while there are no pages.
int TabView::selectedPage() const
{
    return gtk_notebook_get_current_page(GTK_NOTEBOOK(widget()));
}

// Builds a chain: the string list feeds a single selection, the selection feeds the view, and the
// factory makes a label for each visible cell.
ListView::ListView()
    : View(gtk_list_view_new(nullptr, nullptr)),
      mRows(ObjectRef<GtkStringList>::adopt(gtk_string_list_new(nullptr)))
{
    // The selection takes over a reference, so one is added and mRows keeps its own for setRows.
    GtkSingleSelection* selection = gtk_single_selection_new(G_LIST_MODEL(g_object_ref(mRows.get())));
    gtk_single_selection_set_autoselect(selection, FALSE);
    gtk_single_selection_set_can_unselect(selection, TRUE);
    // Clears the row that autoselect picked, if there was one. This happens before the handler is
    // connected, so the start-up change is not reported.
    gtk_single_selection_set_selected(selection, GTK_INVALID_LIST_POSITION);
    // A plain pointer without a reference of its own: the view's model reference keeps the
    // selection alive, so the view must keep this model.
    mSelection = selection;
    g_signal_connect(selection, "notify::selected",
                     G_CALLBACK(+[](GtkSingleSelection*, GParamSpec*, ListView* self)
                                {
                                    if (self->mOnSelection)
                                        self->mOnSelection(self->selectedRow());
                                }),
                     this);
    GtkListItemFactory* factory = gtk_signal_list_item_factory_new();
    // Set-up runs once for a cell, which the view then reuses for many rows; so it makes the label
    // but gives it no text.
    g_signal_connect(factory, "setup",
                     G_CALLBACK(+[](GtkListItemFactory*, GtkListItem* item)
                                {
                                    GtkWidget* label = gtk_label_new(nullptr);
                                    gtk_label_set_xalign(GTK_LABEL(label), 0);
                                    gtk_list_item_set_child(item, label);
                                }),
                     nullptr);
    // Bind runs whenever a cell gets a row, and overwrites the text of the row it showed before.
    g_signal_connect(factory, "bind",
                     G_CALLBACK(+[](GtkListItemFactory*, GtkListItem* item)
                                {
                                    gtk_label_set_text(GTK_LABEL(gtk_list_item_get_child(item)),
                                                       gtk_string_object_get_string(
                                                           GTK_STRING_OBJECT(gtk_list_item_get_item(item))));
                                }),
                     nullptr);
    // The view takes over the model and the factory.
    gtk_list_view_set_model(GTK_LIST_VIEW(widget()), GTK_SELECTION_MODEL(selection));
    g_object_unref(selection);
    gtk_list_view_set_factory(GTK_LIST_VIEW(widget()), factory);
    g_object_unref(factory);
}

// Replaces the whole content in one splice: with 3 old and 2 new rows it removes 3 at position 0
// and inserts 2. A selected row is removed with the rest, so the selection empties and its handler
// hears -1.
void ListView::setRows(std::vector<std::string> const& rows)
{
    std::vector<char const*> texts;
    for (auto const& row : rows)
        texts.push_back(row.c_str());
    // The splice reads up to a null pointer, so an empty list of rows simply clears the model. The
    // texts are copied during the call, which lets the borrowed pointers go afterwards.
    texts.push_back(nullptr);
    gtk_string_list_splice(mRows.get(), 0, guint(rowCount()), texts.data());
}

size_t ListView::rowCount() const
{
    return g_list_model_get_n_items(G_LIST_MODEL(mRows.get()));
}

int ListView::selectedRow() const
{
    guint const row = gtk_single_selection_get_selected(GTK_SINGLE_SELECTION(mSelection));
    return row == GTK_INVALID_LIST_POSITION ? -1 : int(row);
}

// A negative row clears the selection, and so does one past the end, as autoselect is off. A
// change reaches the selection handler just as a click does.
void ListView::selectRow(int row)
{
    gtk_single_selection_set_selected(GTK_SINGLE_SELECTION(mSelection),
                                      row < 0 ? GTK_INVALID_LIST_POSITION : guint(row));
}

SplitView::SplitView(bool vertical)
    : View(gtk_paned_new(vertical ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL))
{
}

void SplitView::setViews(View& first, View& second)
{
    gtk_paned_set_start_child(GTK_PANED(widget()), first.widget());
    gtk_paned_set_end_child(GTK_PANED(widget()), second.widget());
    // Without shrinking, the divider stops at each view's minimum size and cannot cut it off.
    gtk_paned_set_shrink_start_child(GTK_PANED(widget()), FALSE);
    gtk_paned_set_shrink_end_child(GTK_PANED(widget()), FALSE);
}

void SplitView::setDividerPosition(int position)
{
    gtk_paned_set_position(GTK_PANED(widget()), position);
}

int SplitView::dividerPosition() const
{
    return gtk_paned_get_position(GTK_PANED(widget()));
}

// Delegates so that one new model can go both to the base class, which needs it to build the
// widget, and to mModel.
MenuBar::MenuBar() : MenuBar(g_menu_new()) {}

// The widget takes its own reference to the model, while mModel adopts the one from creation.
MenuBar::MenuBar(GMenu* model)
    : View(gtk_popover_menu_bar_new_from_model(G_MENU_MODEL(model))), mModel(ObjectRef<GMenu>::adopt(model)),
      mActions(ObjectRef<GSimpleActionGroup>::adopt(g_simple_action_group_new()))
{
}

// The submenu is linked while still empty; the bar follows its model, so items added later appear
// by themselves. The index counts menus from 0 in the order they were added.
size_t MenuBar::addMenu(std::string const& title)
{
    mMenus.push_back(ObjectRef<GMenu>::adopt(g_menu_new()));
    g_menu_append_submenu(mModel.get(), title.c_str(), G_MENU_MODEL(mMenus.back().get()));
    return mMenus.size() - 1;
}

// Makes an action for the handler and a menu item that refers to it by name. Names must differ
// across the whole bar, since an action added under a used name replaces the earlier one.
void MenuBar::addItem(size_t menu, std::string const& label, std::string const& name,
                      std::string const& shortcut, std::function<void()> handler)
{
    GSimpleAction* action = g_simple_action_new(name.c_str(), nullptr);
    g_signal_connect_data(
        action, "activate",
        G_CALLBACK(+[](GSimpleAction*, GVariant*, std::function<void()>* run) { runAction(*run); }),
        new std::function<void()>(std::move(handler)),
        [](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); }, GConnectFlags(0));
    g_action_map_add_action(G_ACTION_MAP(mActions.get()), G_ACTION(action));
    g_object_unref(action);
    // The group holds the plain name, and "menu." is the prefix install gives the group: "quit" is
    // reached as "menu.quit".
    std::string const detailed = "menu." + name;
    GMenuItem* item = g_menu_item_new(label.c_str(), detailed.c_str());
    if (!shortcut.empty())
    {
        // The attribute just shows the keys beside the label; the pair kept below is what install
        // makes work.
        g_menu_item_set_attribute(item, "accel", "s", shortcut.c_str());
        mShortcuts.emplace_back(shortcut, detailed);
    }
    // The index must be one that addMenu answered, as at() throws for others.
    g_menu_append_item(mMenus.at(menu).get(), item);
    g_object_unref(item);
}

// Call it after the last addItem: the shortcuts are read once here, so later ones would show in
// the menu without working. The action group is shared with the bar, so actions added later are
// still found.
void MenuBar::install(Window& window)
{
    GtkWidget* target = GTK_WIDGET(window.gtkWindow());
    gtk_widget_insert_action_group(target, "menu", G_ACTION_GROUP(mActions.get()));
    GtkEventController* controller = gtk_shortcut_controller_new();
    // Global scope lets the shortcuts work wherever the focus is in the window, not just inside
    // one widget.
    gtk_shortcut_controller_set_scope(GTK_SHORTCUT_CONTROLLER(controller), GTK_SHORTCUT_SCOPE_GLOBAL);
    for (auto const& [keys, action] : mShortcuts)
        gtk_shortcut_controller_add_shortcut(GTK_SHORTCUT_CONTROLLER(controller),
                                             gtk_shortcut_new(gtk_shortcut_trigger_parse_string(keys.c_str()),
                                                              gtk_named_action_new(action.c_str())));
    // The window takes over the controller, which owns its shortcuts, so nothing is released here.
    gtk_widget_add_controller(target, controller);
}

} // namespace platform::toolkit
