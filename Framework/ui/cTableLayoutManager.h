#pragma once

#include "ui/cLayoutManager.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zopUI
{

// The cell of one component in a table layout: its first column, its row and
// the number of columns it covers.
class cTableLayoutComponentLocator
{
public:
    cTableLayoutComponentLocator() = default;
    cTableLayoutComponentLocator(int column, int row, int columnSpan = 1)
        : mColumn(column), mRow(row), mColumnSpan(columnSpan)
    {
    }
    virtual ~cTableLayoutComponentLocator() = default;
    cTableLayoutComponentLocator(cTableLayoutComponentLocator const&) = default;
    cTableLayoutComponentLocator& operator=(cTableLayoutComponentLocator const&) = default;

    int getColumn() const { return mColumn; }
    int getRow() const { return mRow; }
    int getColumnSpan() const { return mColumnSpan; }
    bool isUnplaced() const { return mColumn == -1 && mRow == -1; }

private:
    int mColumn = -1;
    int mRow = -1;
    int mColumnSpan = 1;
};

// Arranges the children in a grid. Columns are fixed (a width) or automatic
// (sharing what the fixed ones leave); rows are built from the locators and
// take their components' preferred heights, rows that want no height sharing
// what is left.
//
// A child appended at the end of the last row or in a new row below, where
// every row wants a height and the columns keep their widths, is laid out in
// place: only its row is placed and the sizes are updated from the rows'
// kept heights, so that adding rows one at a time costs no more per row as
// the table grows. The result is that of a whole layout.
class cTableLayoutManager : public cLayoutManager
{
public:
    using Locator = cTableLayoutComponentLocator;

    explicit cTableLayoutManager(int gap = 0) : mGap(gap) {}

    zopCore::EventBase<int> gapChanged;

    // A fixed column; a width of 0 or less is ignored.
    void addColumn(int width);
    void addColumns(int count);
    void removeAllColumns();
    // Records the locator, adds the child to the container (an index at or past
    // the end appends) and lays out.
    void addComponent(ComponentPtr const& component, Locator const& locator,
                      size_t index = static_cast<size_t>(-1));
    // Records the locator only; it takes effect when the rows are next rebuilt.
    void setLocator(ComponentPtr const& component, Locator const& locator)
    {
        mLocators[component] = locator;
        mPlaced = false;
    }
    Locator getLocator(ComponentPtr const& component) const;
    int getAutomaticColumnWidth(int availableWidth, int gap) const;
    int getGap() const { return mGap; }
    void setGap(int gap);

    void clearPlacements() override
    {
        mLocators.clear();
        mPlaced = false;
    }
    void removePlacement(ComponentPtr const& component) override
    {
        mLocators.erase(component);
        mPlaced = false;
    }
    void layoutContainer() override;
    void updateMaximumSize() override;
    void updateMinimumSize() override;
    void updatePreferredSize() override;
    void componentAdded(ComponentPtr const& component, size_t index) override;
    void componentRemoved(ComponentPtr const& component, size_t index) override;
    void componentMaximumSizeChanged(Size const& size, Size const& old) override;
    void componentMinimumSizeChanged(Size const& size, Size const& old) override;
    void componentPreferredSizeChanged(Size const& size, Size const& old) override;

private:
    using Row = std::vector<ComponentPtr>;
    static constexpr int kAutomatic = -1;

    bool rebuildRows();
    int automaticWidth(size_t column) const;
    std::vector<int> columnWidths(int contentWidth) const;
    // The columns' widths from the automatic columns' own widths.
    std::vector<int> columnWidths(int contentWidth, std::vector<int> const& automaticWidths) const;
    // Keeps the rows' heights and the automatic columns' widths of the layout
    // just made, for the appends laid out in place.
    void keepMeasures(Bounds const& area);
    // Appends the child to its row and lays it out in place, where that gives
    // the whole layout's result; false (nothing done) elsewhere.
    bool appendInPlace(ComponentPtr const& component, size_t index);
    // The row's children from x on, in cells of the widths.
    void placeRow(size_t row, int x, int y, int height, std::vector<int> const& widths);
    int withGaps(int64_t sum) const;
    static int rowPreferredHeight(Row const& row);
    int sumWithGaps(std::vector<int> const& values) const;

    int mGap;
    std::map<ComponentPtr, Locator> mLocators;
    std::vector<int> mColumns;
    std::vector<Row> mRows;
    bool mRowsDirty = true;
    // The measures kept by the last whole layout (valid while mPlaced):
    // per row the preferred, minimum and maximum heights and their sums.
    bool mPlaced = false;
    bool mAppendedInPlace = false;
    Bounds mPlacedArea;
    std::vector<int> mRowPreferred;
    std::vector<int> mRowMinimum;
    std::vector<int> mRowMaximum;
    int64_t mPreferredSum = 0;
    int64_t mMinimumSum = 0;
    int64_t mMaximumSum = 0;
    std::vector<int> mAutomaticWidths;
};

} // namespace zopUI
