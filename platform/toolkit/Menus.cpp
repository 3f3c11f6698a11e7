#include "platform/toolkit/Menus.h"

#include "platform/toolkit/GLView.h"
#include "platform/toolkit/Popover.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdint>

namespace platform::toolkit
{
namespace
{
constexpr char kActionPrefix[] = "qrx-menu";

// The actions of every menu item, put into each menu bar and pop-up menu.
GSimpleActionGroup* actionGroup()
{
    static GSimpleActionGroup* const group = g_simple_action_group_new();
    return group;
}

// The widget that had the focus in the window a menu was opened from, before
// the menu took it: focus actions go to it.
GtkWidget* gHostFocus = nullptr;

void rememberFocus(GtkWidget* focus)
{
    if (focus == gHostFocus)
        return;
    if (gHostFocus)
        g_object_remove_weak_pointer(G_OBJECT(gHostFocus), reinterpret_cast<gpointer*>(&gHostFocus));
    gHostFocus = focus;
    if (gHostFocus)
        g_object_add_weak_pointer(G_OBJECT(gHostFocus), reinterpret_cast<gpointer*>(&gHostFocus));
}

char const* const kEditHandlerKey = "qrx-edit-action-handler";

// The handler of the focus or of its nearest ancestor that has one.
EditActionHandler const* editHandlerOfFocus()
{
    for (GtkWidget* widget = gHostFocus; widget; widget = gtk_widget_get_parent(widget))
        if (auto const* handler =
                static_cast<EditActionHandler const*>(g_object_get_data(G_OBJECT(widget), kEditHandlerKey)))
            return handler;
    return nullptr;
}

// Whether the focus the menus act on is a text being edited.
bool isTextFocused()
{
    return gHostFocus && GTK_IS_TEXT(gHostFocus) && gtk_editable_get_editable(GTK_EDITABLE(gHostFocus));
}

// Takes a closed pop-up menu off its widget unless the widget went first; drops
// the reference the closing handler took.
void unparentPopover(GtkWidget* popover)
{
    if (gtk_widget_get_parent(popover))
        gtk_widget_unparent(popover);
    g_object_unref(popover);
}

// The focus of the widget's window, unless a menu holds it.
void setHostFocus(GtkWidget* widget)
{
    GtkRoot* const root = widget ? gtk_widget_get_root(widget) : nullptr;
    GtkWidget* const focus = root ? gtk_root_get_focus(root) : nullptr;
    if (!focus || (!gtk_widget_get_ancestor(focus, GTK_TYPE_POPOVER_MENU_BAR) &&
                   !gtk_widget_get_ancestor(focus, GTK_TYPE_POPOVER)))
        rememberFocus(focus);
}

struct sSpecialKey
{
    char32_t character;
    guint keyval;
};
constexpr sSpecialKey kSpecialKeys[] = {
    {kMenuKeyUp, GDK_KEY_Up},       {kMenuKeyDown, GDK_KEY_Down}, {kMenuKeyLeft, GDK_KEY_Left},
    {kMenuKeyRight, GDK_KEY_Right}, {8, GDK_KEY_BackSpace},       {9, GDK_KEY_Tab},
    {13, GDK_KEY_Return},           {27, GDK_KEY_Escape},         {127, GDK_KEY_Delete}};

guint keyvalOf(char32_t character)
{
    for (auto const& special : kSpecialKeys)
        if (special.character == character)
            return special.keyval;
    return gdk_unicode_to_keyval(character);
}

char32_t characterOf(guint keyval)
{
    for (auto const& special : kSpecialKeys)
        if (special.keyval == keyval)
            return special.character;
    return gdk_keyval_to_unicode(gdk_keyval_to_lower(keyval));
}

GdkModifierType gdkModifiers(unsigned modifiers)
{
    unsigned result = 0;
    if (modifiers & kMenuCommand)
        result |= GDK_CONTROL_MASK;
    if (modifiers & kMenuShift)
        result |= GDK_SHIFT_MASK;
    if (modifiers & kMenuOption)
        result |= GDK_ALT_MASK;
    return static_cast<GdkModifierType>(result);
}

unsigned menuModifiers(GdkModifierType state)
{
    return ((state & GDK_CONTROL_MASK) ? kMenuCommand : 0u) | ((state & GDK_SHIFT_MASK) ? kMenuShift : 0u) |
           ((state & GDK_ALT_MASK) ? kMenuOption : 0u);
}

// Whether Shift only chose the key's symbol ('"' on the apostrophe key): the
// key equivalent '"' then matches without Shift. A capital letter keeps Shift.
bool shiftGivesSymbol(GtkEventControllerKey* keys, guint keyval)
{
    GdkEvent* const event = gtk_event_controller_get_current_event(GTK_EVENT_CONTROLLER(keys));
    return event && (gdk_key_event_get_consumed_modifiers(event) & GDK_SHIFT_MASK) &&
           gdk_keyval_to_lower(keyval) == keyval;
}

std::shared_ptr<Menu>& mainMenuSlot()
{
    static std::shared_ptr<Menu> menu;
    return menu;
}

// The shown pop-up menus and menu bars whose trees hold pictured items, with
// the menu each shows: every rebuild of a model drops the rows GTK holds for
// custom items, so they are given again.
struct sPictureHost
{
    GtkWidget* mWidget;
    Menu const* mMenu;
};
std::vector<sPictureHost>& pictureHosts()
{
    static std::vector<sPictureHost> hosts;
    return hosts;
}

void addPictureHost(GtkWidget* widget, Menu const* menu)
{
    pictureHosts().push_back({widget, menu});
    g_signal_connect(widget, "destroy", G_CALLBACK(+[](GtkWidget* gone, gpointer) {
                         std::erase_if(pictureHosts(),
                                       [gone](sPictureHost const& h) { return h.mWidget == gone; });
                     }),
                     nullptr);
}

GdkTexture* textureOf(sMenuPicture const& picture)
{
    GBytes* const bytes = g_bytes_new(picture.mRgba.data(), picture.mRgba.size());
    GdkTexture* const texture = gdk_memory_texture_new(picture.mWidth, picture.mHeight, GDK_MEMORY_R8G8B8A8,
                                                       bytes, static_cast<gsize>(picture.mWidth) * 4);
    g_bytes_unref(bytes);
    return texture;
}

// What a picture row shows and where it closes.
struct sPictureRow
{
    std::shared_ptr<sMenuPicture const> mPicture;
    std::shared_ptr<sMenuPicture const> mCheckedPicture;
    GtkWidget* mMark = nullptr;
    GtkWidget* mImage = nullptr;
    GtkWidget* mPopover = nullptr;
};
constexpr char kPictureRowKey[] = "qrx-picture-row";
constexpr int kMarkSize = 16;

// A checked item shows its checked picture, else the check mark beside its picture.
void showRowState(sPictureRow& row, bool checked)
{
    bool const swaps = row.mCheckedPicture != nullptr;
    auto const& picture = checked && swaps ? row.mCheckedPicture : row.mPicture;
    GdkTexture* const texture = textureOf(*picture);
    gtk_image_set_from_paintable(GTK_IMAGE(row.mImage), GDK_PAINTABLE(texture));
    g_object_unref(texture);
    gtk_image_set_pixel_size(GTK_IMAGE(row.mImage), std::max(picture->mWidth, picture->mHeight));
    gtk_widget_set_opacity(row.mMark, checked && !swaps ? 1.0 : 0.0);
}

void forgetPopover(gpointer data, GObject*)
{
    static_cast<sPictureRow*>(data)->mPopover = nullptr;
}

void deletePictureRow(gpointer data)
{
    auto* const row = static_cast<sPictureRow*>(data);
    if (row->mPopover)
        g_object_weak_unref(G_OBJECT(row->mPopover), forgetPopover, row);
    delete row;
}

// The name of a new custom row. GTK 4.8 keeps the names of removed custom rows
// in its table of rows after freeing them and compares new names with them
// when their string hashes match, so a name must neither come back nor share a
// hash with an earlier one: six letters from "a" to "p" after a fixed prefix
// spell the counter, and GLib's "x 33 + character" hash keeps strings apart
// that differ only in letters of that range (16.7 million names).
std::string newRowId()
{
    static uint32_t counter = 0;
    counter = (counter + 1) & 0xFFFFFF;
    std::string id = "qrxrow";
    for (int shift = 20; shift >= 0; shift -= 4)
        id += static_cast<char>('a' + ((counter >> shift) & 0xF));
    return id;
}

// A menu action may render with a context of its own (saving a view's picture).
bool performOutsideToolkitGL(MenuItem& item)
{
    return runOutsideToolkitGL([&item] { return item.perform(); });
}

} // namespace

std::shared_ptr<MenuItem> MenuItem::create(std::string const& title)
{
    return std::shared_ptr<MenuItem>(new MenuItem(title, false));
}

std::shared_ptr<MenuItem> MenuItem::separator()
{
    return std::shared_ptr<MenuItem>(new MenuItem({}, true));
}

MenuItem::MenuItem(std::string title, bool separator)
    : mTitle(std::move(title)), mSeparator(separator), mSelf(std::make_shared<MenuItem*>(this))
{
    static unsigned counter = 0;
    mActionName = "item" + std::to_string(++counter);
    if (!mSeparator)
        makeAction();
}

MenuItem::~MenuItem()
{
    *mSelf = nullptr;
    if (mGAction)
        g_action_map_remove_action(G_ACTION_MAP(actionGroup()), mActionName.c_str());
}

// A stateful action shows a check mark; its state is changed only through
// setState, never by GTK on activation.
void MenuItem::makeAction()
{
    if (mGAction)
        g_action_map_remove_action(G_ACTION_MAP(actionGroup()), mActionName.c_str());
    mGAction = mState < 0 ? g_simple_action_new(mActionName.c_str(), nullptr)
                          : g_simple_action_new_stateful(mActionName.c_str(), nullptr,
                                                         g_variant_new_boolean(mState > 0));
    g_simple_action_set_enabled(mGAction, mEnabled);
    g_signal_connect_data(
        mGAction, "activate",
        G_CALLBACK(+[](GSimpleAction*, GVariant*, std::weak_ptr<MenuItem*>* self)
                   {
                       if (auto item = self->lock(); item && *item)
                           performOutsideToolkitGL(**item);
                   }),
        new std::weak_ptr<MenuItem*>(mSelf),
        [](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<MenuItem*>*>(data); },
        GConnectFlags(0));
    g_action_map_add_action(G_ACTION_MAP(actionGroup()), G_ACTION(mGAction));
    // The group holds the action.
    g_object_unref(mGAction);
}

void MenuItem::setTitle(std::string const& title)
{
    if (title == mTitle)
        return;
    mTitle = title;
    changed();
}

void MenuItem::setEnabled(bool enabled)
{
    mEnabled = enabled;
    if (mGAction)
        g_simple_action_set_enabled(mGAction, enabled);
}

void MenuItem::setState(int state)
{
    if (state == mState || mSeparator)
        return;
    bool const kindChanged = (state < 0) != (mState < 0);
    mState = state;
    if (kindChanged)
    {
        makeAction();
        // Picture rows follow the action they were made for.
        if (mPicture)
            changed();
    }
    else
        g_simple_action_set_state(mGAction, g_variant_new_boolean(state > 0));
}

void MenuItem::setKeyEquivalent(char32_t character, unsigned modifiers)
{
    if (character == mKeyCharacter && modifiers == mKeyModifiers)
        return;
    mKeyCharacter = character;
    mKeyModifiers = modifiers;
    changed();
}

std::string MenuItem::accelerator() const
{
    if (!mKeyCharacter)
        return {};
    char* const name = gtk_accelerator_name(keyvalOf(mKeyCharacter), gdkModifiers(mKeyModifiers));
    std::string result(name);
    g_free(name);
    return result;
}

void MenuItem::setPictures(std::shared_ptr<sMenuPicture const> picture,
                           std::shared_ptr<sMenuPicture const> checked)
{
    auto const usable = [](std::shared_ptr<sMenuPicture const> const& p)
    { return p && p->mWidth > 0 && p->mHeight > 0 && p->mRgba.size() >= size_t(p->mWidth) * p->mHeight * 4; };
    mPicture = usable(picture) ? std::move(picture) : nullptr;
    mCheckedPicture = mPicture && usable(checked) ? std::move(checked) : nullptr;
    changed();
}

std::shared_ptr<sMenuPicture const> MenuItem::shownPicture() const
{
    return mState > 0 && mCheckedPicture ? mCheckedPicture : mPicture;
}

void MenuItem::setSubmenu(std::shared_ptr<Menu> submenu)
{
    mSubmenu = std::move(submenu);
    changed();
}

void MenuItem::changed()
{
    if (mMenu)
        mMenu->rebuild();
}

void setEditActionHandler(GtkWidget* widget, EditActionHandler handler)
{
    g_object_set_data_full(G_OBJECT(widget), kEditHandlerKey, new EditActionHandler(std::move(handler)),
                           [](gpointer data) { delete static_cast<EditActionHandler*>(data); });
}

void MenuItem::validate()
{
    EditActionHandler const* const handler = mFocusAction.empty() ? nullptr : editHandlerOfFocus();
    if (handler)
        setEnabled((*handler)(mFocusAction, false));
    else if (!mFocusAction.empty() && !gHostFocus)
        setEnabled(false);
    else if (!mEditingAction.empty() && isTextFocused())
        setEnabled(true);
    else if (mValidator)
        setEnabled(mValidator());
    if (mSubmenu)
        mSubmenu->validate();
}

bool MenuItem::perform()
{
    if (!mEnabled || mSeparator)
        return false;
    if (!mFocusAction.empty())
    {
        if (EditActionHandler const* const handler = editHandlerOfFocus())
            return (*handler)(mFocusAction, false) && (*handler)(mFocusAction, true);
        return gHostFocus && gtk_widget_activate_action(gHostFocus, mFocusAction.c_str(), nullptr);
    }
    if (!mEditingAction.empty() && isTextFocused())
        return gtk_widget_activate_action(gHostFocus, mEditingAction.c_str(), nullptr);
    if (!mAction)
        return false;
    // The action may drop the last reference to this item.
    auto const action = mAction;
    action();
    return true;
}

Menu::Menu(std::string title) : mTitle(std::move(title)), mModel(ObjectRef<GMenu>::adopt(g_menu_new())) {}

Menu::~Menu()
{
    for (auto const& item : mItems)
        item->mMenu = nullptr;
    std::erase_if(pictureHosts(), [this](sPictureHost const& host) { return host.mMenu == this; });
}

int Menu::indexOfItem(MenuItem const* item) const
{
    auto const found =
        std::find_if(mItems.begin(), mItems.end(), [item](auto const& entry) { return entry.get() == item; });
    return found == mItems.end() ? -1 : static_cast<int>(found - mItems.begin());
}

void Menu::addItem(std::shared_ptr<MenuItem> item)
{
    insertItem(std::move(item), mItems.size());
}

void Menu::insertItem(std::shared_ptr<MenuItem> item, size_t index)
{
    if (!item)
        return;
    if (item->mMenu)
        item->mMenu->removeItem(item.get());
    item->mMenu = this;
    mItems.insert(mItems.begin() + static_cast<std::ptrdiff_t>(std::min(index, mItems.size())),
                  std::move(item));
    rebuild();
}

void Menu::removeItem(MenuItem const* item)
{
    int const index = indexOfItem(item);
    if (index < 0)
        return;
    mItems[static_cast<size_t>(index)]->mMenu = nullptr;
    mItems.erase(mItems.begin() + index);
    rebuild();
}

GMenuModel* Menu::model() const
{
    return G_MENU_MODEL(mModel.get());
}

// Separators split the items into sections; a menu without separators holds
// its items directly, as a menu bar's model must.
void Menu::rebuild()
{
    GMenu* const model = mModel.get();
    g_menu_remove_all(model);
    bool const sectioned =
        std::any_of(mItems.begin(), mItems.end(), [](auto const& i) { return i->isSeparator(); });
    GMenu* section = sectioned ? g_menu_new() : model;
    auto const closeSection = [&]
    {
        if (g_menu_model_get_n_items(G_MENU_MODEL(section)) > 0)
            g_menu_append_section(model, nullptr, G_MENU_MODEL(section));
        g_object_unref(section);
    };
    for (auto const& item : mItems)
    {
        if (item->isSeparator())
        {
            closeSection();
            section = g_menu_new();
            continue;
        }
        GMenuItem* const entry = item->mSubmenu
                                     ? g_menu_item_new_submenu(item->mTitle.c_str(), item->mSubmenu->model())
                                     : g_menu_item_new(item->mTitle.c_str(), nullptr);
        if (item->mSubmenu && item->mPicture)
        {
            // GTK keeps the row of a submenu, which opens it; the row shows
            // the picture once addPictureRows reveals it.
            GdkTexture* const texture = textureOf(*item->mPicture);
            g_menu_item_set_icon(entry, G_ICON(texture));
            g_object_unref(texture);
        }
        if (!item->mSubmenu)
        {
            std::string const action = std::string(kActionPrefix) + "." + item->mActionName;
            g_menu_item_set_detailed_action(entry, action.c_str());
            if (std::string const accel = item->accelerator(); !accel.empty())
                g_menu_item_set_attribute(entry, "accel", "s", accel.c_str());
            // GTK's rows show an icon only in place of the title: a pictured
            // item is a row of its own, given by addPictureRows.
            if (item->mPicture)
            {
                item->mRowId = newRowId();
                g_menu_item_set_attribute(entry, "custom", "s", item->mRowId.c_str());
            }
        }
        g_menu_append_item(section, entry);
        g_object_unref(entry);
    }
    if (sectioned)
        closeSection();
    for (auto const& host : std::vector(pictureHosts()))
        host.mMenu->addPictureRows(host.mWidget);
}

// A row like GTK's own: the check mark, the picture, the title and the key
// equivalent. It follows the action's enabled flag and state; choosing it
// (click or Return) runs the action and closes the menu.
GtkWidget* MenuItem::makePictureRow() const
{
    GtkWidget* const button = gtk_button_new();
    gtk_widget_add_css_class(button, "flat");
    gtk_widget_add_css_class(button, "qrx-picture-row");
    GtkWidget* const box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    auto* const row = new sPictureRow{mPicture, mCheckedPicture};
    row->mMark = gtk_image_new_from_icon_name("object-select-symbolic");
    gtk_image_set_pixel_size(GTK_IMAGE(row->mMark), kMarkSize);
    row->mImage = gtk_image_new();
    GtkWidget* const title = gtk_label_new_with_mnemonic(mTitle.c_str());
    gtk_label_set_xalign(GTK_LABEL(title), 0);
    gtk_widget_set_hexpand(title, true);
    gtk_box_append(GTK_BOX(box), row->mMark);
    gtk_box_append(GTK_BOX(box), row->mImage);
    gtk_box_append(GTK_BOX(box), title);
    if (mKeyCharacter)
    {
        char* const label = gtk_accelerator_get_label(keyvalOf(mKeyCharacter), gdkModifiers(mKeyModifiers));
        GtkWidget* const accel = gtk_label_new(label);
        g_free(label);
        gtk_widget_add_css_class(accel, "dim-label");
        gtk_box_append(GTK_BOX(box), accel);
    }
    gtk_button_set_child(GTK_BUTTON(button), box);
    g_object_set_data_full(G_OBJECT(button), kPictureRowKey, row, deletePictureRow);
    showRowState(*row, mState > 0);
    std::string const action = std::string(kActionPrefix) + "." + mActionName;
    gtk_actionable_set_action_name(GTK_ACTIONABLE(button), action.c_str());
    g_signal_connect_object(mGAction, "notify::state",
                            G_CALLBACK(+[](GSimpleAction* changed, GParamSpec*, GtkWidget* shown)
                                       {
                                           GVariant* const state = g_action_get_state(G_ACTION(changed));
                                           auto* const r = static_cast<sPictureRow*>(
                                               g_object_get_data(G_OBJECT(shown), kPictureRowKey));
                                           showRowState(*r, state && g_variant_get_boolean(state));
                                           if (state)
                                               g_variant_unref(state);
                                       }),
                            button, G_CONNECT_DEFAULT);
    g_signal_connect(button, "clicked",
                     G_CALLBACK(+[](GtkButton* clicked, gpointer)
                                {
                                    auto* const r = static_cast<sPictureRow*>(
                                        g_object_get_data(G_OBJECT(clicked), kPictureRowKey));
                                    if (r->mPopover)
                                        gtk_popover_popdown(GTK_POPOVER(r->mPopover));
                                }),
                     nullptr);
    return button;
}

namespace
{
// The popover menus under the widget, itself included: a menu bar's menus and
// their nested submenus, each with the custom rows of its own items.
void collectPopoverMenus(GtkWidget* widget, std::vector<GtkWidget*>& found)
{
    if (GTK_IS_POPOVER_MENU(widget))
        found.push_back(widget);
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
        collectPopoverMenus(child, found);
}

// GTK's rows hide their icon beside a title; the rows of pictured submenus
// (the only rows given an icon) show it before the title. GTK registers its
// row type with the first row it makes.
void showSubmenuPictures(GtkWidget* widget)
{
    GType const rowType = g_type_from_name("GtkModelButton");
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
    {
        if (G_TYPE_CHECK_INSTANCE_TYPE(widget, rowType) && GTK_IS_IMAGE(child) &&
            gtk_image_get_storage_type(GTK_IMAGE(child)) == GTK_IMAGE_GICON)
        {
            gtk_widget_set_margin_end(child, 6);
            gtk_widget_set_visible(child, true);
        }
        showSubmenuPictures(child);
    }
}

void addPictureRow(std::vector<GtkWidget*> const& popovers, GtkWidget* row, std::string const& id)
{
    for (GtkWidget* popover : popovers)
        if (gtk_popover_menu_add_child(GTK_POPOVER_MENU(popover), row, id.c_str()))
        {
            auto* const shown = static_cast<sPictureRow*>(g_object_get_data(G_OBJECT(row), kPictureRowKey));
            shown->mPopover = gtk_widget_get_ancestor(row, GTK_TYPE_POPOVER);
            if (shown->mPopover)
                g_object_weak_ref(G_OBJECT(shown->mPopover), forgetPopover, shown);
            return;
        }
}
} // namespace

bool Menu::hasPictures(bool inSubmenus) const
{
    return std::any_of(mItems.begin(), mItems.end(),
                       [inSubmenus](auto const& item)
                       {
                           return item->mSubmenu ? item->mSubmenu->hasPictures(false) ||
                                                       item->mSubmenu->hasPictures(true)
                                                 : !inSubmenus && item->mPicture;
                       });
}

void Menu::addPictureRows(GtkWidget* host) const
{
    std::vector<GtkWidget*> popovers;
    collectPopoverMenus(host, popovers);
    addPictureRows(popovers);
    showSubmenuPictures(host);
}

void Menu::addPictureRows(std::vector<GtkWidget*> const& popovers) const
{
    for (auto const& item : mItems)
    {
        if (item->mSubmenu)
            item->mSubmenu->addPictureRows(popovers);
        else if (item->mPicture)
        {
            GtkWidget* const row = item->makePictureRow();
            g_object_ref_sink(row);
            addPictureRow(popovers, row, item->mRowId);
            g_object_unref(row);
        }
    }
}

void Menu::validate()
{
    auto const items = mItems;
    for (auto const& item : items)
        item->validate();
}

// A modifier key pressed on its own (Shift after Control, on the way to
// Control+Shift+Z) has no character: it matches no item, least of all those
// without a key equivalent, whose character is none too.
bool Menu::performKeyEquivalent(char32_t character, unsigned modifiers)
{
    if (character == 0)
        return false;
    auto const items = mItems;
    for (auto const& item : items)
    {
        if (item->mSubmenu && item->mSubmenu->performKeyEquivalent(character, modifiers))
            return true;
        if (item->mKeyCharacter == character && item->mKeyModifiers == modifiers && !item->isSeparator())
        {
            item->validate();
            return performOutsideToolkitGL(*item);
        }
    }
    return false;
}

void Menu::popUp(GtkWidget* widget, double x, double y)
{
    validate();
    setHostFocus(widget);
    // Pictured items of submenus need submenus of their own to be given their rows.
    GtkWidget* const popover = gtk_popover_menu_new_from_model_full(
        model(), hasPictures(true) ? GTK_POPOVER_MENU_NESTED : GtkPopoverMenuFlags(0));
    gtk_widget_insert_action_group(popover, kActionPrefix, G_ACTION_GROUP(actionGroup()));
    addPictureHost(popover, this);
    addPictureRows(popover);
    gtk_widget_set_parent(popover, widget);
    GdkRectangle const point{static_cast<int>(x), static_cast<int>(y), 1, 1};
    gtk_popover_set_pointing_to(GTK_POPOVER(popover), &point);
    gtk_popover_set_has_arrow(GTK_POPOVER(popover), false);
    gtk_popover_set_position(GTK_POPOVER(popover), GTK_POS_BOTTOM);
    gtk_widget_set_halign(popover, GTK_ALIGN_START);
    // Unparented once closed, after the chosen item's action has run, or with the
    // widget it points at: a widget does not unparent a popover it did not make.
    g_signal_connect(popover, "closed", G_CALLBACK(+[](GtkPopover* closed, gpointer) {
                         g_idle_add_once([](gpointer p) { unparentPopover(GTK_WIDGET(p)); },
                                         g_object_ref(closed));
                     }),
                     nullptr);
    g_signal_connect_object(widget, "destroy",
                            G_CALLBACK(+[](GtkWidget*, GtkWidget* open) { gtk_widget_unparent(open); }),
                            popover, G_CONNECT_DEFAULT);
    gtk_popover_popup(GTK_POPOVER(popover));
}

std::shared_ptr<Menu> Menu::mainMenu()
{
    return mainMenuSlot();
}

void Menu::setMainMenu(std::shared_ptr<Menu> menu)
{
    mainMenuSlot() = std::move(menu);
}

namespace
{
// A menu bar that folds into one menu button holding the same menus when it
// gets less width than its titles need, as in a narrow window's header bar:
// the window can be narrower than the bar, and every menu stays at hand. Its
// children are the bar, then the button.
struct sFoldingBar
{
    GtkWidget mParent;
};
struct sFoldingBarClass
{
    GtkWidgetClass mParentClass;
};
gpointer gFoldingBarParentClass = nullptr;

int measureWidth(GtkWidget* widget, int* natural = nullptr)
{
    int minimum = 0;
    gtk_widget_measure(widget, GTK_ORIENTATION_HORIZONTAL, -1, &minimum, natural, nullptr, nullptr);
    return minimum;
}

void disposeFoldingBar(GObject* object)
{
    while (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(object)))
        gtk_widget_unparent(child);
    G_OBJECT_CLASS(gFoldingBarParentClass)->dispose(object);
}

// As narrow as the button, as wide as the bar would like; as high as either.
void measureFoldingBar(GtkWidget* widget, GtkOrientation orientation, int forSize, int* minimum, int* natural,
                       int* minimumBaseline, int* naturalBaseline)
{
    *minimum = *natural = 0;
    *minimumBaseline = *naturalBaseline = -1;
    GtkWidget* const bar = gtk_widget_get_first_child(widget);
    GtkWidget* const button = bar ? gtk_widget_get_next_sibling(bar) : nullptr;
    if (!button)
        return;
    bool const across = orientation == GTK_ORIENTATION_HORIZONTAL;
    int barMinimum = 0, barNatural = 0, buttonMinimum = 0, buttonNatural = 0;
    gtk_widget_measure(bar, orientation, across ? -1 : forSize, &barMinimum, &barNatural, nullptr, nullptr);
    gtk_widget_measure(button, orientation, -1, &buttonMinimum, &buttonNatural, nullptr, nullptr);
    *minimum = across ? buttonMinimum : std::max(barMinimum, buttonMinimum);
    *natural = std::max(barNatural, buttonNatural);
}

void allocateFoldingBar(GtkWidget* widget, int width, int height, int baseline)
{
    GtkWidget* const bar = gtk_widget_get_first_child(widget);
    GtkWidget* const button = bar ? gtk_widget_get_next_sibling(bar) : nullptr;
    if (!button)
        return;
    bool const folded = width < measureWidth(bar);
    gtk_widget_set_child_visible(bar, !folded);
    gtk_widget_set_child_visible(button, folded);
    // The button keeps its own width at the start of a wider allocation.
    int buttonWidth = 0;
    int const buttonMinimum = measureWidth(button, &buttonWidth);
    GtkAllocation const shown{0, 0, folded ? std::max(buttonMinimum, std::min(buttonWidth, width)) : width,
                              height};
    gtk_widget_size_allocate(folded ? button : bar, &shown, baseline);
}

void initFoldingBarClass(gpointer klass, gpointer)
{
    gFoldingBarParentClass = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->dispose = disposeFoldingBar;
    GTK_WIDGET_CLASS(klass)->measure = measureFoldingBar;
    GTK_WIDGET_CLASS(klass)->size_allocate = allocateFoldingBar;
}

GType foldingBarType()
{
    static GType const type =
        g_type_register_static_simple(GTK_TYPE_WIDGET, "QrxFoldingMenuBar", sizeof(sFoldingBarClass),
                                      initFoldingBarClass, sizeof(sFoldingBar), nullptr, GTypeFlags(0));
    return type;
}

GtkWidget* newFoldingBar(GMenuModel* model)
{
    GtkWidget* const folding = GTK_WIDGET(g_object_new(foldingBarType(), nullptr));
    gtk_widget_set_parent(gtk_popover_menu_bar_new_from_model(model), folding);
    GtkWidget* const button = gtk_menu_button_new();
    gtk_menu_button_set_icon_name(GTK_MENU_BUTTON(button), "open-menu-symbolic");
    gtk_menu_button_set_has_frame(GTK_MENU_BUTTON(button), false);
    // The menus open beside each other, as from the bar.
    GtkWidget* const menus = gtk_popover_menu_new_from_model_full(model, GTK_POPOVER_MENU_NESTED);
    g_signal_connect(menus, "closed",
                     G_CALLBACK(+[](GtkPopover* closed, gpointer) { takeFocusBackFrom(GTK_WIDGET(closed)); }),
                     nullptr);
    gtk_menu_button_set_popover(GTK_MENU_BUTTON(button), menus);
    gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
    // Out of the focus chain, as the bar's titles are.
    for (GtkWidget* part = button; part; part = gtk_widget_get_first_child(part))
    {
        gtk_widget_set_focusable(part, false);
        gtk_widget_set_focus_on_click(part, false);
    }
    gtk_widget_set_parent(button, folding);
    gtk_widget_set_child_visible(button, false);
    return folding;
}
} // namespace

