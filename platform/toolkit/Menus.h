#pragma once

#include "platform/toolkit/ObjectRef.h"
#include "platform/toolkit/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _GMenu GMenu;
typedef struct _GMenuModel GMenuModel;
typedef struct _GSimpleAction GSimpleAction;

namespace platform::toolkit
{

class Menu;

// The modifier flags of a key equivalent: Command is Control, Option is Alt.
enum MenuModifier : unsigned
{
    kMenuShift = 0x20000,
    kMenuOption = 0x80000,
    kMenuCommand = 0x100000
};

// The characters that stand for the arrow keys in a key equivalent.
enum MenuArrowKey : char32_t
{
    kMenuKeyUp = 0xF700,
    kMenuKeyDown = 0xF701,
    kMenuKeyLeft = 0xF702,
    kMenuKeyRight = 0xF703
};

// What a widget does with the focus actions of the Edit menu sent to it or
// to a widget inside it: asked with run false, whether the action (such as
// "clipboard.copy") is enabled; with run true, does it. Widgets without one
// take the actions GTK gives them, always enabled.
using EditActionHandler = std::function<bool(std::string const& action, bool run)>;
void setEditActionHandler(GtkWidget* widget, EditActionHandler handler);

// A picture of a menu item: 8-bit RGBA rows, top first, straight alpha.
struct sMenuPicture
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mRgba;
};

// One entry of a platform menu: an item with a title, an enabled flag, an
// optional check mark, a key equivalent and an optional submenu, or a
// separator. Choosing it runs its action, or sends its focus action (a GTK
// widget action such as "clipboard.copy") to the focused widget of the window
// the menu was opened from. Main thread only.
class MenuItem
{
public:
    static std::shared_ptr<MenuItem> create(std::string const& title);
    static std::shared_ptr<MenuItem> separator();
    ~MenuItem();
    MenuItem(MenuItem const&) = delete;
    MenuItem& operator=(MenuItem const&) = delete;

    bool isSeparator() const { return mSeparator; }
    std::string const& title() const { return mTitle; }
    void setTitle(std::string const& title);
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled);
    // -1 shows no mark, 0 an empty check box, 1 a check mark.
    int state() const { return mState; }
    void setState(int state);
    // A character (0 for none: the item has no key equivalent) and modifiers.
    void setKeyEquivalent(char32_t character, unsigned modifiers);
    char32_t keyCharacter() const { return mKeyCharacter; }
    unsigned keyModifiers() const { return mKeyModifiers; }
    // The GTK accelerator text of the key equivalent; empty without one.
    std::string accelerator() const;
    // The picture shown before the title; a check or radio item shows the
    // checked picture, when it has one, in place of its check mark while
    // checked and the picture while clear. None shows the title alone. An
    // item with a submenu shows its picture too and still opens the submenu.
    void setPictures(std::shared_ptr<sMenuPicture const> picture,
                     std::shared_ptr<sMenuPicture const> checked);
    // The picture the item shows now; null without one.
    std::shared_ptr<sMenuPicture const> shownPicture() const;
    void setSubmenu(std::shared_ptr<Menu> submenu);
    std::shared_ptr<Menu> const& submenu() const { return mSubmenu; }
    void setAction(std::function<void()> action) { mAction = std::move(action); }
    void setFocusAction(std::string action) { mFocusAction = std::move(action); }
    // While a text field has the focus, the item runs this action of the field
    // (its Undo or Redo) instead of its own, and is enabled.
    void setEditingAction(std::string action) { mEditingAction = std::move(action); }
    // Asked just before the item is shown or its key matched: answers whether
    // the item is enabled (and may retitle it).
    void setValidator(std::function<bool()> validator) { mValidator = std::move(validator); }

    // The menu the item is in; null when none.
    Menu* menu() const { return mMenu; }
    // Runs the validator, storing its answer as the enabled flag.
    void validate();
    // Runs the action when enabled; answers whether something ran.
    bool perform();

private:
    friend class Menu;
    MenuItem(std::string title, bool separator);
    void makeAction();
    void changed();
    GtkWidget* makePictureRow() const;

    std::string mTitle;
    bool mSeparator;
    bool mEnabled = true;
    int mState = -1;
    char32_t mKeyCharacter = 0;
    unsigned mKeyModifiers = 0;
    std::shared_ptr<sMenuPicture const> mPicture;
    std::shared_ptr<sMenuPicture const> mCheckedPicture;
    std::shared_ptr<Menu> mSubmenu;
    std::function<void()> mAction;
    std::string mFocusAction;
    std::string mEditingAction;
    std::function<bool()> mValidator;
    Menu* mMenu = nullptr;
    std::string mActionName;
    // The name of the item's custom row in the model, new at each rebuild.
    std::string mRowId;
    GSimpleAction* mGAction = nullptr;
    // The item as the action's handler sees it.
    std::shared_ptr<MenuItem*> mSelf;
};

// An ordered list of menu items, shown through a GMenu model that follows
// every change (separators become section breaks).
class Menu
{
public:
    explicit Menu(std::string title = {});
    ~Menu();
    Menu(Menu const&) = delete;
    Menu& operator=(Menu const&) = delete;

    std::string const& title() const { return mTitle; }
    size_t numberOfItems() const { return mItems.size(); }
    std::vector<std::shared_ptr<MenuItem>> const& items() const { return mItems; }
    // -1 when the item is not in this menu.
    int indexOfItem(MenuItem const* item) const;
    void addItem(std::shared_ptr<MenuItem> item);
    // Past the end appends; an item already in a menu is moved.
    void insertItem(std::shared_ptr<MenuItem> item, size_t index);
    void removeItem(MenuItem const* item);

    GMenuModel* model() const;
    // Asks every item of the tree to validate itself.
    void validate();
    // Finds the item of the key equivalent in the tree, validates and performs
    // it; answers whether one ran.
    bool performKeyEquivalent(char32_t character, unsigned modifiers);
    // Shows the menu over the widget, its corner at the point (top-left
    // coordinates of the widget).
    void popUp(GtkWidget* widget, double x, double y);

    // The application's main menu, which window menu bars show; none at first.
    static std::shared_ptr<Menu> mainMenu();
    static void setMainMenu(std::shared_ptr<Menu> menu);

private:
    friend class MenuItem;
    void rebuild();
    // Gives every shown menu of the tree the rows of its pictured items.
    void addPictureRows(GtkWidget* host) const;
    void addPictureRows(std::vector<GtkWidget*> const& popovers) const;
    // Whether an item of the tree has a picture; with inSubmenus, one inside a submenu.
    bool hasPictures(bool inSubmenus) const;
    friend class MenuBarView;

    std::string mTitle;
    std::vector<std::shared_ptr<MenuItem>> mItems;
    ObjectRef<GMenu> mModel;
};

// A menu shown as a window's menu bar. Once the bar is in a window, the key
// equivalents of the whole menu work there.
class MenuBarView : public View
{
public:
    explicit MenuBarView(std::shared_ptr<Menu> menu);
    ~MenuBarView() override;

    std::shared_ptr<Menu> const& menu() const { return mMenu; }

private:
    void attachKeys();
    void detachKeys();

    std::shared_ptr<Menu> mMenu;
    GtkWidget* mKeyRoot = nullptr;
    GtkEventController* mKeys = nullptr;
};

// Whether a visible modal window blocks the menus.
bool isModalWindowShown();

} // namespace platform::toolkit
