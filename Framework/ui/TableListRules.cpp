#include "ui/TableListRules.h"

#include "imaging/cImage.h"
#include "ui/cClipboard.h"
#include "ui/cMenu.h"
#include "ui/cTablePane.h"
#include "uibase/ButtonThemeColors.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"

#include <algorithm>

namespace zopUI
{
namespace
{
// The theme ids of the generated checked and mixed toggle states.
constexpr int kThemeChecked = 31;
constexpr int kThemeMixed = 32;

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

bool tableCellsShowPictures(cTableColumn const& column)
{
    return isToggleOrButton(column.type()) && !column.imageSets().empty();
}

std::shared_ptr<zopImaging::cImage> tableCellPicture(cTablePane const& pane, cTableDataSource& source,
                                                     IndexPath const& row, size_t column, bool mouseOver,
                                                     bool pressed)
{
    auto const shown = pane.column(column);
    if (!shown || shown->imageSets().empty())
        return nullptr;
    sTableCellLook const look = tableCellLook(pane, source, row, column);
    if (look.mHidden)
        return nullptr;
    int const index = source.getImageSetIndex(row, column);
    if (index < 0)
        return nullptr;
    if (shown->type() == TableColumnType::Button)
    {
        auto const images = shown->buttonImageSet(size_t(index));
        return images ? images->buttonImage(look.mEnabled, mouseOver, pressed) : nullptr;
    }
    auto const images = shown->toggleButtonImageSet(size_t(index));
    if (!images)
        return nullptr;
    int const value = tableToggleValue(source, shown->type(), row, column);
    auto const picture = images->toggleImage(value < 0 ? 2 : value, look.mEnabled, false, pressed);
    if (!picture)
        return nullptr;
    if (!look.mEnabled)
        return tintedImage(*picture, kDisabledCellTextColor);
    // A template set has one picture for all states: an on or mixed toggle
    // shows it in the theme's checked or mixed colour.
    if (images->isTemplate() && value != 0)
        return tintedImage(*picture, buttonThemeColor(value < 0 ? kThemeMixed : kThemeChecked));
    return picture;
}

std::shared_ptr<zopImaging::cImage> tintedImage(zopImaging::cImage const& image,
                                                zopMath::Color4<float> const& colour)
{
    auto tinted =
        std::make_shared<zopImaging::cImage>(zopImaging::cImage::kTopDown, image.getSize(),
                                             zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    tinted->copyPixels(image, 255);
    auto const channel = [](float value)
    { return static_cast<unsigned char>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
    unsigned char const red = channel(colour.red), green = channel(colour.green), blue = channel(colour.blue);
    unsigned char* const data = tinted->getWritableData();
    for (unsigned y = 0; y < tinted->getHeight(); ++y)
    {
        unsigned char* pixel = data + size_t(y) * tinted->getRowBytes();
        for (unsigned x = 0; x < tinted->getWidth(); ++x, pixel += 4)
        {
            pixel[0] = red;
            pixel[1] = green;
            pixel[2] = blue;
        }
    }
    return tinted;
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

bool tableEditActionEnabled(cTablePane const& pane, EditAction action)
{
    cClipboard const* const clipboard = pane.clipboard().get();
    switch (action)
    {
    case EditAction::kCut:
        return clipboard && clipboard->cutEnabled();
    case EditAction::kCopy:
        return clipboard && clipboard->copyEnabled();
    case EditAction::kPaste:
        return clipboard && clipboard->pasteEnabled();
    case EditAction::kDelete:
        return clipboard && clipboard->deleteEnabled();
    case EditAction::kSelectAll:
        return pane.selectionType() == SelectionType::Multiple &&
               (!clipboard || clipboard->selectAllEnabled());
    case EditAction::kNone:
        break;
    }
    return true;
}

bool runTableEditAction(cTablePane const& pane, EditAction action)
{
    cClipboard* const clipboard = pane.clipboard().get();
    if (!clipboard)
        return false;
    switch (action)
    {
    case EditAction::kCut:
        clipboard->cut();
        return true;
    case EditAction::kCopy:
        clipboard->copy();
        return true;
    case EditAction::kPaste:
        clipboard->paste();
        return true;
    case EditAction::kDelete:
        clipboard->doDelete();
        return true;
    default:
        return false;
    }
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

IndexPathSet movedTableRows(size_t row, IndexPathSet const& dragged)
{
    size_t first = row;
    for (IndexPath const& path : dragged)
        if (!path.isEmpty() && path[0] < row)
            --first;
    IndexPathSet moved;
    for (size_t i = 0; i < dragged.size(); ++i)
        moved.insert(IndexPath(first + i));
    return moved;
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
    pane.setSelectedIndices(movedTableRows(row, dragged));
    return true;
}

} // namespace zopUI
