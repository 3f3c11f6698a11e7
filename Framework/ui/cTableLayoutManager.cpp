#include "ui/cTableLayoutManager.h"

#include "ui/cContainer.h"

#include <algorithm>

namespace zopUI
{

void cTableLayoutManager::addColumn(int width)
{
    if (width > 0)
        mColumns.push_back(width);
}

void cTableLayoutManager::addColumns(int count)
{
    for (int i = 0; i < count; ++i)
        mColumns.push_back(kAutomatic);
}

void cTableLayoutManager::removeAllColumns()
{
    mColumns.clear();
    clearPlacements();
    mRowsDirty = true;
}

void cTableLayoutManager::addComponent(ComponentPtr const& component, Locator const& locator, size_t index)
{
    mLocators[component] = locator;
    if (auto const container = getContainer())
        container->addComponent(component, index);
    if (!deferLayout())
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
    int const remaining = availableWidth + (1 - int(mColumns.size())) * gap - fixed;
    return remaining >= 1 && automatic >= 1 ? remaining / automatic : 0;
}

void cTableLayoutManager::setGap(int gap)
{
    if (gap == mGap)
        return;
    mGap = gap;
    gapChanged.fire(gap);
}

// A child without a row disables the layout until the rows are rebuilt again
// after the next addition or removal.
bool cTableLayoutManager::rebuildRows()
{
    if (mRowsDirty)
    {
        mRowsDirty = false;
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
            if (locator.getColumn() < 0)
                continue;
            Row& row = mRows[size_t(locator.getRow())];
            if (size_t(locator.getColumn()) < row.size())
                row.insert(row.begin() + locator.getColumn(), child);
            else
                row.push_back(child);
        }
    }
    return !mRows.empty();
}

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
    for (size_t i = 0; i < values.size(); ++i)
        total = saturatingAdd(saturatingAdd(total, i == 0 ? 0 : mGap), values[i]);
    return total;
}

std::vector<int> cTableLayoutManager::columnWidths(int contentWidth) const
{
    std::vector<int> widths;
    int fixed = 0;
    int automaticSum = 0;
    int automaticCount = 0;
    for (size_t i = 0; i < mColumns.size(); ++i)
    {
        if (mColumns[i] == kAutomatic)
        {
            widths.push_back(automaticWidth(i));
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
    int const shared = int(mRows.size()) > wanting
                           ? (area.height - sumWithGaps(preferred)) / (int(mRows.size()) - wanting)
                           : 0;
    int y = area.y;
    for (size_t r = 0; r < mRows.size(); ++r)
    {
        int const height = preferred[r] > 0 ? preferred[r] : shared;
        int x = area.x;
        size_t column = 0;
        for (auto const& component : mRows[r])
        {
            auto const found = mLocators.find(component);
            int const span = found == mLocators.end() ? 1 : found->second.getColumnSpan();
            // Columns beyond the defined ones count as width 0.
            int width = 0;
            for (int s = 0; s < span; ++s)
                if (column + size_t(s) < widths.size())
                    width += widths[column + size_t(s)];
            if (span >= 1)
                column += size_t(span);
            placeComponent(component, x, y, width, height, true);
            x += width + mGap;
        }
        y += height + mGap;
    }
}

void cTableLayoutManager::updateMaximumSize()
{
    if (!getContainer() || !rebuildRows())
        return;
    bool const automatic = std::find(mColumns.begin(), mColumns.end(), kAutomatic) != mColumns.end();
    int const width = automatic ? kNoLimit : sumWithGaps(mColumns);
    std::vector<int> heights;
    for (Row const& row : mRows)
    {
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
    mRowsDirty = true;
    cLayoutManager::componentAdded(component, index);
}

void cTableLayoutManager::componentRemoved(ComponentPtr const& component, size_t index)
{
    mRowsDirty = true;
    cLayoutManager::componentRemoved(component, index);
}

void cTableLayoutManager::componentMaximumSizeChanged(Size const& size, Size const& old)
{
    cLayoutManager::componentMaximumSizeChanged(size, old);
    layoutContainer();
}

void cTableLayoutManager::componentMinimumSizeChanged(Size const& size, Size const& old)
{
    cLayoutManager::componentMinimumSizeChanged(size, old);
    layoutContainer();
}

void cTableLayoutManager::componentPreferredSizeChanged(Size const& size, Size const& old)
{
    updateSizes(size.height <= old.height);
    cLayoutManager::componentPreferredSizeChanged(size, old);
    layoutContainer();
}

} // namespace zopUI
