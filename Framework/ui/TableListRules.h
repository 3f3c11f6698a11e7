#pragma once

#include "math/Color4.h"
#include "ui/NativeMenuRules.h"
#include "ui/cTableColumn.h"
#include "ui/cTableDataSource.h"

#include <cstddef>
#include <memory>

namespace zopImaging
{
class cImage;
}

// The platform-independent rules by which the desktop table peers show a
// table pane's cells and carry the user's clicks, toggles and drops back to
// its data source.
namespace zopUI
{

class cMenu;
class cTableListPane;
class cTablePane;

// How one cell is drawn.
struct sTableCellLook
{
    bool mEnabled = true;
    // A disabled button or toggle cell of a column that hides them.
    bool mHidden = false;
    // kClear: the table's own text colour.
    zopMath::Color4<float> mTextColor = zopMath::Color4<float>::kClear;
};

// The colour of disabled cells' text.
inline constexpr zopMath::Color4<float> kDisabledCellTextColor{1.0f / 3, 1.0f / 3, 1.0f / 3, 1.0f};

// A cell is enabled when its row and the cell are; the row is asked first. A
// disabled cell's text is dark grey.
sTableCellLook tableCellLook(cTablePane const& pane, cTableDataSource& source, IndexPath const& row,
                             size_t column);

// Whether the column's button or toggle cells show pictures instead of the
// desktop's buttons and check boxes: it has image sets.
bool tableCellsShowPictures(cTableColumn const& column);
// The picture a button or toggle cell shows instead of the desktop's button
// when its column has image sets: the set the data source's image-set index
// names, in the state of the cell (toggle cells have no mouse-over pictures).
// A disabled toggle cell that is drawn shows its picture with every opaque
// pixel in the disabled colour; a template set's one picture shows an on or
// mixed toggle in the theme's checked or mixed colour. Null for other cells
// and without a set.
std::shared_ptr<zopImaging::cImage> tableCellPicture(cTablePane const& pane, cTableDataSource& source,
                                                     IndexPath const& row, size_t column,
                                                     bool mouseOver = false, bool pressed = false);
// The image with every pixel's colour replaced by the colour, its alpha kept.
std::shared_ptr<zopImaging::cImage> tintedImage(zopImaging::cImage const& image,
                                                zopMath::Color4<float> const& colour);

// Whether a click in the column (-1: none, as for the keyboard) may select the
// row: never without selection, never by a click on a button, toggle or
// custom column, else when the row is enabled and selectable.
bool mayTableSelectRow(cTablePane const& pane, cTableDataSource& source, IndexPath const& row,
                       long clickedColumn);

// The value a toggle cell shows: 1 on, 0 off, -1 mixed (tri-state 2).
int tableToggleValue(cTableDataSource& source, TableColumnType type, IndexPath const& row, size_t column);
// Stores the value the user gave a toggle cell (-1 as tri-state 2); other
// values and column types change nothing.
void setTableToggleValue(cTableDataSource& source, TableColumnType type, int value, IndexPath const& row,
                         size_t column);

// Whether the Edit menu's action is enabled while the table has the focus:
// Cut, Copy, Paste and Delete as its clipboard says, disabled without one;
// Select All only in a multiple-selection table, then as the clipboard says,
// enabled without one.
bool tableEditActionEnabled(cTablePane const& pane, EditAction action);
// Runs Cut, Copy, Paste or Delete on the table's clipboard (nothing without
// one); answers false for Select All, which the table itself does.
bool runTableEditAction(cTablePane const& pane, EditAction action);

// A click on a button cell with the modifier bits (TableModifier): the menu
// to pop up when the data source answers 2, else null. The menu is
// initialised and displayable.
std::shared_ptr<cMenu> clickTableButton(cTableDataSource& source, IndexPath const& row, size_t column,
                                        int modifiers);

// Where list rows dropped above the row are after the move: together, in
// their order, ahead of the row they were dropped above.
IndexPathSet movedTableRows(size_t row, IndexPathSet const& dragged);
// Rows dropped above a list row. A list with custom cells first asks
// canDropAbove. A drop the data source takes selects the moved rows where they
// are now.
bool dropTableRowsAbove(cTableListPane& pane, size_t row, IndexPathSet const& dragged);

} // namespace zopUI
