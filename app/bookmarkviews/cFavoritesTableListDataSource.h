#pragma once

#include "app/bookmarks/cFavoritesManager.h"
#include "core/cString.h"
#include "io/cPath.h"
#include "ui/cTableDataSource.h"

#include <boost/any.hpp>

#include <memory>
#include <utility>
#include <vector>

namespace Quoravex
{

// The rows of one bookmark folder for the bookmarks table: its subfolders
// first, then its bookmarks. A filter text lists every folder and bookmark
// below the folder whose name (or a bookmark's description) holds the text.
// The data source answers the table's questions (enabled, selectable, drops)
// and follows the bookmark store's change events; the store is the one the
// property store publishes, read each time it is needed. Main thread.
class cFavoritesTableListDataSource : public zopUI::cTableListDataSource
{
public:
    using StatePtr = cFavoritesManager::StatePtr;
    // A bookmark row's data object: the bookmark and the folder that holds it.
    using BookmarkRow = std::pair<StatePtr, zopIO::cPath>;

    // Rebuilds the rows from the store; with notify the table reloads.
    void reload(bool notify);
    zopIO::cPath const& getCurrentDirectory() const { return mCurrentDirectory; }
    void setCurrentDirectory(zopIO::cPath const& path);
    zopCore::cString const& getFilter() const { return mFilter; }
    void setFilter(zopCore::cString const& filter);
    // Every row as a store item: a zopIO::cPath for a folder, a StatePtr for a bookmark.
    std::vector<boost::any> getRows() const;
    size_t getFolderRowCount() const { return mFolderRows.size(); }
    // A folder was renamed or accepted in its cell: the rows are rebuilt
    // without reloading the table, whose cell already shows the new name.
    void directoryEdited(zopIO::cPath const& path);

    void handleObjectAdded(StatePtr const& state, zopIO::cPath const& path, unsigned long index);
    void handleObjectRemoved(StatePtr const& state, zopIO::cPath const& path);
    void handleObjectMoved(StatePtr const& state, zopIO::cPath const& from, unsigned long fromIndex,
                           zopIO::cPath const& to, unsigned long toIndex);

    zopCore::cString getText(zopUI::IndexPath const& row, size_t column) override;
    size_t getNumberOfRows() override { return mFolderRows.size() + mBookmarkRows.size(); }
    zopUI::sDataObject getDataObject(zopUI::IndexPath const& row) override;
    bool isRowEnabled(zopUI::IndexPath const& row) override;
    bool isRowSelectable(zopUI::IndexPath const& row) override;
    bool canDropAbove(size_t row, zopUI::IndexPathSet const& dragged) override;
    bool canDropOn(size_t row, zopUI::IndexPathSet const& dragged) override;
    bool dropAbove(size_t row, zopUI::IndexPathSet const& dragged) override;
    bool dropOn(size_t row, zopUI::IndexPathSet const& dragged) override;

private:
    bool isFolderRow(size_t row) const { return row < mFolderRows.size(); }
    StatePtr bookmarkAt(size_t row) const;
    // The folder that holds a listed bookmark: the folder shown, or in a search
    // listing the bookmark's own folder.
    zopIO::cPath folderOf(StatePtr const& state) const;
    // The only dragged row; none (false) when two or more rows are dragged.
    static bool singleDragged(zopUI::IndexPathSet const& dragged, size_t& row);
    std::shared_ptr<cFavoritesManager> reorderStore(zopUI::IndexPathSet const& dragged, size_t& row) const;
    zopCore::cString nameOfRow(size_t row) const;
    void removeRow(size_t row);
    void moveRow(size_t from, size_t to);

    zopIO::cPath mCurrentDirectory = zopIO::cPath("/");
    std::vector<zopIO::cPath> mFolderRows;
    std::vector<StatePtr> mBookmarkRows;
    zopCore::cString mFilter;
};

} // namespace Quoravex
