/*
 * Shows one folder of the bookmark store as a table and reports clicks, selection and folder
 * changes to the host. Store events pass through this pane to the data source, which answers for
 * the rows, and the table reads them from there. A store may be published before initialize() has
 * made the data source and table, so most methods check for them first.
 */
#include "app/bookmarks/cFavoritesTableListPane.h"

#include "app/bookmarks/cFavoritesTableListDataSource.h"
#include "app/shell/QRXProperty.h"
#include "ui/cTableColumn.h"
#include "ui/cTablePane.h"

namespace Quoravex
{

namespace
{

// The pointer form of any_cast gives null for another type instead of throwing, so a bookmark row
// or an empty value simply counts as no folder.
bool isFolderObject(zopUI::sDataObject const& object)
{
    return boost::any_cast<zopIO::cPath>(&object.mValue) != nullptr;
}

} // namespace

cFavoritesTableListPane::cFavoritesTableListPane()
{
    QRXPropertyStore::addPropertyListener(QRXProperty::kFavoritesManager, this,
                                          [this](QRXProperty, boost::any const&)
                                          { followStore(favoritesStore()); });
}

cFavoritesTableListPane::~cFavoritesTableListPane()
{
    // The listeners hold a bare pointer to this pane, so each connection made has to be cut here.
    // A store that is already gone took its events with it and is skipped.
    QRXPropertyStore::getPropertyEvent(QRXProperty::kFavoritesManager).disconnect(this);
    for (auto const& weak : mStores)
    {
        if (auto const store = weak.lock())
        {
            store->mAddedEvent.disconnect(this);
            store->mRemovedEvent.disconnect(this);
            store->mMovedEvent.disconnect(this);
        }
    }
    // getTableListPane() shares ownership of the table, which may therefore outlive the pane.
    if (mTable)
        mTable->selectionChanged.disconnect(this);
}

// Each store is followed once; a store published again is already heard.
void cFavoritesTableListPane::followStore(std::shared_ptr<cFavoritesManager> const& store)
{
    if (!store)
        return;
    // An entry whose store is gone locks to null and cannot match, since the store is known to be
    // non-null here.
    for (auto const& weak : mStores)
        if (weak.lock() == store)
            return;
    mStores.push_back(store);
    using StatePtr = cFavoritesManager::StatePtr;
    store->mAddedEvent.connect(this,
                               [this](StatePtr state, zopIO::cPath const& path, unsigned long index, bool)
                               {
                                   if (mDataSource)
                                       mDataSource->handleObjectAdded(state, path, index);
                               });
    store->mRemovedEvent.connect(this,
                                 [this](StatePtr state, zopIO::cPath const& path)
                                 {
                                     if (mDataSource)
                                         mDataSource->handleObjectRemoved(state, path);
                                 });
    store->mMovedEvent.connect(this,
                               [this](StatePtr state, zopIO::cPath const& from, unsigned long fromIndex,
                                      zopIO::cPath const& to, unsigned long toIndex)
                               {
                                   if (mDataSource)
                                       mDataSource->handleObjectMoved(state, from, fromIndex, to, toIndex);
                               });
    // Before initialize() there is nothing to refresh, and initialize() does its own reload.
    if (mDataSource)
        mDataSource->reload(true);
}

void cFavoritesTableListPane::initialize()
{
    zopUI::cPanel::initialize();
    mDataSource = std::make_shared<cFavoritesTableListDataSource>();
    mDataSource->reload(true);
    mTable = std::make_shared<zopUI::cTableListPane>();
    mTable->setShowItemSeparators(true);
    mTable->setListDataSource(mDataSource);
    // The row callbacks share ownership of the data source, so it lives as long as they do.
    auto source = mDataSource;
    mTable->setCustomRowXibName(
        [source](zopUI::IndexPath const& row)
        {
            return zopCore::cString(isFolderObject(source->getDataObject(row)) ? kFolderCellView
                                                                               : kBookmarkCellView);
        });
    // The same test as for the cell view, so that height and view agree: 36 for a folder, 114 for
    // a bookmark.
    mTable->setCustomRowHeight(
        [source](zopUI::IndexPath const& row)
        { return isFolderObject(source->getDataObject(row)) ? kFolderRowHeight : kBookmarkRowHeight; });
    mTable->setRowHeight(28);
    mTable->setSelectionType(zopUI::SelectionType::None);
    mTable->addColumn(
        std::make_shared<zopUI::cTableColumn>(zopUI::TableColumnType::CustomView, zopCore::cString(), -1.0f));
    // The selection lives in the table's peer: the table needs it from the start.
    mTable->initialize();
    addComponent(mTable);
    mTable->selectionChanged.connect(this, [this](zopUI::SelectionSource)
                                     { mSelectionChangedEvent.fire(mTable->selectedIndices()); });
}

zopIO::cPath cFavoritesTableListPane::getCurrentDirectory() const
{
    return mDataSource ? mDataSource->getCurrentDirectory() : zopIO::cPath("/");
}

void cFavoritesTableListPane::setCurrentDirectory(zopIO::cPath const& path)
{
    if (!mDataSource || path == mDataSource->getCurrentDirectory() || mNavigationLocked)
        return;
    // The data source moves before the event fires, so a listener that asks for the current
    // directory is answered from the new state.
    mDataSource->setCurrentDirectory(path);
    mDirectoryChangedEvent.fire(path);
}

void cFavoritesTableListPane::setFilter(zopCore::cString const& filter)
{
    if (mDataSource)
        mDataSource->setFilter(filter);
}

std::vector<boost::any> cFavoritesTableListPane::getSelectedItems() const
{
    std::vector<boost::any> items;
    // initialize() makes the data source before the table, so a table here means that the data
    // source exists too.
    if (!mTable)
        return items;
    std::vector<boost::any> const rows = mDataSource->getRows();
    // The selection belongs to the table and the rows to the data source, so an index may lie past
    // the end: with 3 rows and indices 1 and 4 selected, only row 1 is returned.
    for (zopUI::IndexPath const& row : mTable->selectedIndices())
        if (static_cast<size_t>(row) < rows.size())
            items.push_back(rows[static_cast<size_t>(row)]);
    return items;
}

void cFavoritesTableListPane::pendingFavoriteAdded(cFavoritesManager::StatePtr const& state,
                                                   unsigned long row)
{
    if (state)
        pendingDirectoryAdded(row);
}

void cFavoritesTableListPane::pendingDirectoryAdded(unsigned long row)
{
    if (mTable)
        mTable->ensureVisible(zopUI::IndexPath(static_cast<size_t>(row)), 0);
}

void cFavoritesTableListPane::rowClicked(size_t row)
{
    if (!mDataSource || row >= mDataSource->getNumberOfRows())
        return;
    zopUI::IndexPath const path(row);
    // Held as a local object because the pointers taken below point into it; the folder's path
    // must stay valid while setCurrentDirectory() changes the data source.
    zopUI::sDataObject const object = mDataSource->getDataObject(path);
    if (auto const* folder = boost::any_cast<zopIO::cPath>(&object.mValue))
    {
        // Goes through the setter, so a locked navigation ignores the click. The lock does not
        // hold back a click on a bookmark.
        setCurrentDirectory(*folder);
        return;
    }
    auto const store = favoritesStore();
    auto const* bookmark = boost::any_cast<cFavoritesTableListDataSource::BookmarkRow>(&object.mValue);
    // A disabled row is neither applied nor reported.
    if (!store || !bookmark || !mDataSource->isRowEnabled(path))
        return;
    // Applied first, so listeners hear of the click only after the store has been told to apply
    // it.
    store->applyFavorite(bookmark->first);
    mBookmarkClickedEvent.fire(bookmark->first);
}

} // namespace Quoravex
