/*
 * Keeps a table's columns and display settings in the pane itself and passes selection, scrolling,
 * editing and row expansion on to the native peer. Setters hand the field, the new value and its
 * event to changeProperty, while the data sources go through replaceDataSource. Peer calls fetch
 * the peer anew through tablePeer each time; without one, commands are dropped rather than
 * remembered, and queries return an empty or null result. The list and tree panes create their own
 * peers and filter edit requests by column type before the shared editItem forwards them.
 */
#include "ui/cTablePane.h"

#include "ui/SetterPatterns.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cNativeTablePane.h"

#include <utility>

namespace zopUI
{
namespace
{
// selectedIndices returns a reference, so the answer without a peer needs an object that outlives
// the call.
IndexPathSet const kNoSelection;

// Stores a new data source and announces (new, old); nothing for the same one.
template <typename Pointer>
void replaceDataSource(Pointer& field, Pointer value,
                       zopCore::EventBase<Pointer const&, Pointer const&>& changed)
{
    if (value == field)
        return;
    // The field changes before the event fires, so a listener that reads the pane's data source
    // already gets the new one. The local pointer keeps the former source alive until the
    // listeners have returned. Either argument can be null, as when the first source is set.
    Pointer old = std::exchange(field, std::move(value));
    changed.fire(field, old);
}

// Takes null, which column() returns for an index out of range, and answers false for it.
bool isTextColumn(cTableColumn const* column)
{
    return column &&
           (column->type() == TableColumnType::Text || column->type() == TableColumnType::EditableText);
}
} // namespace

void cTablePane::addColumn(ColumnPtr column)
{
    if (column)
        mColumns.push_back(std::move(column));
}

void cTablePane::addAllColumns(std::vector<ColumnPtr> const& columns)
{
    for (auto const& column : columns)
        addColumn(column);
}

cTablePane::ColumnPtr cTablePane::column(size_t index) const
{
    return index < mColumns.size() ? mColumns[index] : nullptr;
}

void cTablePane::setShowColumnHeaders(bool visible)
{
    changeProperty(mHeaderVisible, visible, headerVisibleChanged);
}

void cTablePane::setRowHeight(int height)
{
    changeProperty(mRowHeight, height, rowHeightChanged);
}

void cTablePane::setShowItemSeparators(bool alternating)
{
    changeProperty(mAlternatingRowColors, alternating, alternatingRowColorsChanged);
}

void cTablePane::setSelectionType(SelectionType type)
{
    changeProperty(mSelectionType, type, selectionTypeChanged);
}

IndexPathSet const& cTablePane::selectedIndices() const
{
    auto peer = tablePeer();
    return peer ? peer->selectedIndices() : kNoSelection;
}

void cTablePane::setSelectedIndices(IndexPathSet const& rows)
{
    if (auto peer = tablePeer())
        peer->setSelectedIndices(rows);
}

void cTablePane::clearSelection()
{
    if (auto peer = tablePeer())
        peer->clearSelection();
}

void cTablePane::selectItem(IndexPath const& row)
{
    // Goes through the virtual setter with a set of one row, so an override of setSelectedIndices
    // also governs single selections.
    setSelectedIndices(IndexPathSet{row});
}

void cTablePane::ensureVisible(IndexPath const& row, int position)
{
    if (auto peer = tablePeer())
        peer->ensureVisible(row, position);
}

void cTablePane::editItem(size_t row, size_t column)
{
    if (auto peer = tablePeer())
        peer->editItem(row, column);
}

Bounds cTablePane::itemBounds(IndexPath const& row, size_t column) const
{
    auto peer = tablePeer();
    return peer ? peer->itemBounds(row, column) : Bounds{};
}

Bounds cTablePane::rowBounds(IndexPath const& row) const
{
    auto peer = tablePeer();
    return peer ? peer->rowBounds(row) : Bounds{};
}

std::shared_ptr<cNativeTablePane> cTablePane::tablePeer() const
{
    // The cast yields null both when there is no native component and when it is not a table peer,
    // so callers need one null check for both cases.
    return std::dynamic_pointer_cast<cNativeTablePane>(getNativeComponent());
}

std::shared_ptr<cNativeComponent> cTableListPane::createNativeComponent()
{
    return cNativeComponentFactory::get().createTableListPane(*this);
}

void cTableListPane::editItem(size_t row, size_t column)
{
    // With three columns, index 3 gives a null column and the request ends here; the row is passed
    // on unchecked. The qualified call below reaches the base version, as a plain one would call
    // this override again.
    if (isTextColumn(this->column(column).get()))
        cTablePane::editItem(row, column);
}

void cTableListPane::setListDataSource(DataSourcePtr dataSource)
{
    replaceDataSource(mDataSource, std::move(dataSource), dataSourceChanged);
}

void cTableListPane::setDragDropEnabled(bool enabled)
{
    changeProperty(mRowReordering, enabled, rowReorderingChanged);
}

std::shared_ptr<cNativeComponent> cTableTreePane::createNativeComponent()
{
    return cNativeComponentFactory::get().createTableTreePane(*this);
}

void cTableTreePane::editItem(size_t row, size_t column)
{
    // The parameter hides the method of the same name, hence the explicit this. Unlike the list
    // pane, a plain Text column is refused here.
    auto const described = this->column(column);
    if (described && described->type() == TableColumnType::EditableText)
        cTablePane::editItem(row, column);
}

void cTableTreePane::setTreeDataSource(DataSourcePtr dataSource)
{
    replaceDataSource(mDataSource, std::move(dataSource), dataSourceChanged);
}

void cTableTreePane::setShowRoot(bool visible)
{
    changeProperty(mRootVisible, visible, rootVisibleChanged);
}

void cTableTreePane::expandItem(IndexPath const& row, bool withChildren)
{
    if (auto peer = tablePeer())
        peer->expandRow(row, withChildren);
}

void cTableTreePane::contractItem(IndexPath const& row, bool withChildren)
{
    if (auto peer = tablePeer())
        peer->collapseRow(row, withChildren);
}

void cTableTreePane::toggleItem(IndexPath const& row)
{
    if (auto peer = tablePeer())
        peer->toggleRow(row);
}

std::shared_ptr<cCustomTableCell> cTableListPane::customTableCellViewForRow(IndexPath const& row) const
{
    auto const peer = tablePeer();
    return peer ? peer->customTableCellViewForRow(row) : nullptr;
}

} // namespace zopUI
