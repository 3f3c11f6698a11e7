/*
 * Turns one folder of the bookmark store, or a search below it, into table rows, and turns drops
 * on those rows back into store moves. Rows are numbered with the folders first, so a bookmark's
 * row is its index plus the number of folder rows, and the methods convert between the two. Drops
 * leave the row vectors alone: they ask the store to move the item, and the rows follow when the
 * store's event reaches the handleObject methods. Those update single rows where they can and
 * rebuild the listing otherwise. The filter text decides which kind of listing is shown, and with
 * it whether rows may be reordered.
 */
#include "app/bookmarkviews/cFavoritesTableListDataSource.h"

#include <algorithm>
#include <functional>
#include <string>

namespace Quoravex
{

namespace
{

bool containsIgnoringCase(zopCore::cString const& text, zopCore::cString const& filter)
{
    return text.indexOfIgnoreCase(filter) != -1;
}

// Moves the element at from to to, counted after its removal.
template <typename T>
void moveElement(std::vector<T>& rows, size_t from, size_t to)
{
    // With rows A, B, C, D, from 0 and to 2, the removal leaves B, C, D and the insertion gives B,
    // C, A, D. The element is copied out first because erase overwrites its slot.
    T moved = rows[from];
    rows.erase(rows.begin() + static_cast<long>(from));
    rows.insert(rows.begin() + static_cast<long>(to), std::move(moved));
}

} // namespace

void cFavoritesTableListDataSource::reload(bool notify)
{
    mFolderRows.clear();
    mBookmarkRows.clear();
    // The rows are cleared before the store is looked up, so with no store published the listing
    // is empty instead of stale.
    if (auto const store = favoritesStore())
    {
        // A filter makes both queries recursive, and the same flag turns on the text tests below;
        // without one the folder's direct contents are taken unfiltered.
        bool const recursive = !mFilter.isEmpty();
        for (zopIO::cPath const& folder : store->getDirectories(mCurrentDirectory, recursive))
            if (!recursive || containsIgnoringCase(cFavoritesManager::directoryName(folder), mFilter))
                mFolderRows.push_back(folder);
        for (StatePtr const& state : store->favoritesInDirectory(mCurrentDirectory, recursive))
            if (!recursive || containsIgnoringCase(state->getName(), mFilter) ||
                containsIgnoringCase(state->getDescription(), mFilter))
                mBookmarkRows.push_back(state);
    }
    if (notify)
        dataChanged.fire();
}

void cFavoritesTableListDataSource::setCurrentDirectory(zopIO::cPath const& path)
{
    if (path == mCurrentDirectory)
        return;
    mCurrentDirectory = path;
    reload(true);
}

void cFavoritesTableListDataSource::setFilter(zopCore::cString const& filter)
{
    if (filter == mFilter)
        return;
    mFilter = filter;
    reload(true);
    // isRowSelectable asks about a bookmark's own folder while a filter is set and about the
    // folder shown otherwise, so its answers can change together with the filter.
    selectableChanged.fire();
}

std::vector<boost::any> cFavoritesTableListDataSource::getRows() const
{
    // Same order as the row numbers, folders then bookmarks, so a table row can be used directly
    // as an index into the result.
    std::vector<boost::any> rows(mFolderRows.begin(), mFolderRows.end());
    rows.insert(rows.end(), mBookmarkRows.begin(), mBookmarkRows.end());
    return rows;
}

void cFavoritesTableListDataSource::directoryEdited(zopIO::cPath const&)
{
    reload(false);
}

cFavoritesTableListDataSource::StatePtr cFavoritesTableListDataSource::bookmarkAt(size_t row) const
{
    // For a folder row this unsigned subtraction wraps round to a huge number; the test of row on
    // the next line rejects it before the index is used.
    size_t const index = row - mFolderRows.size();
    return row >= mFolderRows.size() && index < mBookmarkRows.size() ? mBookmarkRows[index] : nullptr;
}

zopCore::cString cFavoritesTableListDataSource::getText(zopUI::IndexPath const&, size_t)
{
    return {};
}

zopUI::sDataObject cFavoritesTableListDataSource::getDataObject(zopUI::IndexPath const& row)
{
    size_t const index = static_cast<size_t>(row);
    if (isFolderRow(index))
    {
        zopIO::cPath const& folder = mFolderRows[index];
        // The number identifies the row's content and not its position: a folder by the hash of
        // its path text, a bookmark by the address of its state. It stays the same when rows above
        // are added or removed.
        return {folder, std::hash<std::string>{}(folder.text())};
    }
    StatePtr const state = bookmarkAt(index);
    if (!state)
        return {};
    return {BookmarkRow(state, folderOf(state)), reinterpret_cast<uintptr_t>(state.get())};
}

bool cFavoritesTableListDataSource::isRowEnabled(zopUI::IndexPath const& row)
{
    size_t const index = static_cast<size_t>(row);
    if (isFolderRow(index))
        return true;
    // Folders are enabled regardless of state; a bookmark is enabled only once its status is
    // ready.
    StatePtr const state = bookmarkAt(index);
    return state && state->getStatus() == kStateReady;
}

bool cFavoritesTableListDataSource::isRowSelectable(zopUI::IndexPath const& row)
{
    auto const store = favoritesStore();
    if (!store)
        return false;
    size_t const index = static_cast<size_t>(row);
    if (isFolderRow(index))
        return store->isEditableDirectory(mFolderRows[index]);
    return store->isEditableDirectory(folderOf(bookmarkAt(index))) && isRowEnabled(row);
}

zopIO::cPath cFavoritesTableListDataSource::folderOf(StatePtr const& state) const
{
    auto const store = favoritesStore();
    // All rows of an unfiltered listing share the folder shown, so the store is asked only in a
    // search listing, where each bookmark may come from a different folder.
    return mFilter.isEmpty() || !store ? mCurrentDirectory : store->directoryOf(state);
}

bool cFavoritesTableListDataSource::singleDragged(zopUI::IndexPathSet const& dragged, size_t& row)
{
    if (dragged.size() != 1)
        return false;
    row = static_cast<size_t>(*dragged.begin());
    return true;
}

// The store for a reordering drop of a single row; none when the drop is refused
// (no store, several rows, or a search listing, whose rows are not the order of
// one folder).
std::shared_ptr<cFavoritesManager>
cFavoritesTableListDataSource::reorderStore(zopUI::IndexPathSet const& dragged, size_t& row) const
{
    auto store = favoritesStore();
    return store && mFilter.isEmpty() && singleDragged(dragged, row) ? store : nullptr;
}

zopCore::cString cFavoritesTableListDataSource::nameOfRow(size_t row) const
{
    if (isFolderRow(row))
        return cFavoritesManager::directoryName(mFolderRows[row]);
    StatePtr const state = bookmarkAt(row);
    return state ? state->getName() : zopCore::cString();
}

// Bookmarks are reordered only among the bookmarks and folders only among the
// folders; a row dropped just above itself or the row below it stays put.
bool cFavoritesTableListDataSource::canDropAbove(size_t target, zopUI::IndexPathSet const& dragged)
{
    size_t d = 0;
    auto const store = reorderStore(dragged, d);
    if (!store)
        return false;
    size_t const folders = mFolderRows.size();
    size_t const bookmarks = mBookmarkRows.size();
    // Dropping above row d or above row d + 1 would leave the order as it is.
    if (target == d || target == d + 1)
        return false;
    // With 3 folders and 4 bookmarks, row 5 may be dropped above rows 3, 4 and 7; 7 is the end of
    // the list, and 5 and 6 were refused above.
    if (d >= folders)
        return d - folders < bookmarks && target >= folders && target <= folders + bookmarks;
    if (target > folders)
        return false;
    // A target equal to the folder count means after the last folder. It must be tested first,
    // since mFolderRows has no element at that index.
    return target == folders || store->isEditableDirectory(mFolderRows[target]);
}

bool cFavoritesTableListDataSource::canDropOn(size_t target, zopUI::IndexPathSet const& dragged)
{
    size_t d = 0;
    auto const store = favoritesStore();
    if (!store || !singleDragged(dragged, d) || d >= getNumberOfRows())
        return false;
    if (!isFolderRow(target) || target == d || !store->isEditableDirectory(mFolderRows[target]))
        return false;
    // A folder that already holds the dragged item's name refuses the drop.
    return !store->nameExists(nameOfRow(d), mFolderRows[target], false);
}

bool cFavoritesTableListDataSource::dropAbove(size_t target, zopUI::IndexPathSet const& dragged)
{
    size_t d = 0;
    auto const store = reorderStore(dragged, d);
    if (!store)
        return false;
    size_t const folders = mFolderRows.size();
    if (isFolderRow(d) && target <= folders)
    {
        zopIO::cPath const folder = mFolderRows[d];
        // Giving the folder's own path as both source and destination expresses a reorder within
        // its parent; handleObjectMoved recognises the same case by its equal paths.
        store->moveDirectory(folder, folder, static_cast<long>(target));
        return true;
    }
    StatePtr const state = bookmarkAt(d);
    if (state && target >= folders && target - folders <= mBookmarkRows.size())
    {
        // The store counts positions among the bookmarks only, so the folder rows are subtracted:
        // with 3 folders, a drop above row 5 becomes position 2.
        store->moveFavorite(state, mCurrentDirectory, mCurrentDirectory, static_cast<long>(target - folders));
        return true;
    }
    return false;
}

bool cFavoritesTableListDataSource::dropOn(size_t target, zopUI::IndexPathSet const& dragged)
{
    size_t d = 0;
    auto const store = favoritesStore();
    if (!store || !singleDragged(dragged, d) || !isFolderRow(target))
        return false;
    zopIO::cPath const destination = mFolderRows[target];
    if (isFolderRow(d))
    {
        store->moveDirectory(mFolderRows[d], destination, -1);
        return true;
    }
    StatePtr const state = bookmarkAt(d);
    if (!state)
        return false;
    store->moveFavorite(state, folderOf(state), destination, -1);
    return true;
}

void cFavoritesTableListDataSource::handleObjectAdded(StatePtr const& state, zopIO::cPath const& path,
                                                      unsigned long)
{
    // A null state means that a folder was added, and path is then the new folder itself. With
    // "/a" shown, the new folder "/a/b" matches through its parent.
    if (mCurrentDirectory == path || (!state && mCurrentDirectory == path.getParent()))
        reload(true);
}

void cFavoritesTableListDataSource::removeRow(size_t row)
{
    zopUI::IndexPath const path(row);
    // The removal is announced while the vectors still hold the row and confirmed once it is gone,
    // so a listener that asks for the number of rows gets the old count first and the new one
    // afterwards.
    rowsRemoving.fire(path, 1);
    if (isFolderRow(row))
        mFolderRows.erase(mFolderRows.begin() + static_cast<long>(row));
    else
        mBookmarkRows.erase(mBookmarkRows.begin() + static_cast<long>(row - mFolderRows.size()));
    rowsRemoved.fire(path, 1);
}

void cFavoritesTableListDataSource::handleObjectRemoved(StatePtr const& state, zopIO::cPath const& path)
{
    if (state)
    {
        // A search listing also holds bookmarks of the folders below.
        if (mFilter.isEmpty() && mCurrentDirectory != path)
            return;
        auto const found = std::find(mBookmarkRows.begin(), mBookmarkRows.end(), state);
        if (found != mBookmarkRows.end())
            removeRow(mFolderRows.size() + static_cast<size_t>(found - mBookmarkRows.begin()));
        return;
    }
    // Here path is the removed folder itself, so finding it among the rows is enough and the
    // folder shown need not be compared.
    auto const found = std::find(mFolderRows.begin(), mFolderRows.end(), path);
    if (found != mFolderRows.end())
        removeRow(static_cast<size_t>(found - mFolderRows.begin()));
}

void cFavoritesTableListDataSource::moveRow(size_t from, size_t to)
{
    zopUI::IndexPath const fromPath(from);
    zopUI::IndexPath const toPath(to);
    rowsMoving.fire(fromPath, toPath, 1);
    size_t const folders = mFolderRows.size();
    if (isFolderRow(from))
        moveElement(mFolderRows, from, to);
    else
        moveElement(mBookmarkRows, from - folders, to - folders);
    rowsMoved.fire(fromPath, toPath, 1);
}

void cFavoritesTableListDataSource::handleObjectMoved(StatePtr const& state, zopIO::cPath const& from,
                                                      unsigned long fromIndex, zopIO::cPath const& to,
                                                      unsigned long toIndex)
{
    // Positions are those of one folder, not of a search listing's rows.
    if (!mFilter.isEmpty())
    {
        reload(true);
        return;
    }
    if (state && mCurrentDirectory != from)
        return;
    // A folder's move names the folder itself: it concerns the rows only when
    // the folder shown holds it.
    if (!state && mCurrentDirectory != from.getParent())
        return;
    size_t const count = state ? mBookmarkRows.size() : mFolderRows.size();
    size_t const offset = state ? mFolderRows.size() : 0;
    bool const same = from == to;
    // Indices that don't fit the current rows are ignored, which keeps the erase and insert below
    // within the vectors. The target index matters only when the item stays in this folder.
    if (fromIndex >= count || (same && toIndex >= count))
        return;
    // The event's indices count within one group, so the offset makes them rows: with 3 folders, a
    // bookmark going from 0 to 2 moves from row 3 to row 5.
    if (same)
        moveRow(offset + fromIndex, offset + toIndex);
    else
        removeRow(offset + fromIndex);
}

} // namespace Quoravex
