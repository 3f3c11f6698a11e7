/*
 * Lists the editable folders of the bookmark store and decides which of them may receive the items
 * being moved. refresh() copies the folders into mFolderRows and fires dataChanged; texts and row
 * states are then served by index. Whether a row is enabled is worked out from mItems,
 * mSourceDirectory and the store at each query, so a change of items needs no new rows.
 */
#include "app/bookmarkviews/cMoveBookmarksDataSource.h"

#include "app/bookmarks/cFavoritesManager.h"
#include "core/cNativeLocalization.h"

namespace Quoravex
{

namespace
{

constexpr int kRootTitleId = 669;

// The name an item would have in the target folder; empty for an item of neither kind.
zopCore::cString itemName(boost::any const& item)
{
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the kinds
    // can be tried in turn.
    if (auto const* folder = boost::any_cast<zopIO::cPath>(&item))
        return cFavoritesManager::directoryName(*folder);
    if (auto const* state = boost::any_cast<cFavoritesManager::StatePtr>(&item))
        return *state ? (*state)->getName() : zopCore::cString();
    return {};
}

} // namespace

zopCore::cString folderRowText(zopIO::cPath const& path)
{
    if (path.isRoot())
        return zopCore::cNativeLocalization::getString(kRootTitleId);
    std::string indent;
    // Counting starts at 1, so a path of one component gets no indent and one of three components
    // gets two steps, ten spaces.
    for (size_t level = 1; level < path.getComponents().size(); ++level)
        indent += "     ";
    return zopCore::cString(indent) + path.getLastComponent();
}

cMoveBookmarksDataSource::cMoveBookmarksDataSource()
{
    refresh();
}

cMoveBookmarksDataSource::~cMoveBookmarksDataSource() = default;

void cMoveBookmarksDataSource::setCurrentDirectory(zopIO::cPath const& path)
{
    mSourceDirectory = path;
    refresh();
}

void cMoveBookmarksDataSource::refresh()
{
    auto const store = favoritesStore();
    if (!store)
        return;
    mFolderRows = store->allEditableDirectories();
    dataChanged.fire();
}

zopIO::cPath cMoveBookmarksDataSource::getDirectoryAt(size_t row) const
{
    return row < mFolderRows.size() ? mFolderRows[row] : zopIO::cPath();
}

zopCore::cString cMoveBookmarksDataSource::getText(zopUI::IndexPath const& row, size_t)
{
    return folderRowText(getDirectoryAt(static_cast<size_t>(row)));
}

bool cMoveBookmarksDataSource::mayTake(zopIO::cPath const& target) const
{
    auto const store = favoritesStore();
    if (!store || target == mSourceDirectory || !store->isEditableDirectory(target))
        return false;
    // One item that does not fit rules out the target for all; with no items, an editable folder
    // other than the source passes.
    for (boost::any const& item : mItems)
    {
        auto const* folder = boost::any_cast<zopIO::cPath>(&item);
        if (folder && (*folder == target || folder->isAncestorOf(target)))
            return false;
        if (store->nameExists(itemName(item), target, false))
            return false;
    }
    return true;
}

bool cMoveBookmarksDataSource::isRowEnabled(zopUI::IndexPath const& row)
{
    size_t const index = static_cast<size_t>(row);
    return index < mFolderRows.size() && mayTake(mFolderRows[index]);
}

bool cMoveBookmarksDataSource::isRowSelectable(zopUI::IndexPath const& row)
{
    // Weaker than isRowEnabled(): a folder with a name clash is disabled but still answers true
    // here.
    return getDirectoryAt(static_cast<size_t>(row)) != mSourceDirectory;
}

} // namespace Quoravex
