/*
 * Hosts the bookmarks table and connects three parties: the store, whose events are passed to the
 * data source; the row cells, whose clicks and edits are turned into the pane's own events; and
 * the owner, which sets folder and filter and listens. The data source and the table exist only
 * after initialize, so many methods test for them first. While one cell is being edited the other
 * cells are disabled, which is why cells are tracked through weak pointers as they are made.
 * Changes inside a store batch are gathered into one later reload.
 */
#include "app/bookmarkviews/cFavoritesTableListPane.h"

#include "app/bookmarkviews/cBookmarkDirectoryTableCell.h"
#include "app/bookmarkviews/cBookmarkTableCell.h"
#include "app/bookmarkviews/cFavoritesTableListDataSource.h"
#include "ui/cTableColumn.h"
#include "ui/cTablePane.h"
#include "utilities/cFutureAction.h"

namespace Quoravex
{

namespace
{

// How often a deferred reload looks whether the store's batch has closed.
constexpr unsigned kBatchCheckMilliseconds = 50;

// The pointer form of any_cast gives null on another type instead of throwing, so this also
// answers false for the empty object of a row that doesn't exist.
bool isFolderObject(zopUI::sDataObject const& object)
{
    return boost::any_cast<zopIO::cPath>(&object.mValue) != nullptr;
}

// Whether a cell shows the row of the payload.
bool showsPayload(zopUI::cCustomTableCell const& cell, boost::any const& payload)
{
    if (auto const* folder = boost::any_cast<zopIO::cPath>(&payload))
    {
        auto const* shown = boost::any_cast<zopIO::cPath>(&cell.dataObject());
        return shown && *shown == *folder;
    }
    auto const* bookmark = boost::any_cast<cBookmarkTableCell::Payload>(&payload);
    auto const* shown = boost::any_cast<cBookmarkTableCell::Payload>(&cell.dataObject());
    // The folder too: a cell made before the bookmark moved knows the old one.
    return bookmark && shown && shown->first == bookmark->first && shown->second == bookmark->second;
}

} // namespace

cFavoritesTableListPane::cFavoritesTableListPane()
{
    // The store can report changes before initialize has made the data source. The handlers drop
    // such events, and nothing is lost because initialize loads the rows from the store
    // afterwards.
    followStore(favoritesStore());
}

cFavoritesTableListPane::~cFavoritesTableListPane() = default;

// Each store is followed once; a store published again is already heard.
void cFavoritesTableListPane::followStore(std::shared_ptr<cFavoritesManager> const& store)
{
    if (!store)
        return;
    // Stores are remembered weakly. An expired entry locks to null and so can't match the store
    // given, which was checked above.
    for (auto const& weak : mStores)
        if (weak.lock() == store)
            return;
    mStores.push_back(store);
    using StatePtr = cFavoritesManager::StatePtr;
    // A plain pointer is enough for the handlers, since they run from this store's own events; a
    // shared one held inside those events would make the store keep itself alive.
    cFavoritesManager const* const heard = store.get();
    mConnections.emplace_back(
        store, store->mAddedEvent,
        [this, heard](StatePtr state, zopIO::cPath const& path, unsigned long index, bool)
        {
            if (mDataSource && !reloadAfterBatch(*heard))
                mDataSource->handleObjectAdded(state, path, index);
        });
    mConnections.emplace_back(store, store->mRemovedEvent,
                              [this, heard](StatePtr state, zopIO::cPath const& path)
                              {
                                  if (mDataSource && !reloadAfterBatch(*heard))
                                      mDataSource->handleObjectRemoved(state, path);
                              });
    mConnections.emplace_back(store, store->mMovedEvent,
                              [this](StatePtr state, zopIO::cPath const& from, unsigned long fromIndex,
                                     zopIO::cPath const& to, unsigned long toIndex)
                              {
                                  if (mDataSource)
                                      mDataSource->handleObjectMoved(state, from, fromIndex, to, toIndex);
                              });
    // The rows may still come from the store published before, or from none.
    if (mDataSource)
        mDataSource->reload(true);
}

// True tells the caller to leave out its single-row update, because a full reload is on its way.
// If a batch adds 200 bookmarks, the first event schedules the reload and the other 199 find the
// flag set and do nothing more.
bool cFavoritesTableListPane::reloadAfterBatch(cFavoritesManager const& store)
{
    if (store.getChangeDepth() == 0)
        return false;
    if (!*mReloadPending)
    {
        *mReloadPending = true;
        reloadOnceChanged(store.weak_from_this(), mDataSource, mReloadPending, 0);
    }
    return true;
}

// The table reloads once the store's batch has closed: a long batch (an import
// merged a slice per turn of the main loop) reloads it once, not every turn.
void cFavoritesTableListPane::reloadOnceChanged(std::weak_ptr<cFavoritesManager const> const& store,
                                                std::weak_ptr<cFavoritesTableListDataSource> const& source,
                                                std::shared_ptr<bool> const& pending, unsigned delay)
{
    // The action holds no pointer to the pane and only weak ones to the store and the data source,
    // so it may run after they are gone. A store that has gone counts as a closed batch. The first
    // look comes with no delay, later ones at the interval above.
    zopUtilities::cFutureAction::schedule(
        [store, source, pending]
        {
            auto const held = store.lock();
            if (held && held->getChangeDepth() > 0)
                return reloadOnceChanged(store, source, pending, kBatchCheckMilliseconds);
            *pending = false;
            // The flag is cleared before the reload, so a batch that begins during it can schedule
            // a reload of its own.
            if (auto const live = source.lock())
                live->reload(true);
        },
        delay);
}

void cFavoritesTableListPane::initialize()
{
    zopUI::cPanel::initialize();
    mDataSource = std::make_shared<cFavoritesTableListDataSource>();
    mDataSource->reload(true);
    mTable = std::make_shared<zopUI::cTableListPane>();
    mTable->setShowItemSeparators(true);
    mTable->setListDataSource(mDataSource);
    auto source = mDataSource;
    // This callback and the height callback below judge a row by the type of its data object, so
    // the cell view and the height agree. Both hold the data source by a shared pointer and don't
    // depend on the pane.
    mTable->setCustomRowXibName(
        [source](zopUI::IndexPath const& row)
        {
            return zopCore::cString(isFolderObject(source->getDataObject(row)) ? kFolderCellView
                                                                               : kBookmarkCellView);
        });
    mTable->setCustomRowHeight(
        [source](zopUI::IndexPath const& row)
        { return isFolderObject(source->getDataObject(row)) ? kFolderRowHeight : kBookmarkRowHeight; });
    mTable->setCustomCellFactory(&cFavoritesTableListPane::makeCell);
    mTable->setRowHeight(28);
    mTable->setSelectionType(zopUI::SelectionType::None);
    mTable->addColumn(
        std::make_shared<zopUI::cTableColumn>(zopUI::TableColumnType::CustomView, zopCore::cString(), -1.0f));
    // The selection lives in the table's peer: the table needs it from the start.
    mTable->initialize();
    addComponent(mTable);
    mConnections.emplace_back(mTable, mTable->selectionChanged,
                              [this](zopUI::SelectionSource)
                              { mSelectionChangedEvent.fire(mTable->selectedIndices()); });
    mConnections.emplace_back(mTable, mTable->customCellCreated,
                              [this](void* cell)
                              { configureCell(static_cast<zopUI::cCustomTableCell*>(cell)); });
    mConnections.emplace_back(mTable, mTable->customCellClicked,
                              [this](void* cell)
                              { cellClicked(static_cast<zopUI::cCustomTableCell*>(cell)); });
}

// Makes a bare cell for one of the two view names and null for another name. The cell does nothing
// for the pane until configureCell has given it its handlers.
std::shared_ptr<zopUI::cCustomTableCell> cFavoritesTableListPane::makeCell(zopCore::cString const& name)
{
    if (name == kFolderCellView)
        return std::make_shared<cBookmarkDirectoryTableCell>();
    if (name == kBookmarkCellView)
        return std::make_shared<cBookmarkTableCell>();
    return nullptr;
}

// The usual end of a bookmark edit is answered with true. The handler set by startPendingEdit
// answers instead whether the new bookmark was kept.
bool cFavoritesTableListPane::bookmarkEditFinished(zopUI::cCustomTableCell* cell, BookmarkEditAction action)
{
    mEditFinishedEvent.fire(cell, action);
    return true;
}

// A deleted folder is reported as a deleted item.
void cFavoritesTableListPane::directoryEditFinished(zopUI::cCustomTableCell* cell,
                                                    BookmarkDirectoryEditAction action)
{
    bool const renamed = action == BookmarkDirectoryEditAction::Renamed;
    mEditFinishedEvent.fire(cell, action == BookmarkDirectoryEditAction::Deleted ? BookmarkEditAction::Deleted
                                  : renamed                                      ? BookmarkEditAction::Changed
                                            : BookmarkEditAction::Unchanged);
    // Only a rename changes what the rows hold. The cast is valid because this method is set as a
    // handler on folder cells alone.
    if (renamed && mDataSource)
        mDataSource->directoryEdited(static_cast<cBookmarkDirectoryTableCell*>(cell)->getDirectory());
}

// Called for cells the table creates and for those cellAt makes itself. Each must already be owned
// by a shared pointer, as it is recorded through weak_from_this.
void cFavoritesTableListPane::configureCell(zopUI::cCustomTableCell* cell)
{
    auto* const base = dynamic_cast<cBookmarkCellBase*>(cell);
    if (!base)
        return;
    // Cells come and go with the table's rows; without this the list would keep an entry for every
    // cell ever made.
    std::erase_if(mCells, [](auto const& weak) { return weak.expired(); });
    mCells.push_back(base->weak_from_this());
    // A row made while another is edited waits like the others.
    if (auto const focused = mFocusedCell.lock(); focused && focused.get() != base)
        base->setCellEnabled(false);
    base->setFocusHandler([this](cBookmarkCellBase& focused, bool on) { cellFocused(focused, on); });
    // The parameter is generic, so one lambda serves both cell types, and listeners are told of
    // either kind of edit through the same event.
    auto const started = [this](auto* edited, BookmarkEditReason reason)
    { mEditStartedEvent.fire(edited, reason); };
    if (auto* const folder = dynamic_cast<cBookmarkDirectoryTableCell*>(cell))
    {
        folder->setFolderClickedHandler([this](cBookmarkDirectoryTableCell* clicked)
                                        { setCurrentDirectory(clicked->getDirectory()); });
        folder->setEditStartedHandler(started);
        folder->setEditFinishedHandler(
            [this](cBookmarkDirectoryTableCell* edited, BookmarkDirectoryEditAction action)
            { directoryEditFinished(edited, action); });
        return;
    }
    // makeCell produces two kinds of cell and the folder kind has returned above, so this one is a
    // bookmark cell.
    auto* const bookmark = static_cast<cBookmarkTableCell*>(cell);
    bookmark->setEditStartedHandler(started);
    bookmark->setEditFinishedHandler([this](cBookmarkTableCell* edited, BookmarkEditAction action)
                                     { return bookmarkEditFinished(edited, action); });
    bookmark->setOnShareHandler([this](cBookmarkTableCell* shared) { mShareRequestedEvent.fire(shared); });
}

void cFavoritesTableListPane::cellClicked(zopUI::cCustomTableCell* cell)
{
    // Clicks on folder cells end here without an event; they open the folder through the handler
    // set in configureCell.
    if (auto* const bookmark = dynamic_cast<cBookmarkTableCell*>(cell))
        mBookmarkClickedEvent.fire(bookmark->getBookmark());
}

void cFavoritesTableListPane::cellFocused(cBookmarkCellBase& focused, bool on)
{
    // The focused cell is remembered for cells created later: configureCell looks at it and
    // disables a new cell while another is being edited. It is held weakly, so a destroyed cell no
    // longer blocks new ones.
    mFocusedCell = on ? focused.weak_from_this() : std::weak_ptr<cBookmarkCellBase>();
    for (auto const& weak : mCells)
        if (auto const cell = weak.lock(); cell && cell.get() != &focused)
            cell->setCellEnabled(!on);
    // The rows show the edit's fields, or their texts again.
    if (mDataSource)
        mDataSource->displayChanged.fire();
}

zopIO::cPath cFavoritesTableListPane::getCurrentDirectory() const
{
    return mDataSource ? mDataSource->getCurrentDirectory() : zopIO::cPath("/");
}

void cFavoritesTableListPane::setCurrentDirectory(zopIO::cPath const& path)
{
    // Also the path taken by a click on a folder row, so the navigation lock stops those as well.
    // Asking for the folder already shown fires nothing.
    if (!mDataSource || path == mDataSource->getCurrentDirectory() || mNavigationLocked)
        return;
    // The rows are switched before the event fires, so a listener that reads the rows or the
    // current folder sees the new ones.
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
    if (!mTable)
        return items;
    // The selection consists of row numbers, and getRows lists items in the same order. A number
    // past the end, from a selection older than the rows, is left out.
    std::vector<boost::any> const rows = mDataSource->getRows();
    for (zopUI::IndexPath const& row : mTable->selectedIndices())
        if (static_cast<size_t>(row) < rows.size())
            items.push_back(rows[static_cast<size_t>(row)]);
    return items;
}

void cFavoritesTableListPane::pendingFavoriteAdded(cFavoritesManager::StatePtr const& state,
                                                   unsigned long row)
{
    // The row is that of the new bookmark in the whole table, folders included, as cellAt expects.
    if (state)
        startPendingEdit(row);
}

void cFavoritesTableListPane::pendingDirectoryAdded(unsigned long row)
{
    startPendingEdit(row);
}

// The new row's cell reports the end of its naming once through a handler of
// its own; a kept name puts the usual handler back.
void cFavoritesTableListPane::startPendingEdit(size_t row)
{
    if (!mTable)
        return;
    // Scrolling comes first because cellAt prefers the cell the table itself shows for the row,
    // and falls back to another only when there is none.
    mTable->ensureVisible(zopUI::IndexPath(row), 0);
    auto const cell = cellAt(row);
    if (auto const folder = std::dynamic_pointer_cast<cBookmarkDirectoryTableCell>(cell))
    {
        // The handler is set before the edit starts, so that the end of the edit can't reach the
        // usual handler and be reported as an ordinary change.
        folder->setEditFinishedHandler(
            [this](cBookmarkDirectoryTableCell* edited, BookmarkDirectoryEditAction action)
            {
                // The handler replaces itself: nothing of it is used after that.
                auto* const pane = this;
                // Only a rename counts as accepted. Any other end reports false and leaves this
                // handler in place. The result and the pane's pointer are kept in locals because
                // replacing the handler may destroy the captures.
                bool const accepted = action == BookmarkDirectoryEditAction::Renamed;
                if (accepted)
                    edited->setEditFinishedHandler(
                        [this](cBookmarkDirectoryTableCell* renamed, BookmarkDirectoryEditAction next)
                        { directoryEditFinished(renamed, next); });
                pane->mPendingAddFinishedEvent.fire(edited, accepted);
            });
        folder->startEditFolder(true);
    }
    else if (auto const bookmark = std::dynamic_pointer_cast<cBookmarkTableCell>(cell))
    {
        bookmark->setEditFinishedHandler(
            [this](cBookmarkTableCell* edited, BookmarkEditAction action)
            {
                // The handler replaces itself: nothing of it is used after that.
                auto* const pane = this;
                bool const accepted = action == BookmarkEditAction::Changed;
                if (accepted)
                    edited->setEditFinishedHandler(
                        [this](cBookmarkTableCell* changed, BookmarkEditAction next)
                        { return bookmarkEditFinished(changed, next); });
                pane->mPendingAddFinishedEvent.fire(edited, accepted);
                // The answer goes back to the cell, unlike in the folder handler above, which
                // returns nothing.
                return accepted;
            });
        bookmark->startEditFavorite(true);
    }
}

// Finds the cell of a row in three steps: the one the table shows, then a tracked one with the
// same payload, then a new one. Null comes back only for a row outside the list or before
// initialize.
std::shared_ptr<cBookmarkCellBase> cFavoritesTableListPane::cellAt(size_t row)
{
    if (!mDataSource || row >= mDataSource->getNumberOfRows())
        return nullptr;
    zopUI::IndexPath const path(row);
    // The table's own cell, so that what the row shows is what is edited.
    if (auto const shown =
            std::dynamic_pointer_cast<cBookmarkCellBase>(mTable->customTableCellViewForRow(path)))
        return shown;
    zopUI::sDataObject const object = mDataSource->getDataObject(path);
    // This search also finds cells made here earlier, so asking twice for a row the table doesn't
    // show gives the same cell as long as its payload is unchanged.
    for (auto const& weak : mCells)
        if (auto const cell = weak.lock(); cell && showsPayload(*cell, object.mValue))
            return cell;
    auto const cell = std::static_pointer_cast<cBookmarkCellBase>(
        makeCell(isFolderObject(object) ? kFolderCellView : kBookmarkCellView));
    cell->setDataObject(object.mValue);
    // The enabled state must be set before configureCell, which may disable the cell again because
    // another is being edited; the other way round that would be undone.
    cell->setCellEnabled(mDataSource->isRowEnabled(path));
    configureCell(cell.get());
    cell->updateUI();
    // mCells holds only weak pointers, so without this the cell would be destroyed when the caller
    // lets go of it, even in the middle of an edit.
    mOwnCells.push_back(cell);
    return cell;
}

void cFavoritesTableListPane::rowClicked(size_t row)
{
    auto const cell = cellAt(row);
    // The cell handles the click first, and the pane reports it only if mouseClick returns true. A
    // row outside the list gives no cell and is ignored.
    if (cell && cell->mouseClick())
        cellClicked(cell.get());
}

} // namespace Quoravex
