#pragma once

#include "core/EventBase.h"
#include "ui/cComponent.h"
#include "ui/cCustomTableCell.h"
#include "ui/cTableColumn.h"
#include "ui/cTableDataSource.h"

#include <functional>
#include <memory>
#include <vector>

namespace zopUI
{

class cClipboard;
class cNativeTablePane;

// A component that shows rows of cells in typed columns over a shared data
// source. It owns the column descriptions and the presentation settings; the
// selection, scrolling and editing live in its peer.
class cTablePane : public cComponent
{
public:
    using ColumnPtr = std::shared_ptr<cTableColumn>;

    cTablePane() : cComponent(false) {}

    zopCore::EventBase<bool> headerVisibleChanged;
    zopCore::EventBase<int> rowHeightChanged;
    zopCore::EventBase<bool> alternatingRowColorsChanged;
    zopCore::EventBase<SelectionType> selectionTypeChanged;
    zopCore::EventBase<SelectionSource> selectionChanged;

    std::vector<ColumnPtr> const& columns() const { return mColumns; }
    // A null column is ignored.
    void addColumn(ColumnPtr column);
    void addAllColumns(std::vector<ColumnPtr> const& columns);
    // The column at index, null when out of range.
    ColumnPtr column(size_t index) const;

    bool showColumnHeaders() const { return mHeaderVisible; }
    void setShowColumnHeaders(bool visible);
    int rowHeight() const { return mRowHeight; }
    void setRowHeight(int height);
    bool showItemSeparators() const { return mAlternatingRowColors; }
    void setShowItemSeparators(bool alternating);
    SelectionType selectionType() const { return mSelectionType; }
    void setSelectionType(SelectionType type);

    virtual std::shared_ptr<cTableDataSource> dataSource() const = 0;
    // The selection the peer keeps; empty without a peer.
    virtual IndexPathSet const& selectedIndices() const;
    virtual void setSelectedIndices(IndexPathSet const& rows);
    virtual void clearSelection();
    void selectItem(IndexPath const& row);
    // Position: 0 make visible, 1 top, 2 middle, 3 bottom.
    virtual void ensureVisible(IndexPath const& row, int position);
    virtual void editItem(size_t row, size_t column);
    virtual Bounds itemBounds(IndexPath const& row, size_t column) const;
    virtual Bounds rowBounds(IndexPath const& row) const;
    // What the Edit menu's Cut, Copy, Paste, Delete and Select All do while
    // the table has the focus; none (the default) leaves all but Select All
    // disabled.
    std::shared_ptr<cClipboard> const& clipboard() const { return mClipboard; }
    void setClipboard(std::shared_ptr<cClipboard> clipboard) { mClipboard = std::move(clipboard); }

protected:
    std::shared_ptr<cNativeTablePane> tablePeer() const;

private:
    std::vector<ColumnPtr> mColumns;
    bool mHeaderVisible = false;
    bool mAlternatingRowColors = false;
    int mRowHeight = 0;
    SelectionType mSelectionType = SelectionType::None;
    std::shared_ptr<cClipboard> mClipboard;
};

// A flat list over a cTableListDataSource.
class cTableListPane : public cTablePane
{
public:
    using DataSourcePtr = std::shared_ptr<cTableListDataSource>;
    using CellViewIdentifier = std::function<zopCore::cString(IndexPath const&)>;
    using RowHeightFunction = std::function<int(IndexPath const&)>;
    // Makes the custom cell view of the given name (null for an unknown name).
    using CellFactory = std::function<std::shared_ptr<cCustomTableCell>(zopCore::cString const&)>;

    zopCore::EventBase<DataSourcePtr const&, DataSourcePtr const&> dataSourceChanged;
    zopCore::EventBase<bool> rowReorderingChanged;
    // A custom cell view made for the first time, and one whose click it
    // accepted; the argument is the cCustomTableCell.
    zopCore::EventBase<void*> customCellCreated;
    // The cell the table shows (or will show) for the row, announced
    // through customCellCreated when it is made; null without a peer.
    std::shared_ptr<cCustomTableCell> customTableCellViewForRow(IndexPath const& row) const;
    zopCore::EventBase<void*> customCellClicked;

    std::shared_ptr<cNativeComponent> createNativeComponent() override;
    std::shared_ptr<cTableDataSource> dataSource() const override { return mDataSource; }
    void editItem(size_t row, size_t column) override;

    DataSourcePtr const& listDataSource() const { return mDataSource; }
    void setListDataSource(DataSourcePtr dataSource);
    bool dragDropEnabled() const { return mRowReordering; }
    void setDragDropEnabled(bool enabled);
    // Names the custom cell view of each row; set, the table shows custom views.
    CellViewIdentifier const& customRowXibName() const { return mCellViewIdentifier; }
    void setCustomRowXibName(CellViewIdentifier identifier) { mCellViewIdentifier = std::move(identifier); }
    RowHeightFunction const& customRowHeight() const { return mRowHeightFunction; }
    void setCustomRowHeight(RowHeightFunction function) { mRowHeightFunction = std::move(function); }
    CellFactory const& customCellFactory() const { return mCellFactory; }
    void setCustomCellFactory(CellFactory factory) { mCellFactory = std::move(factory); }

private:
    DataSourcePtr mDataSource;
    bool mRowReordering = false;
    CellViewIdentifier mCellViewIdentifier;
    RowHeightFunction mRowHeightFunction;
    CellFactory mCellFactory;
};

// An outline over a cTableTreeDataSource.
class cTableTreePane : public cTablePane
{
public:
    using DataSourcePtr = std::shared_ptr<cTableTreeDataSource>;

    zopCore::EventBase<DataSourcePtr const&, DataSourcePtr const&> dataSourceChanged;
    zopCore::EventBase<bool> rootVisibleChanged;

    std::shared_ptr<cNativeComponent> createNativeComponent() override;
    std::shared_ptr<cTableDataSource> dataSource() const override { return mDataSource; }
    void editItem(size_t row, size_t column) override;

    DataSourcePtr const& treeDataSource() const { return mDataSource; }
    void setTreeDataSource(DataSourcePtr dataSource);
    bool showRoot() const { return mRootVisible; }
    void setShowRoot(bool visible);
    void expandItem(IndexPath const& row, bool withChildren);
    void contractItem(IndexPath const& row, bool withChildren);
    void toggleItem(IndexPath const& row);

private:
    DataSourcePtr mDataSource;
    bool mRootVisible = true;
};

} // namespace zopUI
