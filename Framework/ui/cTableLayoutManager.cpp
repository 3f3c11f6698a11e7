/*
 * Lays out a container's children as a table of fixed and automatic columns, using the row and
 * column in each child's Locator. The size updates and layoutContainer start with rebuildRows,
 * which sorts the children into mRows again when mRowsDirty is set. A full layout ends by keeping
 * its row measures, automatic widths and area; mPlaced says that they still hold. While they do,
 * appendInPlace can add a child at the end of the table without measuring the other rows again.
 */
#include "ui/cTableLayoutManager.h"

#include "ui/cContainer.h"

#include <algorithm>
#include <utility>

namespace zopUI
{

void cTableLayoutManager::addColumn(int width)
{
    // A width of zero or less adds no column.
    if (width > 0)
        mColumns.push_back(width);
    // The kept automatic widths have one entry per column, so appendInPlace must not index them
    // until a full layout has measured the new columns.
    mPlaced = false;
}

void cTableLayoutManager::addColumns(int count)
{
    for (int i = 0; i < count; ++i)
        mColumns.push_back(kAutomatic);
    mPlaced = false;
}

void cTableLayoutManager::removeAllColumns()
{
    mColumns.clear();
    clearPlacements();
    // Dirty rows also bar appendInPlace from using measures taken for the old columns.
    mRowsDirty = true;
}

void cTableLayoutManager::addComponent(ComponentPtr const& component, Locator const& locator, size_t index)
{
    // Stored before the container receives the child, because componentAdded leads to
    // appendInPlace, which looks the locator up.
    mLocators[component] = locator;
    mAppendedInPlace = false;
    if (auto const container = getContainer())
        container->addComponent(component, index);
    // componentAdded raises the flag when the child is already in place, which makes a full layout
    // here needless. Reading the flag also resets it.
    bool const laidOut = std::exchange(mAppendedInPlace, false);
    if (!deferLayout() && !laidOut)
        layoutContainer();
}

cTableLayoutManager::Locator cTableLayoutManager::getLocator(ComponentPtr const& component) const
{
    auto const found = mLocators.find(component);
    return found == mLocators.end() ? Locator() : found->second;
}

int cTableLayoutManager::getAutomaticColumnWidth(int availableWidth, int gap) const
{
    int fixed = 0;
    int automatic = 0;
    for (int width : mColumns)
    {
        if (width == kAutomatic)
            ++automatic;
        else
            fixed += width;
    }
    // One gap lies between neighbouring columns. With 300 available, a gap of 10 and columns of
    // 100, automatic and automatic, 300 - 20 - 100 leaves 180, so the result is 90. Without an
    // automatic column, or with nothing left, it is 0.
    int const remaining = availableWidth + (1 - int(mColumns.size())) * gap - fixed;
    return remaining >= 1 && automatic >= 1 ? remaining / automatic : 0;
}

void cTableLayoutManager::setGap(int gap)
{
    if (gap == mGap)
        return;
    // The kept placement was computed with the old gap. Nothing is laid out here; listeners learn
    // of the change through the event.
    mGap = gap;
    mPlaced = false;
    gapChanged.fire(gap);
}

// A child without a row disables the layout until the rows are rebuilt again
// after the next addition or removal.
bool cTableLayoutManager::rebuildRows()
{
    if (mRowsDirty)
    {
        mRowsDirty = false;
        mPlaced = false;
        mRows.clear();
        for (auto const& child : getParticipatingComponents())
        {
            Locator const locator = getLocator(child);
            if (locator.isUnplaced() || locator.getRow() < 0)
            {
                mRows.clear();
                return false;
            }
            if (size_t(locator.getRow()) >= mRows.size())
                mRows.resize(size_t(locator.getRow()) + 1);
            // A negative column still makes the row exist, but the child is left out of it and is
            // neither measured nor placed.
            if (locator.getColumn() < 0)
                continue;
            // The column is a position among the children sorted so far, not a fixed cell.
            // Children arriving with columns 0, 2 and 1 end up in the order 0, 1, 2, while a lone
            // child with column 3 stands first and takes the first column's width.
            Row& row = mRows[size_t(locator.getRow())];
            if (size_t(locator.getColumn()) < row.size())
                row.insert(row.begin() + locator.getColumn(), child);
            else
                row.push_back(child);
        }
    }
    return !mRows.empty();
}

// Goes by a child's position in its row; column spans are not considered.
int cTableLayoutManager::automaticWidth(size_t column) const
{
    int width = 0;
    for (Row const& row : mRows)
        if (column < row.size())
            width = std::max(width, row[column]->getMinimumSize().width);
    return width;
}

int cTableLayoutManager::rowPreferredHeight(Row const& row)
{
    int height = 0;
    for (auto const& component : row)
        height = std::max(height, component->getPreferredSize().height);
    return height;
}

int cTableLayoutManager::sumWithGaps(std::vector<int> const& values) const
{
    int total = 0;
    // Saturating at each step keeps rows or columns without a limit from overflowing the total.
    for (size_t i = 0; i < values.size(); ++i)
        total = saturatingAdd(saturatingAdd(total, i == 0 ? 0 : mGap), values[i]);
    return total;
}

std::vector<int> cTableLayoutManager::columnWidths(int contentWidth) const
{
    std::vector<int> automatic(mColumns.size(), 0);
    for (size_t i = 0; i < mColumns.size(); ++i)
        if (mColumns[i] == kAutomatic)
            automatic[i] = automaticWidth(i);
    return columnWidths(contentWidth, automatic);
}

// Takes the automatic columns' minimum widths from the caller, so that appendInPlace can pass the
// kept ones instead of measuring every row.
std::vector<int> cTableLayoutManager::columnWidths(int contentWidth,
                                                   std::vector<int> const& automaticWidths) const
{
    std::vector<int> widths;
    int fixed = 0;
    int automaticSum = 0;
    int automaticCount = 0;
    for (size_t i = 0; i < mColumns.size(); ++i)
    {
        if (mColumns[i] == kAutomatic)
        {
            widths.push_back(automaticWidths[i]);
            automaticSum += widths.back();
            ++automaticCount;
        }
        else
        {
            widths.push_back(mColumns[i]);
            fixed += mColumns[i];
        }
    }
    if (automaticCount >= 1)
    {
        // Automatic columns get equal shares on top of their own minimum, not equal widths. With a
        // content width of 300, a gap of 10, a fixed 100 and minimums of 40 and 60, 80 is left
        // over, so each gains 40 and they become 80 and 100. In a content area that is too narrow
        // the share is negative and shrinks them.
        int const extra =
            (contentWidth + (1 - int(mColumns.size())) * mGap - fixed - automaticSum) / automaticCount;
        for (size_t i = 0; i < mColumns.size(); ++i)
            if (mColumns[i] == kAutomatic)
                widths[i] += extra;
    }
    return widths;
}

void cTableLayoutManager::layoutContainer()
{
    auto const container = getContainer();
    if (!container || !rebuildRows())
        return;
    cLayoutPass const pass(*this);
    Bounds const area = container->getContentArea();
    std::vector<int> const widths = columnWidths(area.width);
    std::vector<int> preferred;
    int wanting = 0;
    for (Row const& row : mRows)
    {
        preferred.push_back(rowPreferredHeight(row));
        wanting += preferred.back() > 0 ? 1 : 0;
    }
    // Rows with no preferred height split what the others leave. For a height of 200, a gap of 10
    // and preferred heights of 50, 0 and 0, the sum with gaps is 70, so the two empty-handed rows
    // get 65 each. The test also avoids dividing by zero when every row has a height.
    int const shared = int(mRows.size()) > wanting
                           ? (area.height - sumWithGaps(preferred)) / (int(mRows.size()) - wanting)
                           : 0;
    int y = area.y;
    for (size_t r = 0; r < mRows.size(); ++r)
    {
        int const height = preferred[r] > 0 ? preferred[r] : shared;
        placeRow(r, area.x, y, height, widths);
        y += height + mGap;
    }
    keepMeasures(area);
}

void cTableLayoutManager::placeRow(size_t row, int x, int y, int height, std::vector<int> const& widths)
{
    // Counts table columns, which run ahead of the children once one of them spans several.
    size_t column = 0;
    for (auto const& component : mRows[row])
    {
        auto const found = mLocators.find(component);
        int const span = found == mLocators.end() ? 1 : found->second.getColumnSpan();
        // Columns beyond the defined ones count as width 0.
        int width = 0;
        for (int s = 0; s < span; ++s)
            if (column + size_t(s) < widths.size())
                width += widths[column + size_t(s)];
        // A span below 1 gives the child width 0 and leaves the column to the next child.
        if (span >= 1)
            column += size_t(span);
        placeComponent(component, x, y, width, height, true);
        x += width + mGap;
    }
}

// Records what appendInPlace needs to extend the table later; called at the end of a full layout.
void cTableLayoutManager::keepMeasures(Bounds const& area)
{
    mRowPreferred.clear();
    mRowMinimum.clear();
    mRowMaximum.clear();
    mPreferredSum = mMinimumSum = mMaximumSum = 0;
    bool keepable = mGap >= 0;
    for (Row const& row : mRows)
    {
        int preferred = 0;
        int minimum = 0;
        int maximum = kNoLimit;
        for (auto const& component : row)
        {
            preferred = std::max(preferred, component->getPreferredSize().height);
            minimum = std::max(minimum, component->getMinimumSize().height);
            maximum = std::min(maximum, component->getMaximumSize().height);
        }
        // A row without a preferred height lives on leftover space, which any added row would
        // change, so such a table cannot be extended in place. Negative values are refused because
        // withGaps matches sumWithGaps only for values of at least 0.
        keepable = keepable && preferred > 0 && minimum >= 0 && maximum >= 0;
        mRowPreferred.push_back(preferred);
        mRowMinimum.push_back(minimum);
        mRowMaximum.push_back(maximum);
        mPreferredSum += preferred;
        mMinimumSum += minimum;
        mMaximumSum += maximum;
    }
    mAutomaticWidths.assign(mColumns.size(), 0);
    for (size_t i = 0; i < mColumns.size(); ++i)
        if (mColumns[i] == kAutomatic)
            mAutomaticWidths[i] = automaticWidth(i);
    mPlacedArea = area;
    mPlaced = keepable;
}

// The sum of the rows' values with the gaps between them, as sumWithGaps adds
// them (saturated; every value is at least 0).
int cTableLayoutManager::withGaps(int64_t sum) const
{
    // Heights of 20, 30 and 40 with a gap of 5 give 90 + 2 * 5 = 100. Adding in 64 bits and
    // clamping once lets the sums be adjusted row by row, which a saturated sum would not allow.
    int64_t const total = sum + int64_t(mGap) * (int64_t(mRows.size()) - 1);
    return int(std::clamp<int64_t>(total, 0, kNoLimit));
}

// Returns false before changing anything when the child could affect more than the last row;
// componentAdded then takes the full path. The container must already hold the child as its last
// one.
bool cTableLayoutManager::appendInPlace(ComponentPtr const& component, size_t index)
{
    auto const container = getContainer();
    if (!mPlaced || mRowsDirty || isBulkAddition() || !container || mRows.empty() ||
        index + 1 != container->getComponents().size() ||
        (!getLayoutInvisibleComponents() && !component->isVisible()))
        return false;
    Locator const locator = getLocator(component);
    if (locator.isUnplaced() || locator.getRow() < 0 || locator.getColumn() < 0)
        return false;
    // The end of the last row, or a new row just below it.
    size_t const row = size_t(locator.getRow());
    bool const newRow = row == mRows.size();
    if (row + 1 < mRows.size() || row > mRows.size())
        return false;
    size_t const position = newRow ? 0 : mRows[row].size();
    // A smaller column would insert the child between others and move them to different columns.
    if (size_t(locator.getColumn()) < position)
        return false;
    Size const preferred = component->getPreferredSize();
    Size const minimum = component->getMinimumSize();
    Size const maximum = component->getMaximumSize();
    // A child wider than the kept minimum of its automatic column would change the column widths
    // in every row.
    bool const automatic = position < mColumns.size() && mColumns[position] == kAutomatic;
    if ((newRow && preferred.height <= 0) || preferred.height < 0 || minimum.height < 0 ||
        maximum.height < 0 || (automatic && minimum.width > mAutomaticWidths[position]))
        return false;

    // This path bypasses the base class's componentAdded, so the child is connected here.
    connectChild(*component);
    if (newRow)
    {
        mRows.emplace_back();
        mRowPreferred.push_back(0);
        mRowMinimum.push_back(0);
        mRowMaximum.push_back(kNoLimit);
        // The new row starts without a limit in both the list and the sum, so that the adjustment
        // below replaces that value with the child's own maximum.
        mMaximumSum += kNoLimit;
    }
    mRows[row].push_back(component);
    // Moves a row's kept value and the matching sum together. If a row's preferred height rises
    // from 20 to 30, the sum grows by 10.
    auto const raise = [](int& kept, int64_t& sum, int value, bool larger)
    {
        int const now = larger ? std::max(kept, value) : std::min(kept, value);
        sum += int64_t(now) - kept;
        kept = now;
    };
    raise(mRowPreferred[row], mPreferredSum, preferred.height, true);
    raise(mRowMinimum[row], mMinimumSum, minimum.height, true);
    raise(mRowMaximum[row], mMaximumSum, maximum.height, false);

    // The sizes as the whole passes give them, in their order.
    bool const anyAutomatic = std::find(mColumns.begin(), mColumns.end(), kAutomatic) != mColumns.end();
    setMaximumSize({anyAutomatic ? kNoLimit : sumWithGaps(mColumns), withGaps(mMaximumSum)});
    std::vector<int> minimumWidths;
    std::vector<int> fixedWidths;
    for (size_t i = 0; i < mColumns.size(); ++i)
    {
        minimumWidths.push_back(mColumns[i] == kAutomatic ? mAutomaticWidths[i] : mColumns[i]);
        fixedWidths.push_back(mColumns[i] == kAutomatic ? 0 : mColumns[i]);
    }
    setMinimumSize({sumWithGaps(minimumWidths), withGaps(mMinimumSum)});
    container->setPreferredSize({sumWithGaps(fixedWidths), withGaps(mPreferredSum)});

    // A size change that laid the table out again placed the row already; a
    // changed area needs the whole layout.
    Bounds const area = container->getContentArea();
    // The setters above may have started a layout or resized the container, so the kept state is
    // checked again before it is used.
    if (!mPlaced || !(area == mPlacedArea))
    {
        layoutContainer();
        return true;
    }
    cLayoutPass const pass(*this);
    // The row is the last one, so all other rows lie above it. With heights of 20, 30 and 40 and a
    // gap of 5, row 2 starts at 90 - 40 + 2 * 5 = 60. The whole row is placed again because the
    // new child may have made it taller.
    int64_t const above = mPreferredSum - mRowPreferred[row] + int64_t(mGap) * int64_t(row);
    placeRow(row, area.x, int(area.y + above), mRowPreferred[row],
             columnWidths(area.width, mAutomaticWidths));
    return true;
}

void cTableLayoutManager::updateMaximumSize()
{
    if (!getContainer() || !rebuildRows())
        return;
    // One automatic column is enough to lift the width limit, since it can absorb any extra space.
    bool const automatic = std::find(mColumns.begin(), mColumns.end(), kAutomatic) != mColumns.end();
    int const width = automatic ? kNoLimit : sumWithGaps(mColumns);
    std::vector<int> heights;
    for (Row const& row : mRows)
    {
        // A row can grow only as far as its most restricted child; an empty row sets no limit.
        int height = kNoLimit;
        for (auto const& component : row)
            height = std::min(height, component->getMaximumSize().height);
        heights.push_back(height);
    }
    setMaximumSize({width, sumWithGaps(heights)});
}

void cTableLayoutManager::updateMinimumSize()
{
    if (!getContainer() || !rebuildRows())
        return;
    std::vector<int> widths;
    for (size_t i = 0; i < mColumns.size(); ++i)
        widths.push_back(mColumns[i] == kAutomatic ? automaticWidth(i) : mColumns[i]);
    std::vector<int> heights;
    for (Row const& row : mRows)
    {
        // The tallest minimum in a row decides, so that no child falls below its own.
        int height = 0;
        for (auto const& component : row)
            height = std::max(height, component->getMinimumSize().height);
        heights.push_back(height);
    }
    setMinimumSize({sumWithGaps(widths), sumWithGaps(heights)});
}

void cTableLayoutManager::updatePreferredSize()
{
    auto const container = getContainer();
    if (!container || !rebuildRows())
        return;
    // Automatic columns ask for no width of their own; they live on what the container has left.
    std::vector<int> widths;
    for (int width : mColumns)
        widths.push_back(width == kAutomatic ? 0 : width);
    std::vector<int> heights;
    for (Row const& row : mRows)
        heights.push_back(rowPreferredHeight(row));
    container->setPreferredSize({sumWithGaps(widths), sumWithGaps(heights)});
}

void cTableLayoutManager::componentAdded(ComponentPtr const& component, size_t index)
{
    if (appendInPlace(component, index))
    {
        mAppendedInPlace = true;
        return;
    }
    // Set before the base class is called, so that any size update it triggers sorts the new child
    // in.
    mRowsDirty = true;
    cLayoutManager::componentAdded(component, index);
}

void cTableLayoutManager::componentRemoved(ComponentPtr const& component, size_t index)
{
    // The rows still hold the removed child until they are rebuilt, so they are marked before the
    // base class reacts.
    mRowsDirty = true;
    cLayoutManager::componentRemoved(component, index);
}

void cTableLayoutManager::componentMaximumSizeChanged(Size const& size, Size const& old)
{
    cLayoutManager::componentMaximumSizeChanged(size, old);
    // Placement itself does not read maximum sizes, but a full layout also renews the kept row
    // maximums that appendInPlace builds on.
    layoutContainer();
}

void cTableLayoutManager::componentMinimumSizeChanged(Size const& size, Size const& old)
{
    cLayoutManager::componentMinimumSizeChanged(size, old);
    // Minimum widths feed the automatic columns, so a change in one child can shift children in
    // every row.
    layoutContainer();
}

void cTableLayoutManager::componentPreferredSizeChanged(Size const& size, Size const& old)
{
    // Only the heights are compared, because this layout does not use a child's preferred width.
    updateSizes(size.height <= old.height);
    cLayoutManager::componentPreferredSizeChanged(size, old);
    layoutContainer();
}

} // namespace zopUI
