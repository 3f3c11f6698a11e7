#pragma once

#include "app/bookmarks/cFavoritesManager.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "ui/UITypes.h"
#include "ui/cCustomTableCell.h"

#include <functional>
#include <memory>
#include <vector>

namespace zopUI
{
class cMenu;
}

namespace Quoravex
{

// Why a row tells its owner that an edit starts.
enum class BookmarkEditReason : int
{
    Edit = 0, // the name (and description) editor opens
    Move = 1, // the user asks to move the item
};

// How a bookmark row's edit ended.
enum class BookmarkEditAction : int
{
    Unchanged = 0, // nothing changed, or cancelled
    Changed = 1,   // name or description stored
    Updated = 2,   // content and thumbnail taken from the current view
    Deleted = 3,
};

// How a folder row's rename ended.
enum class BookmarkDirectoryEditAction : int
{
    Unchanged = 0, // nothing changed, or cancelled
    Renamed = 1,   // renamed, or a new folder kept under its proposed name
    Deleted = 2,
};

// What a bookmark or folder row shows in its current state; the row's peer
// draws it.
struct sBookmarkCellLook
{
    bool mTextsShown = true;             // name (and description) labels
    bool mNameFieldShown = false;        // name edit field
    bool mDescriptionFieldShown = false; // description edit field (bookmarks)
    bool mButtonsShown = false;          // the more button, shown and enabled
    bool mEditButtonsShown = false;      // accept (and cancel) of the edit state
    bool mReplaceShown = false;          // the veil with "update from the current view" (bookmarks)
    bool mCheckBoxShown = false;
    bool mCheckBoxChecked = false;
    bool mDragHandleShown = false;
    bool mErrorShown = false; // the "could not be loaded" display (bookmarks)
};

// What the bookmark and folder rows of the bookmarks table share: the UI
// state (0 normal, 1 editing, the selecting states, and for bookmarks 5
// error), selection, the draggable and selectable flags, the name edit
// field, the more menu and the alerts. Main thread.
class cBookmarkCellBase : public zopUI::cCustomTableCell,
                          public std::enable_shared_from_this<cBookmarkCellBase>
{
public:
    static constexpr int kNormalState = 0;
    static constexpr int kEditState = 1;
    static constexpr int kDraggableSelectableState = 4;

    // The owner disables the other rows while a row is focused (edited).
    using FocusHandler = std::function<void(cBookmarkCellBase&, bool focused)>;

    ~cBookmarkCellBase() override;

    int getUIState() const { return mUIState; }
    // Stores the state and refreshes the row.
    void setUIState(int state);
    // The selection lives in the row object's state, where the table reads it
    // and which it is told of; a cell outside a table keeps its own.
    bool isCellSelected() const;
    void setCellSelected(bool selected);
    bool isCellDraggable() const;
    void setCellDraggable(bool draggable);
    bool isCellSelectable() const;
    void setCellSelectable(bool selectable);
    void onSelectionCheckBox(bool checked) { setCellSelected(checked); }
    bool isCellFocused() const { return mFocused; }
    void setFocusHandler(FocusHandler handler) { mFocusHandler = std::move(handler); }

    // A disabled row takes no clicks; a selectable one toggles its selection;
    // true means the click counts as a click on the row.
    bool mouseClick() override;
    // Whether the row's folder may be changed.
    virtual bool isEditable() const = 0;
    // Whether the row's edit is for an item the store has just added.
    bool isNew() const { return mIsNew; }

    // The name edit field: its text as typed, and whether it holds the keyboard focus.
    zopCore::cString const& nameFieldText() const { return mNameField; }
    virtual void setNameFieldText(zopCore::cString const& text) { mNameField = text; }
    bool isNameFieldFocused() const { return mNameFieldFocused; }
    virtual void onEditAccept() = 0;
    // Also the Escape key in an edit field.
    virtual void onEditCancel() = 0;

    // The name field and the edit buttons as the look shows them.
    sEditFields editFields() const override;
    void editFieldTyped(EditField field, zopCore::cString const& text) override;
    void acceptEdit() override { onEditAccept(); }
    void cancelEdit() override { onEditCancel(); }

    sBookmarkCellLook const& look() const { return mLook; }
    std::shared_ptr<zopUI::cMenu> const& getMoreMenu() const { return mMoreMenu; }
    // Pops the more menu up at the centre of the button (its native view and bounds).
    void onMoreButton(void* buttonView, zopUI::Bounds const& buttonBounds);
    // Pops the menu up at the centre of a control (its native view and bounds).
    static void popUpMenu(zopUI::cMenu& menu, void* view, zopUI::Bounds const& bounds);
    // The context menu of a secondary click: the more menu's items, none
    // while the row may not be changed.
    std::shared_ptr<zopUI::cMenu> menuForEvent() override;
    // The more button shows in the normal state of a row that may be changed.
    bool isMoreButtonShown() const override { return mLook.mButtonsShown; }
    void moreButtonClicked(void* buttonView, zopUI::Bounds const& buttonBounds) override
    {
        onMoreButton(buttonView, buttonBounds);
    }

protected:
    cBookmarkCellBase(int draggableState, int selectableState);

    // The store published as the application's; null before start-up made it.
    static std::shared_ptr<cFavoritesManager> store() { return favoritesStore(); }
    // Enters or leaves the edit focus: the owner disables the other rows.
    void setCellFocused(bool focused);
    void addMenuItem(int titleId, std::function<void()> action);
    // A warning alert with the message and its informative text; the buttons
    // are those of the option set, the first accepting. done hears whether
    // the row (still there) was accepted.
    void showAlert(zopCore::cString const& message, zopCore::cString const& information, int optionSet,
                   std::function<void(cBookmarkCellBase&, bool accepted)> done);
    // Leaves the edit state: back to normal, the focus given up.
    void endEdit();
    // Shows the store's reason for refusing the typed name; the name field
    // takes the focus again when the alert closes.
    void refuseName(zopCore::cString const& message);
    // The look of the normal, edit and selecting states; entering the edit
    // state (at every refresh in it) copies the shown name into the name field.
    sBookmarkCellLook commonLook(int state);

    bool mIsNew = false;
    zopCore::cString mNameField;
    bool mNameFieldFocused = false;
    sBookmarkCellLook mLook;

private:
    int const mDraggableState;
    int const mSelectableState;
    int mUIState = kNormalState;
    bool mSelected = false;
    bool mFocused = false;
    FocusHandler mFocusHandler;
    std::shared_ptr<zopUI::cMenu> mMoreMenu;
    // On the more menu's items, held weakly; last, so that they go first.
    std::vector<zopCore::cScopedConnection> mItemConnections;
};

} // namespace Quoravex