MenuBarView::MenuBarView(std::shared_ptr<Menu> menu)
    : View(newFoldingBar(menu->model())), mMenu(std::move(menu))
{
    gtk_widget_insert_action_group(widget(), kActionPrefix, G_ACTION_GROUP(actionGroup()));
    // The bar and the folded menus have rows of their own.
    for (GtkWidget* shown = gtk_widget_get_first_child(widget()); shown;
         shown = gtk_widget_get_next_sibling(shown))
    {
        addPictureHost(shown, mMenu.get());
        mMenu->addPictureRows(shown);
    }
    // Validation runs before the press opens a menu; the focus the menu takes
    // when the pointer enters it is not the one edit actions go to.
    GtkGesture* const press = gtk_gesture_click_new();
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(press), GTK_PHASE_CAPTURE);
    g_signal_connect(press, "pressed",
                     G_CALLBACK(+[](GtkGestureClick*, int, double, double, MenuBarView* self)
                                {
                                    setHostFocus(self->widget());
                                    self->mMenu->validate();
                                }),
                     this);
    gtk_widget_add_controller(widget(), GTK_EVENT_CONTROLLER(press));
    g_signal_connect_swapped(widget(), "realize", G_CALLBACK(+[](MenuBarView* self) { self->attachKeys(); }),
                             this);
    g_signal_connect_swapped(widget(), "unrealize",
                             G_CALLBACK(+[](MenuBarView* self) { self->detachKeys(); }), this);
}

