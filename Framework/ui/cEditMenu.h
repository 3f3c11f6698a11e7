#pragma once

#include "ui/cMenu.h"
#include "ui/cMenuItem.h"

#include <memory>

namespace zopUI
{

// The standard Edit menu. Its Cut, Copy, Paste, Select All and Delete items
// carry no logic of their own: the platform sends them to the focused view.
// Undo and Redo are ordinary items the application drives. Each of the seven
// items has a slot; setting a slot removes the item it held from the menu and
// appends the new one.
class cEditMenu : public cMenu
{
public:
    using ItemPtr = std::shared_ptr<cMenuItem>;
    using NewItem = std::unique_ptr<cMenuItem>;

    // The localised title "Edit".
    cEditMenu();
    explicit cEditMenu(zopCore::cString title);

    // The standard items; an empty title gives the localised default.
    static NewItem createUndoMenuItem(zopCore::cString const& title = {});
    static NewItem createRedoMenuItem(zopCore::cString const& title = {});
    static NewItem createCutMenuItem(zopCore::cString const& title = {});
    static NewItem createCopyMenuItem(zopCore::cString const& title = {});
    static NewItem createPasteMenuItem(zopCore::cString const& title = {});
    static NewItem createDeleteMenuItem(zopCore::cString const& title = {});
    static NewItem createSelectAllMenuItem(zopCore::cString const& title = {});

    // Undo, Redo, separator (those three only with undo and redo), Cut, Copy,
    // Paste, Delete, separator, Select All.
    static std::shared_ptr<cEditMenu> createEditMenu(bool withUndoRedo);
    // Undo and Redo only.
    static std::shared_ptr<cEditMenu> createEditUndoRedoMenu();

    ItemPtr undoMenuItem() const { return mUndo; }
    void setUndoMenuItem(ItemPtr item) { setSlot(mUndo, std::move(item)); }
    ItemPtr redoMenuItem() const { return mRedo; }
    void setRedoMenuItem(ItemPtr item) { setSlot(mRedo, std::move(item)); }
    ItemPtr cutMenuItem() const { return mCut; }
    void setCutMenuItem(ItemPtr item) { setSlot(mCut, std::move(item)); }
    ItemPtr copyMenuItem() const { return mCopy; }
    void setCopyMenuItem(ItemPtr item) { setSlot(mCopy, std::move(item)); }
    ItemPtr pasteMenuItem() const { return mPaste; }
    void setPasteMenuItem(ItemPtr item) { setSlot(mPaste, std::move(item)); }
    ItemPtr selectAllMenuItem() const { return mSelectAll; }
    void setSelectAllMenuItem(ItemPtr item) { setSlot(mSelectAll, std::move(item)); }
    ItemPtr deleteMenuItem() const { return mDelete; }
    void setDeleteMenuItem(ItemPtr item) { setSlot(mDelete, std::move(item)); }

private:
    void setSlot(ItemPtr& slot, ItemPtr item);

    ItemPtr mUndo;
    ItemPtr mRedo;
    ItemPtr mCut;
    ItemPtr mCopy;
    ItemPtr mPaste;
    ItemPtr mSelectAll;
    ItemPtr mDelete;
};

} // namespace zopUI
