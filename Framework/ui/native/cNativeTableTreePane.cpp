#include "ui/native/cNativeTableTreePane.h"

#include "platform/toolkit/Input.h"
#include "ui/TableListRules.h"
#include "ui/cMenu.h"
#include "ui/native/cGtkView.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace zopUI
{
namespace
{
using platform::toolkit::OutlineView;
using platform::toolkit::sOutlineColumn;

sOutlineColumn toOutlineColumn(cTableColumn const& column)
{
    sOutlineColumn outline;
    outline.mTitle = column.headerText().toStdString();
    outline.mWidth = column.width() >= 0 ? static_cast<int>(column.width()) : -1;
    switch (column.type())
    {
    case TableColumnType::Button:
        outline.mKind = sOutlineColumn::Kind::kButton;
        outline.mCellText = "Button...";
        // 82 points, the width asked of a button column, cannot hold the
        // desktop's button with its padding: the column fits its buttons.
        outline.mWidth = platform::toolkit::kColumnFitsCells;
        break;
    case TableColumnType::CheckBox:
    case TableColumnType::TriStateCheckBox:
        outline.mKind = sOutlineColumn::Kind::kCheck;
        outline.mMixedAllowed = column.type() == TableColumnType::TriStateCheckBox;
        // The desktop's check box needs more room than 20 points with its padding.
        outline.mWidth = std::max(outline.mWidth, 32);
        break;
    case TableColumnType::Text:
        outline.mKind = sOutlineColumn::Kind::kText;
        break;
    case TableColumnType::EditableText:
        outline.mKind = sOutlineColumn::Kind::kEditableText;
        break;
    case TableColumnType::CustomView:
        outline.mKind = sOutlineColumn::Kind::kPlaceholder;
        outline.mCellText = "Custom Items Not Supported";
        break;
    }
    // Pictures take the column's own width.
    outline.mPictures = tableCellsShowPictures(column);
    if (outline.mPictures && column.width() >= 0)
        outline.mWidth = static_cast<int>(column.width());
    return outline;
}

} // namespace

cNativeTableTreePane::cNativeTableTreePane(cTableTreePane& pane)
    : cGtkTablePane(pane), mPane(std::static_pointer_cast<cTableTreePane>(pane.shared_from_this()))
{
    pane.dataSourceChanged.addConnection(this, &cNativeTableTreePane::dataSourceChanged);
    pane.rootVisibleChanged.connect(this, [this](bool) { reload(); });
    pane.alternatingRowColorsChanged.connect(this,
                                             [this](bool alternating)
                                             {
                                                 if (OutlineView* outline = getOutlineView())
                                                     outline->setAlternatingRows(alternating);
                                             });
    dataSourceChanged(pane.treeDataSource(), nullptr);
}

// The pane and the data source may outlive the peer: nothing of theirs may
// reach it afterwards.
cNativeTableTreePane::~cNativeTableTreePane()
{
    if (auto previous = mSource.lock())
        stopListeningTo(*previous);
    if (auto owner = mPane.lock())
    {
        owner->dataSourceChanged.removeConnection(this, &cNativeTableTreePane::dataSourceChanged);
        owner->rootVisibleChanged.disconnect(this);
        owner->alternatingRowColorsChanged.disconnect(this);
    }
    mOutline.reset();
    dropView();
}

platform::toolkit::OutlineView& cNativeTableTreePane::createOutlineView()
{
    if (!mOutline)
    {
        mOutline = makeOutlineView();
        setSelectedIndices(IndexPathSet(selectedIndices()));
    }
    return *mOutline;
}

std::unique_ptr<cNativeView> cNativeTableTreePane::createView()
{
    auto view = std::make_unique<cGtkView>(makeOutlineView(), cGtkView::kControl);
    std::vector<RowPath> paths;
    for (IndexPath const& row : selectedIndices())
        paths.push_back(toRowPath(row));
    withoutReadingBack([&] { view->viewAs<OutlineView>()->select(paths); });
    return view;
}

std::unique_ptr<OutlineView> cNativeTableTreePane::makeOutlineView()
{
    auto owner = pane();
    platform::toolkit::OutlineSource& rows = *this;
    auto outline = std::make_unique<OutlineView>(rows);
    std::vector<sOutlineColumn> columns;
    if (owner)
    {
        for (auto const& column : owner->columns())
            columns.push_back(toOutlineColumn(*column));
        outline->setColumns(columns, owner->showColumnHeaders());
        outline->setAlternatingRows(owner->showItemSeparators());
        outline->setSelectionMode(rowSelectionOf(owner->selectionType()));
    }
    // Rows may always be dragged; the data source decides whether a drop is taken.
    outline->setRowsDraggable(true);
    outline->reload();
    handleEditActions(outline->widget(), GTK_WIDGET(outline->columnView()));
    return outline;
}

platform::toolkit::OutlineView* cNativeTableTreePane::getOutlineView() const
{
    return mOutline ? mOutline.get() : toolkitView<OutlineView>(*this);
}

void* cNativeTableTreePane::getNativeHandle() const
{
    if (mOutline)
        return mOutline->widget();
    return cGtkTablePane::getNativeHandle();
}

cNativeTableTreePane::RowPath cNativeTableTreePane::toRowPath(IndexPath const& row) const
{
    RowPath path;
    if (showsRoot())
        path.push_back(0);
    if (!isAtRoot(row))
        path.insert(path.end(), row.begin(), row.end());
    return path;
}

IndexPath cNativeTableTreePane::toIndexPath(RowPath const& row) const
{
    size_t const skip = showsRoot() ? 1 : 0;
    if (row.size() <= skip)
        return kRootPath;
    return IndexPath(row.size() - skip, row.data() + skip);
}

bool cNativeTableTreePane::showsRows() const
{
    return getOutlineView() != nullptr;
}

void cNativeTableTreePane::showSelection(IndexPathSet const& rows)
{
    std::vector<RowPath> paths;
    for (IndexPath const& row : rows)
        paths.push_back(toRowPath(row));
    getOutlineView()->select(paths);
}

IndexPathSet cNativeTableTreePane::shownSelection() const
{
    IndexPathSet rows;
    for (RowPath const& path : getOutlineView()->selectedRows())
        rows.insert(toIndexPath(path));
    return rows;
}

void cNativeTableTreePane::setRowSelection(platform::toolkit::RowSelection kind)
{
    getOutlineView()->setSelectionMode(kind);
}

void cNativeTableTreePane::ensureVisible(IndexPath const& row, int position)
{
    OutlineView* outline = getOutlineView();
    if (!outline || row.isEmpty())
        return;
    RowPath const path = toRowPath(row);
    for (size_t depth = 1; depth < path.size(); ++depth)
        outline->expand(RowPath(path.begin(), path.begin() + depth), false);
    if (long const shown = outline->rowOf(path); shown >= 0)
        outline->scrollToRow(static_cast<size_t>(shown));
}

void cNativeTableTreePane::expandRow(IndexPath const& row, bool withChildren)
{
    if (OutlineView* outline = getOutlineView())
        outline->expand(toRowPath(row), withChildren);
}

void cNativeTableTreePane::collapseRow(IndexPath const& row, bool withChildren)
{
    if (OutlineView* outline = getOutlineView())
        outline->collapse(toRowPath(row), withChildren);
}

void cNativeTableTreePane::toggleRow(IndexPath const& row)
{
    OutlineView* outline = getOutlineView();
    if (!outline)
        return;
    RowPath const path = toRowPath(row);
    if (outline->isExpanded(path))
        outline->collapse(path);
    else
        outline->expand(path, false);
}

void cNativeTableTreePane::editItem(size_t row, size_t column)
{
    if (OutlineView* outline = getOutlineView(); outline && row < outline->rowCount())
        outline->editCell(outline->pathOfRow(row), column);
}

Bounds cNativeTableTreePane::getCellRect(IndexPath const& row, long column) const
{
    OutlineView* outline = getOutlineView();
    return outline && column >= 0
               ? toBounds(outline->getCellRect(toRowPath(row), static_cast<size_t>(column)))
               : Bounds{};
}

Bounds cNativeTableTreePane::getRowRect(IndexPath const& row) const
{
    OutlineView* outline = getOutlineView();
    return outline ? toBounds(outline->getRowRect(toRowPath(row))) : Bounds{};
}

void cNativeTableTreePane::dataSourceChanged(cTableTreePane::DataSourcePtr const& now,
                                             cTableTreePane::DataSourcePtr const& old)
{
    if (old)
        stopListeningTo(*old);
    mSource = now;
    if (now)
        listenTo(*now);
    reload();
}

void cNativeTableTreePane::listenTo(cTableTreeDataSource& source)
{
    source.dataReplaced.connect(this, [this] { reload(); });
    source.dataChanged.connect(this, [this] { keepingReload(); });
    source.rowsInserting.connect(this,
                                 [this](IndexPath const& first, size_t count)
                                 {
                                     if (isAtRoot(first))
                                         return reload();
                                     capture();
                                     mExpansion.rowsInserting(IndexPath(toRowPath(first)), count);
                                 });
    source.rowsInserted.connect(this,
                                [this](IndexPath const& first, size_t)
                                {
                                    if (isAtRoot(first))
                                        return;
                                    reload();
                                    restore();
                                    if (OutlineView* outline = getOutlineView())
                                        outline->expand(toRowPath(first.getParent()), false);
                                });
    source.rowShifting.connect(this,
                               [this](IndexPath const& row, ShiftDirection direction)
                               {
                                   if (isAtRoot(row))
                                       return reload();
                                   capture();
                                   mExpansion.rowShifting(IndexPath(toRowPath(row)), direction);
                               });
    source.rowShifted.connect(this,
                              [this](IndexPath const& row, ShiftDirection)
                              {
                                  if (!isAtRoot(row))
                                      reload(), restore();
                              });
    source.rowsRemoving.connect(this,
                                [this](IndexPath const& first, size_t count)
                                {
                                    if (isAtRoot(first))
                                        return reload();
                                    capture();
                                    mExpansion.rowsRemoving(IndexPath(toRowPath(first)), count);
                                });
    source.rowsRemoved.connect(this,
                               [this](IndexPath const& first, size_t)
                               {
                                   if (!isAtRoot(first))
                                       reload(), restore();
                               });
    source.rowChanged.connect(this,
                              [this](IndexPath const& row)
                              {
                                  if (isAtRoot(row))
                                      return reload();
                                  keepingReload();
                              });
    source.displayChanged.connect(this, [this] { keepingReload(); });
}

void cNativeTableTreePane::capture()
{
    mExpansion.clear();
    OutlineView* outline = getOutlineView();
    if (!outline)
        return;
    std::vector<IndexPath> expanded;
    for (RowPath const& path : outline->expandedRows())
        expanded.emplace_back(path);
    mExpansion.capture(expanded);
}

void cNativeTableTreePane::reload()
{
    OutlineView* outline = getOutlineView();
    if (!outline)
        return;
    withoutReadingBack([outline] { outline->reload(); });
}

// Expands the recorded rows again and selects the kept selection's rows.
void cNativeTableTreePane::restore()
{
    OutlineView* outline = getOutlineView();
    if (!outline)
        return;
    for (IndexPath const& path : mExpansion.expandedRows())
        outline->expand(RowPath(path.begin(), path.end()), false);
    mExpansion.clear();
    setSelectedIndices(IndexPathSet(selectedIndices()));
}

void cNativeTableTreePane::keepingReload()
{
    capture();
    reload();
    restore();
}

std::shared_ptr<cTableTreePane> cNativeTableTreePane::pane() const
{
    return mPane.lock();
}

std::shared_ptr<cTableTreeDataSource> cNativeTableTreePane::source() const
{
    return mSource.lock();
}

std::shared_ptr<cTableColumn> cNativeTableTreePane::columnAt(size_t column) const
{
    auto owner = pane();
    return owner ? owner->column(column) : nullptr;
}

bool cNativeTableTreePane::showsRoot() const
{
    auto owner = pane();
    return !owner || owner->showRoot();
}

size_t cNativeTableTreePane::childCount(RowPath const& row)
{
    auto data = source();
    if (!data)
        return 0;
    if (row.empty() && showsRoot())
        return data->isEmpty() ? 0 : 1;
    return data->getNumberOfChildren(row.empty() ? kRootPath : toIndexPath(row));
}

std::string cNativeTableTreePane::text(RowPath const& row, size_t column)
{
    auto data = source();
    return data ? data->getText(toIndexPath(row), column).toStdString() : std::string();
}

std::optional<double> cNativeTableTreePane::progress(RowPath const& row, size_t column)
{
    return progressOf(source().get(), toIndexPath(row), column);
}

int cNativeTableTreePane::checkValue(RowPath const& row, size_t column)
{
    auto data = source();
    auto described = columnAt(column);
    return data && described ? tableToggleValue(*data, described->type(), toIndexPath(row), column) : 0;
}

platform::toolkit::sCellPictures cNativeTableTreePane::pictures(RowPath const& row, size_t column)
{
    auto owner = pane();
    auto data = source();
    return owner && data ? cellPictures(*owner, *data, toIndexPath(row), column)
                         : platform::toolkit::sCellPictures{};
}

bool cNativeTableTreePane::cellEnabled(RowPath const& row, size_t column)
{
    auto data = source();
    IndexPath const path = toIndexPath(row);
    return data && data->isRowEnabled(path) && data->isCellEnabled(path, column);
}

// Rows can be selected when the pane allows it and the row is enabled and selectable.
bool cNativeTableTreePane::rowSelectable(RowPath const& row)
{
    auto owner = pane();
    auto data = source();
    if (!owner || !data || owner->selectionType() == SelectionType::None)
        return false;
    IndexPath const path = toIndexPath(row);
    return data->isRowEnabled(path) && data->isRowSelectable(path);
}

std::shared_ptr<cMenu> cNativeTableTreePane::contextMenuOf(RowPath const& row, size_t column) const
{
    auto data = source();
    auto described = columnAt(column);
    if (!data || !described)
        return nullptr;
    TableColumnType const type = described->type();
    bool const asks = type == TableColumnType::Button ||
                      (described->checkAlternateContextMenu() &&
                       (type == TableColumnType::CheckBox || type == TableColumnType::TriStateCheckBox ||
                        type == TableColumnType::Text));
    auto menu = asks ? data->getContextMenu(toIndexPath(row), column) : nullptr;
    if (menu && !menu->nativeMenuComponent())
    {
        menu->initialize();
        menu->setDisplayable(true);
    }
    return menu;
}

bool cNativeTableTreePane::showContextMenu(RowPath const& row, size_t column, GtkWidget* cell) const
{
    return popUpBelow(contextMenuOf(row, column).get(), cell);
}

// With Option held a toggle cell offers its context menu first; a menu shown
// leaves the value alone.
bool cNativeTableTreePane::checkChanged(RowPath const& row, size_t column, int value, unsigned modifiers,
                                        GtkWidget* cell)
{
    auto data = source();
    auto described = columnAt(column);
    if (!data || !described || !cellEnabled(row, column))
        return false;
    if ((modifiers & platform::toolkit::kOptionKey) && showContextMenu(row, column, cell))
        return false;
    setTableToggleValue(*data, described->type(), value, toIndexPath(row), column);
    return true;
}

// A data source that answers 2 to a click on a button cell wants the cell's
// context menu shown.
void cNativeTableTreePane::buttonClicked(RowPath const& row, size_t column, unsigned modifiers,
                                         GtkWidget* cell)
{
    auto data = source();
    if (!data || !cellEnabled(row, column))
        return;
    if (data->buttonClickedInTable(toIndexPath(row), column, tableModifiers(modifiers)) == 2)
        showContextMenu(row, column, cell);
}

void cNativeTableTreePane::textEdited(RowPath const& row, size_t column, std::string const& text)
{
    if (auto data = source(); data && cellEnabled(row, column))
        data->setText(zopCore::cString(text), toIndexPath(row), column);
}

bool cNativeTableTreePane::textCellOptionClicked(RowPath const& row, size_t column, GtkWidget* cell)
{
    return showContextMenu(row, column, cell);
}

// The target row goes to the data source as its row number in the outline.
bool cNativeTableTreePane::dropAbove(std::vector<RowPath> const& dragged, RowPath const& target)
{
    auto data = source();
    OutlineView* outline = getOutlineView();
    long const row = outline ? outline->rowOf(target) : -1;
    if (!data || row < 0)
        return false;
    IndexPathSet rows;
    for (RowPath const& path : dragged)
        rows.insert(toIndexPath(path));
    auto const number = static_cast<size_t>(row);
    return data->canDropAbove(number, rows) && data->dropAbove(number, rows);
}

} // namespace zopUI