MenuBarView::~MenuBarView()
{
    g_signal_handlers_disconnect_by_data(widget(), this);
    detachKeys();
}

// Key equivalents are matched in the window once its focused widget has left
// the key alone.
void MenuBarView::attachKeys()
{
    detachKeys();
    mKeyRoot = GTK_WIDGET(gtk_widget_get_root(widget()));
    if (!mKeyRoot)
        return;
    g_object_add_weak_pointer(G_OBJECT(mKeyRoot), reinterpret_cast<gpointer*>(&mKeyRoot));
    mKeys = gtk_event_controller_key_new();
    g_signal_connect(mKeys, "key-pressed",
                     G_CALLBACK(+[](GtkEventControllerKey* keys, guint keyval, guint, GdkModifierType state,
                                    MenuBarView* self) -> gboolean
                                {
                                    unsigned const modifiers = menuModifiers(state);
                                    if (!(modifiers & (kMenuCommand | kMenuOption)))
                                        return false;
                                    setHostFocus(self->widget());
                                    char32_t const character = characterOf(keyval);
                                    if (self->mMenu->performKeyEquivalent(character, modifiers))
                                        return true;
                                    return shiftGivesSymbol(keys, keyval) &&
                                           self->mMenu->performKeyEquivalent(character,
                                                                             modifiers & ~kMenuShift);
                                }),
                     this);
    gtk_widget_add_controller(mKeyRoot, mKeys);
    g_signal_connect_swapped(mKeyRoot, "notify::focus-widget",
                             G_CALLBACK(+[](MenuBarView* self) { setHostFocus(self->widget()); }), this);
}

void MenuBarView::detachKeys()
{
    if (mKeyRoot)
    {
        g_signal_handlers_disconnect_by_data(mKeyRoot, this);
        gtk_widget_remove_controller(mKeyRoot, mKeys);
        g_object_remove_weak_pointer(G_OBJECT(mKeyRoot), reinterpret_cast<gpointer*>(&mKeyRoot));
    }
    mKeyRoot = nullptr;
    mKeys = nullptr;
}

bool isModalWindowShown()
{
    GListModel* const windows = gtk_window_get_toplevels();
    for (guint i = 0, n = g_list_model_get_n_items(windows); i < n; ++i)
    {
        auto* const window = static_cast<GtkWindow*>(g_list_model_get_item(windows, i));
        bool const blocking = gtk_window_get_modal(window) && gtk_widget_get_visible(GTK_WIDGET(window));
        g_object_unref(window);
        if (blocking)
            return true;
    }
    return false;
}

} // namespace platform::toolkit
