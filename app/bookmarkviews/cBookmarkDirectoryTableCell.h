#pragma once

#include "app/bookmarkviews/cBookmarkCellBase.h"
#include "io/cPath.h"

#include <functional>

namespace Quoravex
{

// One folder row of the bookmarks table: icon and name, a more menu (rename,
// move, delete) and renaming in place, where "/" and "\" cannot be typed. The
// payload is the folder's path. Store changes go to the application's
// bookmark store; the owner hears through the handlers. Main thread.
class cBookmarkDirectoryTableCell : public cBookmarkCellBase
{
public:
    static constexpr int kSelectableState = 2;
    static constexpr int kDraggableState = 3;
    // The icons of a folder, and of a folder directly under the root that may not be changed.
    static constexpr char kFolderIcon[] = "bookmarks/FolderTemplate";
    static constexpr char kLockedFolderIcon[] = "bookmarks/BuildingTemplate";

    using FolderClickedHandler = std::function<void(cBookmarkDirectoryTableCell*)>;
    using EditStartedHandler = std::function<void(cBookmarkDirectoryTableCell*, BookmarkEditReason)>;
    using EditFinishedHandler =
        std::function<void(cBookmarkDirectoryTableCell*, BookmarkDirectoryEditAction)>;

    cBookmarkDirectoryTableCell();

    zopIO::cPath getDirectory() const;
    zopCore::cString getDirectoryName() const { return getDirectory().getLastComponent(); }
    bool isEditable() const override;
    // Whether the name field differs from the folder's name.
    bool didDirectoryChange() const { return mNameField != getDirectoryName(); }
    // Whether the row shows the icon of a folder that may not be changed.
    bool showsLockedIcon() const { return mLockedIcon; }

    void updateUI() override;
    // In the normal state an enabled row opens its folder.
    bool mouseClick() override;
    // Opens the name editor; isNew for the folder the store has just added.
    void startEditFolder(bool isNew);
    // Typing: a text with "/" or "\" loses them, with a beep.
    void setNameFieldText(zopCore::cString const& text) override;

    void onEditButton() { startEditFolder(false); }
    void onMoveButton();
    void deleteFolder();
    void onEditAccept() override;
    // Never asks.
    void onEditCancel() override;

    void setFolderClickedHandler(FolderClickedHandler handler) { mFolderClickedHandler = std::move(handler); }
    void setEditStartedHandler(EditStartedHandler handler) { mEditStartedHandler = std::move(handler); }
    EditFinishedHandler const& editFinishedHandler() const { return mEditFinishedHandler; }
    void setEditFinishedHandler(EditFinishedHandler handler) { mEditFinishedHandler = std::move(handler); }

private:
    void updateLook();
    void finishEdit(BookmarkDirectoryEditAction action);

    bool mLockedIcon = false;
    FolderClickedHandler mFolderClickedHandler;
    EditStartedHandler mEditStartedHandler;
    EditFinishedHandler mEditFinishedHandler;
};

} // namespace Quoravex
