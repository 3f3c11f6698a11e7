#pragma once

#include "app/bookmarks/cFavoritesManager.h"
#include "core/EventBase.h"
#include "core/cString.h"
#include "io/cPath.h"
#include "ui/cContainer.h"
#include "ui/cTableDataSource.h"

#include <boost/any.hpp>

#include <memory>
#include <vector>

namespace zopUI
{
class cTableListPane;
}

namespace Quoravex
{

class cFavoritesTableListDataSource;

// The bookmarks of one folder as a one-column table: its subfolders, then its
// bookmarks. The pane keeps its data source in step with the application's
// bookmark store (published in the property store) and tells its host (the
// bookmarks popup) what the user does: a bookmark clicked, the selection or the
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
    // The row of a bookmark the store has just added, scrolled into view.
    void pendingFavoriteAdded(cFavoritesManager::StatePtr const& state, unsigned long row);
    void pendingDirectoryAdded(unsigned long row);
    // The naming of a pending bookmark or folder ended, the name accepted or not.
    void pendingAddFinished(bool accepted) { mPendingAddFinishedEvent.fire(accepted); }
    // A click on a row in its normal state: a folder opens, a bookmark is applied
    // through the store.
    void rowClicked(size_t row);

    zopCore::EventBase<bool> mPendingAddFinishedEvent;
    zopCore::EventBase<cFavoritesManager::StatePtr> mBookmarkClickedEvent;
    zopCore::EventBase<zopUI::IndexPathSet> mSelectionChangedEvent;
    zopCore::EventBase<zopIO::cPath> mDirectoryChangedEvent;

private:
    void followStore(std::shared_ptr<cFavoritesManager> const& store);

    bool mNavigationLocked = false;
    std::shared_ptr<zopUI::cTableListPane> mTable;
    std::shared_ptr<cFavoritesTableListDataSource> mDataSource;
    // The stores listened to, so that the listeners go with the pane.
    std::vector<std::weak_ptr<cFavoritesManager>> mStores;
};

} // namespace Quoravex
