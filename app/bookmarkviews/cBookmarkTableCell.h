#pragma once

#include "app/bookmarkviews/cBookmarkCellBase.h"
#include "io/cPath.h"

#include <functional>
#include <utility>

namespace Quoravex
{

// One bookmark row of the bookmarks table: thumbnail, name and description, a
// more menu (share, edit, move, delete), editing of name and description,
// updating the bookmark from the current view, and an error display for a
// bookmark whose state cannot be used. The payload is the pair (bookmark,
// folder the row belongs to). Store changes go to the application's bookmark
// store; the owner hears through the handlers. Main thread.
class cBookmarkTableCell : public cBookmarkCellBase
{
public:
    static constexpr int kDraggableState = 2;
    static constexpr int kSelectableState = 3;
    static constexpr int kErrorState = 5;
    // The picture of a row whose thumbnail cannot be read.
    static constexpr char kDefaultThumbnail[] = "lessons/defaultBookmarkThumbnail";

    using Payload = std::pair<cFavoritesManager::StatePtr, zopIO::cPath>;
    using EditStartedHandler = std::function<void(cBookmarkTableCell*, BookmarkEditReason)>;
    // The answer is not used.
    using EditFinishedHandler = std::function<bool(cBookmarkTableCell*, BookmarkEditAction)>;
    using ShareHandler = std::function<void(cBookmarkTableCell*)>;

    cBookmarkTableCell();

    cFavoritesManager::StatePtr getBookmark() const;
    zopIO::cPath getPath() const;
    bool isEditable() const override;
    // Whether the edit fields differ from the bookmark's name or description.
    bool didBookmarkChange() const;

    void updateUI() override;
    // In the normal state an enabled row applies its bookmark.
    bool mouseClick() override;
    // Opens the editor; isNew for the bookmark the store has just added.
    void startEditFavorite(bool isNew);

    zopCore::cString const& descriptionFieldText() const { return mDescriptionField; }
    void setDescriptionFieldText(zopCore::cString const& text) { mDescriptionField = text; }
    // Adds the description field and, in the error state, the error texts.
    sEditFields editFields() const override;
    void editFieldTyped(EditField field, zopCore::cString const& text) override;

    void onShareButton();
    void onEditButton() { startEditFavorite(false); }
    void onMoveButton();
    void onDeleteButton();
    void onEditAccept() override;
    void onEditCancel() override;
    // Asks, then stores the current view into the bookmark.
    void onReplace();
    void replaceWithCurrentView() override { onReplace(); }

    EditStartedHandler const& editStartedHandler() const { return mEditStartedHandler; }
    void setEditStartedHandler(EditStartedHandler handler) { mEditStartedHandler = std::move(handler); }
    EditFinishedHandler const& editFinishedHandler() const { return mEditFinishedHandler; }
    void setEditFinishedHandler(EditFinishedHandler handler) { mEditFinishedHandler = std::move(handler); }
    ShareHandler const& onShareHandler() const { return mShareHandler; }
    void setOnShareHandler(ShareHandler handler) { mShareHandler = std::move(handler); }

private:
    void updateLook();
    void finishEdit(BookmarkEditAction action);

    zopCore::cString mDescriptionField;
    EditStartedHandler mEditStartedHandler;
    EditFinishedHandler mEditFinishedHandler;
    ShareHandler mShareHandler;
};

} // namespace Quoravex
