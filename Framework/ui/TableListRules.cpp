#include "ui/TableListRules.h"

#include "ui/cMenu.h"
#include "ui/cTablePane.h"

namespace zopUI
{
namespace
{
bool isToggleOrButton(TableColumnType type)
{
    return type == TableColumnType::Button || type == TableColumnType::CheckBox ||
           type == TableColumnType::TriStateCheckBox;
}
} // namespace

sTableCellLook tableCellLook(cTablePane const& pane, cTableDataSource& source, IndexPath const& row,
                             size_t column)
{
    sTableCellLook look;
    look.mEnabled = source.isRowEnabled(row) && source.isCellEnabled(row, column);
    if (look.mEnabled)
    {
        look.mTextColor = source.getTextColor(row, column);
        return look;
    }
    look.mTextColor = kDisabledCellTextColor;
    auto const described = pane.column(column);
    look.mHidden = described && isToggleOrButton(described->type()) && described->hideOnDisabled();
    return look;
}

bool mayTableSelectRow(cTablePane const& pane, cTableDataSource& source, IndexPath const& row,
                       long clickedColumn)
{
    if (pane.selectionType() == SelectionType::None)
        return false;
    if (clickedColumn >= 0)
        if (auto const described = pane.column(static_cast<size_t>(clickedColumn));
            described && described->type() != TableColumnType::Text &&
            described->type() != TableColumnType::EditableText)
            return false;
    return source.isRowEnabled(row) && source.isRowSelectable(row);
}

int tableToggleValue(cTableDataSource& source, TableColumnType type, IndexPath const& row, size_t column)
{
    if (type == TableColumnType::CheckBox)
        return source.getCheckState(row, column) ? 1 : 0;
    if (type != TableColumnType::TriStateCheckBox)
        return 0;
    switch (source.getTriState(row, column))
    {
    case kChecked:
        return 1;
    case kMixed:
        return -1;
    default:
        return 0;
    }
}

void setTableToggleValue(cTableDataSource& source, TableColumnType type, int value, IndexPath const& row,
                         size_t column)
{
    if (type == TableColumnType::CheckBox)
        source.setCheckState(value == 1, row, column);
    else if (type == TableColumnType::TriStateCheckBox && value >= -1 && value <= 1)
        source.setTriState(value == -1 ? kMixed : value, row, column);
}

std::shared_ptr<cMenu> clickTableButton(cTableDataSource& source, IndexPath const& row, size_t column,
                                        int modifiers)
{
    if (source.buttonClickedInTable(row, column, modifiers) != 2)
        return nullptr;
    auto menu = source.getContextMenu(row, column);
    if (menu && !menu->nativeMenuComponent())
    {
        menu->initialize();
        menu->setDisplayable(true);
    }
    return menu;
}

bool dropTableRowsAbove(cTableListPane& pane, size_t row, IndexPathSet const& dragged)
{
    auto const source = pane.listDataSource();
    if (!source || dragged.empty())
        return false;
    if (pane.customRowXibName() && !source->canDropAbove(row, dragged))
        return false;
    if (!source->dropAbove(row, dragged))
        return false;
    pane.setSelectedIndices(dragged);
    return true;
}

} // namespace zopUI
