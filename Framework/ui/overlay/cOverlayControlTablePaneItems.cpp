/*
 * Creates custom row items on demand, caches them by data key or row, and links them to the pane's
 * painting, input and focus. customTableItemForRow may create an item, whereas cachedItemAtRow
 * only looks one up, so queries about position and bounds add nothing to the cache. Hovering sets
 * mHoveredItem, and touches and manipulations go to that item alone, in coordinates relative to
 * its row. Items leave the cache by eviction or removal, and both paths end in detachItem, which
 * cuts their links to the pane.
 */
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTableItem.h"
#include "ui/overlay/cOverlayControlTablePane.h"

#include <algorithm>
#include <vector>

// The custom items of the overlay table pane: their cache, drawing and the
// input forwarded to them.

namespace zopUI
{

using ItemPtr = cOverlayControlTablePane::ItemPtr;
using RectF = cOverlayControlTablePane::RectF;

void cOverlayControlTablePane::setCustomItemFactory(CustomItemFactory factory)
{
    mCustomItemFactory = std::move(factory);
    // With the height at 0, wheel scrolling in mode 0 uses the minimum row height until there is a
    // new measure.
    mRowHeight = 0;
    mRowPadding = 0;
    repaint();
}

void cOverlayControlTablePane::setItemIdentifierFunction(ItemIdentifierFunction function)
{
    mItemIdentifierFunction = std::move(function);
}

// The flag keeps data keys and row numbers apart: key 7 gives {false, 7}, and row 7 without a key
// gives {true, 7}. An item stored by key follows its data to another row, while one stored by row
// stays with the position.
cOverlayControlTablePane::ItemKey cOverlayControlTablePane::itemKey(sDataObject const& object,
                                                                    IndexPath const& path) const
{
    if (object.mKey != 0)
        return {false, object.mKey};
    return {true, getRowForIndexPath(path)};
}

// Returns the cached item or builds, links and stores a new one. The result is null without a
// factory, source or identifier function, or if the factory makes none; a null isn't stored, so
// the next call tries again.
ItemPtr cOverlayControlTablePane::customTableItemForRow(IndexPath const& path)
{
    auto const source = getDataSource();
    if (!mCustomItemFactory || !source)
        return nullptr;
    sDataObject const object = source->getDataObject(path);
    ItemKey const key = itemKey(object, path);
    if (auto found = mCustomItems.find(key); found != mCustomItems.end())
    {
        // The counter rises with each use, so the lowest values mark the items unused for longest.
        found->second.mLastUse = ++mItemUseCounter;
        return found->second.mItem;
    }
    if (!mItemIdentifierFunction)
        return nullptr;
    ItemPtr item = mCustomItemFactory(mItemIdentifierFunction(path));
    if (!item)
        return nullptr;
    auto self = std::static_pointer_cast<cOverlayControlTablePane>(shared_from_this());
    item->setTablePane(self);
    item->mRepaintRequested.connect(this, [this](cOverlayControl&) { repaint(); });
    item->setPayload(object.mValue);
    // The pane owns the item and the item owns this handler, so a strong pointer here would close
    // a cycle that keeps both alive.
    std::weak_ptr<cOverlayControlTablePane> weakSelf = self;
    item->setFocusHandler(
        [weakSelf](std::shared_ptr<cOverlayControl> control, bool focused)
        {
            auto pane = weakSelf.lock();
            if (!pane)
                return;
            // A control that isn't a table item gives null here, which clears the focused item
            // just as a loss of focus does.
            auto focusedItem = std::dynamic_pointer_cast<cOverlayControlTableItem>(control);
            pane->setFocusedTableItem(focused ? focusedItem : nullptr);
        });
    // Stored with the newest use number before the eviction, so the new item is the last candidate
    // to go.
    mCustomItems[key] = {item, ++mItemUseCounter};
    evictItems();
    return item;
}

// Called after the item has left the cache. Focus and hover go first, so that the pane no longer
// refers to the item when its links are cut.
void cOverlayControlTablePane::detachItem(ItemPtr const& item)
{
    if (item == mFocusedItem)
        setFocusedTableItem(nullptr);
    if (item == mHoveredItem)
        mHoveredItem = nullptr;
    item->setTablePane(nullptr);
    // The repaint handler holds a plain pointer to the pane, which an item kept alive elsewhere
    // must not go on calling.
    item->mRepaintRequested.disconnect(this);
    item->setFocusHandler({});
}

// Removes the least recently used items. With a limit of 100, the 101st item triggers it and 26
// go, leaving 75; pinned items are skipped, so the cache may stay above that target.
void cOverlayControlTablePane::evictItems()
{
    if (mCustomItems.size() <= kCustomItemCacheLimit)
        return;
    // Down to three quarters of the limit at once, so that eviction is rare.
    std::vector<std::pair<uint64_t, ItemKey>> candidates;
    for (auto const& [key, entry] : mCustomItems)
    {
        ItemPtr const& item = entry.mItem;
        // Items in use for focus, hover or capture must stay, including one that merely contains
        // the captured control.
        bool const pinned =
            item == mFocusedItem || item == mHoveredItem ||
            (mCapturedControl && (item == mCapturedControl || item->contains(mCapturedControl)));
        if (!pinned)
            candidates.emplace_back(entry.mLastUse, key);
    }
    std::sort(candidates.begin(), candidates.end());
    size_t const target = kCustomItemCacheLimit * 3 / 4;
    for (auto const& [use, key] : candidates)
    {
        if (mCustomItems.size() <= target)
            break;
        auto found = mCustomItems.find(key);
        // This copy keeps the item alive between its removal from the map and detachItem.
        ItemPtr const item = found->second.mItem;
        mCustomItems.erase(found);
        detachItem(item);
    }
}

void cOverlayControlTablePane::removeCustomTableItem(IndexPath const& path)
{
    if (!mCustomItemFactory || !getDataSource())
        return;
    // The key is worked out from the current data, so the path must still lead to the same object,
    // or for data without a key to the same row, as when the item was stored.
    auto found = mCustomItems.find(itemKey(getDataSource()->getDataObject(path), path));
    if (found == mCustomItems.end())
        return;
    ItemPtr const item = found->second.mItem;
    mCustomItems.erase(found);
    detachItem(item);
}

// The function must not cause items to be added or removed, since that could invalidate the
// running iteration.
void cOverlayControlTablePane::forEachCustomTableItem(
    std::function<void(ItemPtr const&)> const& function) const
{
    for (auto const& [key, entry] : mCustomItems)
        function(entry.mItem);
}

// Moves the item focus and announces the change, with null when no item has it any more. Setting
// the same item again does nothing.
void cOverlayControlTablePane::setFocusedTableItem(ItemPtr item)
{
    if (item == mFocusedItem)
        return;
    if (auto old = mFocusedItem)
    {
        // Disconnected before the control loses its focus, as the handler would otherwise answer
        // that change by pulling the container's focus to this pane.
        old->mFocusedControlChanged.disconnect(this);
        if (auto control = old->getFocusedControl(true))
            control->setFocused(false);
    }
    mFocusedItem = std::move(item);
    if (mFocusedItem)
        // Keys reach the item through the pane: the pane keeps the focus in
        // its own container.
        mFocusedItem->mFocusedControlChanged.connect(this,
                                                     [this](std::shared_ptr<cOverlayControl>)
                                                     {
                                                         if (auto parent = getParentContainer())
                                                             parent->setFocusedControl(shared_from_this());
                                                     });
    mFocusedControlChanged.fire(mFocusedItem);
}

// While a control is captured, mayForwardToItem blocks input to a hovered item other than that
// control, and evictItems spares the item that holds it.
void cOverlayControlTablePane::setCapturedControl(std::shared_ptr<cOverlayControl> control)
{
    if (control == mCapturedControl)
        return;
    mCapturedControl = std::move(control);
    repaint();
}

// Accepts any row number and gives null outside the rows, so callers may pass on the -1 of
// getRowAtPoint. It leaves mLastUse alone, so a lookup doesn't delay eviction.
ItemPtr cOverlayControlTablePane::cachedItemAtRow(int64_t row) const
{
    if (row < 0 || static_cast<uint64_t>(row) >= getRowCount() || !getDataSource())
        return nullptr;
    IndexPath const path = getIndexPathForRow(row);
    auto found = mCustomItems.find(itemKey(getDataSource()->getDataObject(path), path));
    return found == mCustomItems.end() ? nullptr : found->second.mItem;
}

std::shared_ptr<cOverlayControl> cOverlayControlTablePane::getFocusedControl(bool recursive)
{
    if (mCustomItemFactory && mFocusedItem)
        return mFocusedItem->getFocusedControl(recursive);
    auto parent = getParentContainer();
    // Asked without recursion, since a recursive search could lead back into this pane.
    return parent ? parent->getFocusedControl(false) : nullptr;
}

// Never answers null: the pane stands in where no item is cached, and the item itself where it
// finds no inner control.
std::shared_ptr<cOverlayControl>
cOverlayControlTablePane::getOverlayControlAt(Point const& point, bool visibleOnly, bool recursive)
{
    // Rows with check marks are the pane's own, whatever they show.
    if (!mCustomItemFactory || isCheckMode())
        return shared_from_this();
    PointF const at{static_cast<float>(point.x), static_cast<float>(point.y)};
    int64_t const row = getRowAtPoint(at);
    ItemPtr const item = cachedItemAtRow(row);
    if (!item)
        return shared_from_this();
    RectF const r = getRowRect(row, 15, true);
    auto inner = item->getOverlayControlAt({static_cast<int>(at.x - r.x), static_cast<int>(at.y - r.y)},
                                           visibleOnly, recursive);
    return inner ? inner : item;
}

// An empty rect means not found. Bounds are first worked out within the pane and then moved by its
// origin: an item at (20, 60) in a pane at (100, 200) is reported at (120, 260).
cOverlayControl::Rect cOverlayControlTablePane::getBoundsOf(std::shared_ptr<cOverlayControl> const& control)
{
    if (!mCustomItemFactory || !control)
        return {};
    // Only rows on screen have bounds.
    float const bottom = getContentRect(kContentHeader).y + getVisibleRowsHeight();
    for (int64_t row = std::max<int64_t>(getFirstVisibleRow(), 0); static_cast<uint64_t>(row) < getRowCount();
         ++row)
    {
        RectF const r = getRowRect(row, 15, false);
        if (r.y > bottom)
            break;
        ItemPtr const item = cachedItemAtRow(row);
        if (!item)
            continue;
        Rect candidate;
        if (item == control)
        {
            RectF const column = getColumnRect(0, 31);
            candidate = {static_cast<int>(column.x), static_cast<int>(r.y), static_cast<int>(column.width),
                         static_cast<int>(r.height)};
        }
        else
            candidate = item->getBoundsOf(control);
        if (!(candidate == Rect{}))
            return {candidate.x + getBounds().x, candidate.y + getBounds().y, candidate.width,
                    candidate.height};
    }
    return {};
}

// Looks through the whole cache, so it may also find a control in a row that is scrolled out of
// view, for which getBoundsOf gives an empty rect.
bool cOverlayControlTablePane::contains(std::shared_ptr<cOverlayControl> const& control) const
{
    if (!mCustomItemFactory)
        return false;
    return std::any_of(mCustomItems.begin(), mCustomItems.end(),
                       [&control](auto const& entry)
                       {
                           ItemPtr const& item = entry.second.mItem;
                           return item && (item == control || item->contains(control));
                       });
}

int32_t cOverlayControlTablePane::getMouseCursor() const
{
    // A hovered item's cursor takes precedence over the one that hitTest sets on the pane.
    return mHoveredItem ? mHoveredItem->getMouseCursor() : cOverlayControl::getMouseCursor();
}

void cOverlayControlTablePane::paintCustomItem(cOverlayControlRenderer& renderer, IndexPath const& path,
                                               RectF const& r, bool rowEnabled)
{
    // An item also implies a data source, which the row test below uses unchecked.
    ItemPtr const item = customTableItemForRow(path);
    if (!item)
        return;
    RectF cell = getColumnRect(0, 31);
    // A filling item also covers the handle strip of a row that shows none.
    if (item->fillsRow() && !(mDragHandleVisible && getDataSource()->isRowSelectable(path)))
        cell = getColumnRect(0, 31 & ~(kContentCheck | kContentHandle));
    Point const saved = renderer.getTranslation();
    Point const origin{saved.x + static_cast<int>(cell.x), saved.y};
    renderer.setTranslation(origin);
    Size const size{static_cast<int>(cell.width), static_cast<int>(r.height)};
    Rect const& b = item->getBounds();
    // Only the size is compared, because the position was changed by the last paint. Scrolling
    // therefore moves an item without a new layout.
    if (item->needsLayout() || b.width != size.width || b.height != size.height)
    {
        item->setBounds({0, 0, size.width, size.height});
        item->layout(renderer);
    }
    // The layout ran with the origin at (0, 0); now the item gets its real place, including the
    // renderer's translation and the row's y.
    item->setBounds({origin.x, origin.y + static_cast<int>(r.y), size.width, size.height});
    item->setEnabled(isEnabled());
    item->setRowEnabled(rowEnabled);
    item->paint(renderer, true, {0, 0}, renderer.getAlpha());
    // Restored so that the column's shift doesn't add up from row to row.
    renderer.setTranslation(saved);
}

// The location must lie over a row, which the callers check. With a row at (0, 60), the location
// (15, 72) becomes (15, 12).
cOverlayControl::Point cOverlayControlTablePane::relativeToRow(Point const& location) const
{
    PointF const at{static_cast<float>(location.x), static_cast<float>(location.y)};
    RectF const r = getRowRect(getRowAtPoint(at), 15, true);
    return {static_cast<int>(at.x - r.x), static_cast<int>(at.y - r.y)};
}

// Tells the previous item that the pointer has left and the new one where it is. A newly entered
// item hears of it even during a capture, whereas the regular call at the end obeys
// mayForwardToItem.
void cOverlayControlTablePane::hoverCustomItem(HitTestEventArg const& arg)
{
    PointF const at{static_cast<float>(arg.location.x), static_cast<float>(arg.location.y)};
    int64_t const row = getRowAtPoint(at);
    HitTestEventArg left(arg);
    left.location = {-1, -1};
    if (row == -1)
    {
        if (auto old = std::exchange(mHoveredItem, nullptr))
            old->hitTest(left);
        return;
    }
    ItemPtr const item = customTableItemForRow(getIndexPathForRow(row));
    HitTestEventArg relative(arg);
    relative.location = relativeToRow(arg.location);
    if (item != mHoveredItem)
    {
        // The exchange updates mHoveredItem before the old item is called, so code run by that
        // call already sees the new state.
        if (auto old = std::exchange(mHoveredItem, item))
            old->hitTest(left);
        if (!item)
            return;
        item->hitTest(relative);
    }
    if (!mayForwardToItem())
        return;
    mHoveredItem->hitTest(relative);
}

bool cOverlayControlTablePane::mayForwardToItem() const
{
    return mHoveredItem && (!mCapturedControl || mCapturedControl == mHoveredItem);
}

void cOverlayControlTablePane::forwardTouchToItem(TouchEventArg const& arg)
{
    // A touch away from every row (the row -1) has no item to go to.
    if (!mayForwardToItem() ||
        getRowAtPoint({static_cast<float>(arg.location.x), static_cast<float>(arg.location.y)}) == -1)
        return;
    TouchEventArg relative(arg);
    relative.location = relativeToRow(arg.location);
    // Kept in a local pointer because handling the touch may change mHoveredItem; the focus must
    // go to the item that got the touch.
    ItemPtr const item = mHoveredItem;
    item->touch(relative);
    setFocusedTableItem(item);
}

// Follows the same conditions as a touch but leaves the focus where it is.
void cOverlayControlTablePane::forwardManipulationToItem(ManipulationEventArg const& arg)
{
    if (!mayForwardToItem() ||
        getRowAtPoint({static_cast<float>(arg.location.x), static_cast<float>(arg.location.y)}) == -1)
        return;
    mHoveredItem->manipulation(ManipulationEventArg(arg, relativeToRow(arg.location)));
}

} // namespace zopUI
