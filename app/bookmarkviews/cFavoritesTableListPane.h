#pragma once

#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarkviews/cBookmarkCellBase.h"
#include "core/EventBase.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "io/cPath.h"
#include "ui/cContainer.h"
#include "ui/cTableDataSource.h"

#include <boost/any.hpp>

#include <memory>
#include <vector>

namespace zopUI
{
class cCustomTableCell;
class cTableListPane;
} // namespace zopUI

namespace Quoravex
{

class cFavoritesTableListDataSource;

// The bookmarks of one folder as a one-column table: its subfolders, then its
// bookmarks, each row a bookmark or folder cell. The pane keeps its data source
// in step with the application's bookmark store (published in the property
// store), gives every cell the table makes its handlers and tells its host (the
// bookmarks popup) what the user does: an edit started or finished, a pending
// item named, a share asked for, a bookmark clicked, the selection or the
// folder changed. The host drives it: folder, filter and the navigation lock,
// which its edit modes set. Main thread.
class cFavoritesTableListPane : public zopUI::cPanel
{
public:
    static constexpr int kFolderRowHeight = 36;
    static constexpr int kBookmarkRowHeight = 114;
    static constexpr char kFolderCellView[] = "BookmarkDirectoryTableCellView";
    static constexpr char kBookmarkCellView[] = "BookmarkTableCellView";

    cFavoritesTableListPane();
    ~cFavoritesTableListPane() override;
    cFavoritesTableListPane(cFavoritesTableListPane const&) = delete;
    cFavoritesTableListPane& operator=(cFavoritesTableListPane const&) = delete;

    void initialize() override;

    zopIO::cPath getCurrentDirectory() const;
    // Moves to the folder, unless it is the folder shown or navigation is locked.
    void setCurrentDirectory(zopIO::cPath const& path);
    void setFilter(zopCore::cString const& filter);
    void setNavigationLocked(bool locked) { mNavigationLocked = locked; }
    bool isNavigationLocked() const { return mNavigationLocked; }
    std::shared_ptr<zopUI::cTableListPane> const& getTableListPane() const { return mTable; }
    std::shared_ptr<cFavoritesTableListDataSource> const& getDataSource() const { return mDataSource; }
    // The selected rows in row order, each a zopIO::cPath (folder) or a StatePtr (bookmark).
    std::vector<boost::any> getSelectedItems() const;
    // The row of a bookmark or folder the store has just added: scrolled into
    // view, its cell opens the name editor; mPendingAddFinishedEvent tells
    // how the naming ended.
    void pendingFavoriteAdded(cFavoritesManager::StatePtr const& state, unsigned long row);
    void pendingDirectoryAdded(unsigned long row);
    // The cell of the row: the one the table made, else one made here.
    std::shared_ptr<cBookmarkCellBase> cellAt(size_t row);
    // A click on a row, handled by its cell: in the normal state a folder
    // opens, a bookmark is applied through the store.
    void rowClicked(size_t row);
    // Makes the cell of a cell view name; null for another name.
    static std::shared_ptr<zopUI::cCustomTableCell> makeCell(zopCore::cString const& name);

    zopCore::EventBase<zopUI::cCustomTableCell*, BookmarkEditReason> mEditStartedEvent;
    zopCore::EventBase<zopUI::cCustomTableCell*, BookmarkEditAction> mEditFinishedEvent;
    zopCore::EventBase<zopUI::cCustomTableCell*, bool> mPendingAddFinishedEvent;
    zopCore::EventBase<zopUI::cCustomTableCell*> mShareRequestedEvent;
    zopCore::EventBase<cFavoritesManager::StatePtr> mBookmarkClickedEvent;
    zopCore::EventBase<zopUI::IndexPathSet> mSelectionChangedEvent;
    zopCore::EventBase<zopIO::cPath> mDirectoryChangedEvent;

private:
    void followStore(std::shared_ptr<cFavoritesManager> const& store);
    // Inside a change batch of the store (an import) the list is reloaded once,
    // after the batch, instead of once per bookmark; true when so deferred.
    bool reloadAfterBatch(cFavoritesManager const& store);
    static void reloadOnceChanged(std::weak_ptr<cFavoritesManager const> const& store,
                                  std::weak_ptr<cFavoritesTableListDataSource> const& source,
                                  std::shared_ptr<bool> const& pending, unsigned delay);
    void configureCell(zopUI::cCustomTableCell* cell);
    void cellClicked(zopUI::cCustomTableCell* cell);
    // A focused (edited) cell disables every other one until it lets go.
    void cellFocused(cBookmarkCellBase& focused, bool on);
    bool bookmarkEditFinished(zopUI::cCustomTableCell* cell, BookmarkEditAction action);
    void directoryEditFinished(zopUI::cCustomTableCell* cell, BookmarkDirectoryEditAction action);
    void startPendingEdit(size_t row);

    bool mNavigationLocked = false;
    std::shared_ptr<zopUI::cTableListPane> mTable;
    std::shared_ptr<cFavoritesTableListDataSource> mDataSource;
    // The stores listened to, each once.
    std::vector<std::weak_ptr<cFavoritesManager>> mStores;
    std::shared_ptr<bool> mReloadPending = std::make_shared<bool>(false);
    // The cells the table made; and those made here for rows it has not shown.
    std::vector<std::weak_ptr<cBookmarkCellBase>> mCells;
    std::vector<std::shared_ptr<cBookmarkCellBase>> mOwnCells;
    std::weak_ptr<cBookmarkCellBase> mFocusedCell;
    // Last, so that the listeners go before what they use.
    std::vector<zopCore::cScopedConnection> mConnections;
};

} // namespace Quoravex
