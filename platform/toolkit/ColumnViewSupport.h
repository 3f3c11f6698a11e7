#pragma once

#include "platform/toolkit/ObjectRef.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkLabel GtkLabel;
typedef struct _GtkCheckButton GtkCheckButton;
typedef struct _GListModel GListModel;
typedef struct _GtkColumnView GtkColumnView;
typedef struct _GtkListItemFactory GtkListItemFactory;
typedef struct _GtkSelectionModel GtkSelectionModel;

namespace platform::toolkit
{

// The address of a row: the child position at each level, top level first.
using RowPath = std::vector<size_t>;

// The rows a drag carries between the column views of this application, as
// text: "0.2;1" for the rows (0, 2) and (1).
std::string encodeRowPaths(std::vector<RowPath> const& paths);
// The rows of such a text; none when the text is no list of rows (a drag from
// another application).
std::vector<RowPath> decodeRowPaths(std::string const& text);

enum class RowSelection
{
    kNone,
    kSingle,
    kMultiple,
};

// A selection model of the kind over the rows (a reference is added), with
// nothing selected; a single selection can be emptied and selects nothing by itself.
ObjectRef<GtkSelectionModel> newSelectionModel(GListModel* rows, RowSelection kind);
// Selects exactly the rows among the positions below count.
void selectPositions(GtkSelectionModel* selection, std::vector<size_t> const& rows, size_t count);
std::vector<size_t> selectedPositions(GtkSelectionModel* selection);
// A column width that shares the space the other columns leave.
constexpr int kColumnSharesSpace = -1;
// A column width that follows the widest cell on screen.
constexpr int kColumnFitsCells = -2;
// Appends a column of the factory's cells: its own width in points, or
// kColumnSharesSpace or kColumnFitsCells.
void appendColumn(GtkColumnView* view, std::string const& title, int width, GtkListItemFactory* factory);

// The list view inside a column view, which scrolls to rows; null before GTK made it.
GtkWidget* columnViewList(GtkWidget* columnView);
// Hides a column view's header row (its first child).
void hideColumnViewHeader(GtkWidget* columnView);
// Each title of the shown header row tells its whole text as its tooltip,
// and a column of a fixed width narrower than its title is widened to it.
void fitColumnViewTitles(GtkColumnView* view);

// Check cells' values: 1 on, 0 off, -1 mixed.
void showCheckValue(GtkCheckButton* check, int value);
// The value a check button showed before GTK flipped it ("toggled").
int checkValueBeforeToggle(GtkCheckButton* check);
// A click moves a check cell on to its next value: on goes off, mixed goes
// on, and off goes mixed where the cell allows it, else on.
int nextCheckValue(int shown, bool mixedAllowed);

// A text cell that shows a progress bar instead while its source gives it a
// fraction: the bar takes the lower two thirds of the cell and the text is
// hidden meanwhile. The bar is made the first time a fraction comes.
GtkWidget* newProgressOrTextCell();
GtkLabel* textOfProgressOrTextCell(GtkWidget* cell);
// Rows of a fixed height (points, 0 for none) leave a third of it above the bar.
void showProgressOrText(GtkWidget* cell, std::optional<double> const& fraction, std::string const& text,
                        int rowHeight);

} // namespace platform::toolkit
