/*
 * Shows the rows of a list data source, and with custom items gives each row the height its item
 * asks for. updateRowGeometry measures the items from top to bottom and stores a start and a
 * height per row; content height, row rectangles and hit testing all work from that table. Changes
 * in the source, the factory or the identifier function measure it anew, after outdated items have
 * been dropped. Without custom items the geometry comes from the base class.
 */
#include "ui/overlay/cOverlayControlTableListPane.h"

#include "ui/cTableColumn.h"
#include "ui/overlay/cOverlayControlTableItem.h"

#include <algorithm>
#include <cmath>

namespace zopUI
{

cOverlayControlTableListPane::~cOverlayControlTableListPane()
{
    // The handlers hold a bare pointer to this pane, and the shared data source may outlive it.
    disconnect();
}

void cOverlayControlTableListPane::disconnect()
{
    if (!mListDataSource)
        return;
    mListDataSource->dataReplaced.disconnect(this);
    mListDataSource->displayChanged.disconnect(this);
    mListDataSource->rowsRemoving.disconnect(this);
    mListDataSource->rowsRemoved.disconnect(this);
    mListDataSource->rowsMoving.disconnect(this);
    mListDataSource->rowsMoved.disconnect(this);
}

void cOverlayControlTableListPane::setListDataSource(std::shared_ptr<cTableListDataSource> source)
{
    // The old source must be let go before the member is replaced, as disconnect works on the
    // current one.
    disconnect();
    mListDataSource = std::move(source);
    if (mListDataSource)
    {
        auto const follow = [this]
        {
            reapplyOffsetY();
            repaint();
        };
        mListDataSource->dataReplaced.connect(this,
                                              [this, follow]
                                              {
                                                  reloadData();
                                                  follow();
                                              });
        mListDataSource->displayChanged.connect(this, follow);
        // Removing and moving come in two steps: the items are dropped under their old row
        // numbers, and the rows are measured again once the source reports the change as done.
        mListDataSource->rowsRemoving.connect(this, [this](IndexPath const& first, size_t count)
                                              { removeItems(first, count); });
        mListDataSource->rowsRemoved.connect(this,
                                             [this, follow](IndexPath const&, size_t)
                                             {
                                                 updateRowGeometry();
                                                 follow();
                                             });
        mListDataSource->rowsMoving.connect(this, [this](IndexPath const& from, IndexPath const&,
                                                         size_t count) { removeItems(from, count); });
        mListDataSource->rowsMoved.connect(this,
                                           [this, follow](IndexPath const&, IndexPath const&, size_t)
                                           {
                                               updateRowGeometry();
                                               follow();
                                           });
    }
    clearSelection();
    updateRowGeometry();
}

void cOverlayControlTableListPane::removeItems(IndexPath const& first, size_t count)
{
    // An empty path counts as row 0. First row 3 with count 2 drops the items of rows 3 and 4.
    size_t const start = first.isEmpty() ? 0 : first.getIndex(0);
    for (size_t row = start; row < start + count; ++row)
        removeCustomTableItem(IndexPath(row));
}

void cOverlayControlTableListPane::setCustomItemFactory(CustomItemFactory factory)
{
    cOverlayControlTablePane::setCustomItemFactory(std::move(factory));
    // Another factory can make items of other heights, so the rows are measured again.
    updateRowGeometry();
}

void cOverlayControlTableListPane::setItemIdentifierFunction(ItemIdentifierFunction function)
{
    cOverlayControlTablePane::setItemIdentifierFunction(std::move(function));
    updateRowGeometry();
}

// The items are forgotten first, so that the rows are measured with items of
// the rows as they are now.
void cOverlayControlTableListPane::reloadData()
{
    cOverlayControlTablePane::reloadData();
    updateRowGeometry();
}

// Stores each row's start as the sum of the heights above it, without header, spacing or padding,
// which getRowRect adds. Heights 20, 40 and 60 give starts 0, 20 and 60 and an average row height
// of 40.
void cOverlayControlTableListPane::updateRowGeometry()
{
    setItemRowHeight(0);
    mRowGeometry.clear();
    if (!hasCustomItems() || !mListDataSource)
        return;
    float y = 0;
    for (size_t row = 0; row < mListDataSource->getNumberOfRows(); ++row)
    {
        ItemPtr const item = customTableItemForRow(IndexPath(row));
        if (!item)
            return; // the rows measured so far stay; no average
        float const height = item->getItemHeight();
        mRowGeometry.emplace_back(y, height);
        y += height;
    }
    if (mRowGeometry.empty())
        setItemRowHeight(static_cast<float>(getMinimumRowHeight()));
    else
        setItemRowHeight(y / static_cast<float>(mRowGeometry.size()));
}

float cOverlayControlTableListPane::getContentHeight(bool snap) const
{
    if (!hasCustomItems() || mRowGeometry.empty())
        return cOverlayControlTablePane::getContentHeight(snap);
    auto const& [lastY, lastHeight] = mRowGeometry.back();
    // With those heights and a spacing of 4 the total is 60 + 60 + 8 = 128. The table isn't empty
    // here, so the unsigned size - 1 can't wrap around.
    float const total = lastY + lastHeight + getRowSpacing() * static_cast<float>(mRowGeometry.size() - 1);
    // A last row without height can't serve as the divisor below. With snap, a visible height of
    // 150 over a last row of 60 leaves 30, which makes 158.
    if (!snap || lastHeight <= 0)
        return total;
    float const remainder = std::fmod(getVisibleRowsHeight(), lastHeight);
    return remainder != 0 ? total + remainder : total;
}

cOverlayControlTableListPane::RectF cOverlayControlTableListPane::getRowRect(int64_t row, int32_t flags,
                                                                             bool withPadding) const
{
    if (!hasCustomItems())
        return cOverlayControlTablePane::getRowRect(row, flags, withPadding);
    // Rows can lack an entry when measuring stopped early; they get an empty rectangle.
    if (row < 0 || static_cast<size_t>(row) >= mRowGeometry.size())
        return {0, 0, 0, 0};
    RectF const c = getContentRect(flags);
    auto const& [y, height] = mRowGeometry[static_cast<size_t>(row)];
    float const padding = getRowPadding();
    // The padding lies above the row's content, and both variants end at the same bottom. For row
    // 1 of the example, with spacing and padding 4, the rectangle runs from 24 to 68 below the
    // header with padding and from 28 to 68 without.
    return {c.x,
            c.y + getOffsetY() + getHeaderHeight() + static_cast<float>(row) * getRowSpacing() + y +
                (withPadding ? 0 : padding),
            c.width, height + (withPadding ? padding : 0)};
}

int64_t cOverlayControlTableListPane::getRowAtPoint(PointF const& point) const
{
    if (!hasCustomItems())
        return cOverlayControlTablePane::getRowAtPoint(point);
    RectF const c = getContentRect(0);
    // Left and top edges belong to the content, right and bottom edges don't.
    if (point.x < c.x || point.y < c.y || point.x >= c.x + c.width || point.y >= c.y + c.height)
        return -1;
    float const d = point.y - c.y - getOffsetY();
    if (d < 0 || d >= getContentHeight(false))
        return -1;
    // Rows lie top to bottom: the last one starting at or above the point is
    // the only one that may hold it.
    float const spacing = getRowSpacing();
    float const base = c.y + getOffsetY() + getHeaderHeight();
    size_t low = 0, high = mRowGeometry.size();
    // Finds the first row that starts below the point, which needs starts that never decrease.
    // With starts 0, 24 and 68, a point 70 below base moves low to 2 and then 3, so row 2 is the
    // candidate.
    while (low < high)
    {
        size_t const middle = (low + high) / 2;
        if (base + static_cast<float>(middle) * spacing + mRowGeometry[middle].first <= point.y)
            low = middle + 1;
        else
            high = middle;
    }
    // The point lies above the first row, for example in the header.
    if (low == 0)
        return -1;
    auto const row = static_cast<int64_t>(low - 1);
    RectF const r = getRowRect(row, 0, true);
    // The candidate may end before the point: with heights 20 and 40, spacing 4 and no padding, a
    // point at 22 falls between rows 0 and 1 and gives -1.
    return point.y < r.y + r.height ? row : -1;
}

uint64_t cOverlayControlTableListPane::getRowCount() const
{
    // Counts the source's rows, which can be more than were measured.
    return mListDataSource ? mListDataSource->getNumberOfRows() : 0;
}

uint64_t cOverlayControlTableListPane::getRowForIndexPath(IndexPath const& path) const
{
    // Only the first level of the path matters in a flat list; an empty path means row 0.
    return path.isEmpty() ? 0 : path.getIndex(0);
}

void cOverlayControlTableListPane::drawTextCell(cOverlayControlRenderer& renderer,
                                                zopCore::cString const& text, IndexPath const&, int64_t,
                                                size_t column, RectF const& cell, bool enabled,
                                                Color const& color)
{
    auto const& columns = getColumns();
    // A cell beyond the defined columns is drawn left-aligned.
    int32_t const alignment =
        column < columns.size() ? columns[column]->textAlignment() : zopGraphics::kAlignLeft;
    drawTextCellDefault(renderer, text, alignment, enabled, color, cell);
}

} // namespace zopUI
