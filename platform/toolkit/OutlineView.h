#pragma once

#include "platform/toolkit/ColumnViewSupport.h"
#include "platform/toolkit/ObjectRef.h"
#include "platform/toolkit/PictureCells.h"
#include "platform/toolkit/View.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _GListStore GListStore;
typedef struct _GtkColumnView GtkColumnView;
typedef struct _GtkTreeListModel GtkTreeListModel;
typedef struct _GtkTreeListRow GtkTreeListRow;
typedef struct _GtkSelectionModel GtkSelectionModel;
typedef struct _GtkWidget GtkWidget;

namespace platform::toolkit
{

struct sOutlineColumn
{
    enum class Kind
    {
        kText,
        // Text the user edits in place (a double click, or editCell).
        kEditableText,
        kCheck,
        kButton,
        // Shown as the fixed text the column carries as its title for cells.
        kPlaceholder,
    };
    Kind mKind = Kind::kText;
    std::string mTitle;
    // Points; negative leaves the column free to take the space left over.
    int mWidth = -1;
    // The text of every cell of a kButton or kPlaceholder column.
    std::string mCellText;
    // A kCheck column whose cells also take the mixed state: a click goes
    // from on to off, from off to mixed and from mixed to on.
    bool mMixedAllowed = false;
    // kButton and kCheck cells show the pictures the source gives them instead
    // of the desktop's button and check box; a click on a toggle's picture
    // asks for on from off or mixed, and for off from on.
    bool mPictures = false;
};

// What the outline asks of its owner, and the user's actions it reports.
class OutlineSource
{
public:
    virtual ~OutlineSource() = default;
    // The rows below a row; the empty path asks for the top level.
    virtual size_t childCount(RowPath const& row) = 0;
    virtual std::string text(RowPath const& row, size_t column) = 0;
    // A text cell given a fraction (0..1) shows a progress bar in place of
    // its text; none shows the text.
    virtual std::optional<double> progress(RowPath const& row, size_t column) { return std::nullopt; }
    // A check cell's value: 1 on, 0 off, -1 mixed (shown as neither).
    virtual int checkValue(RowPath const& row, size_t column) = 0;
    // The pictures of a cell in a column of pictures.
    virtual sCellPictures pictures(RowPath const& row, size_t column) { return {}; }
    virtual bool cellEnabled(RowPath const& row, size_t column) = 0;
    virtual bool rowSelectable(RowPath const& row) = 0;
    // The value the user gave a check cell (1 on, 0 off, -1 mixed) with the
    // modifier flags held (Input.h); false when the change was not taken (a
    // menu was shown instead): the cell shows its old value again.
    virtual bool checkChanged(RowPath const& row, size_t column, int value, unsigned modifiers,
                              GtkWidget* cell) = 0;
    virtual void buttonClicked(RowPath const& row, size_t column, unsigned modifiers, GtkWidget* cell) = 0;
    virtual void textEdited(RowPath const& row, size_t column, std::string const& text) = 0;
    // An Option-click on a text cell: true when the row's context menu was
    // shown; otherwise the outline opens or closes the row's whole subtree.
    virtual bool textCellOptionClicked(RowPath const& row, size_t column, GtkWidget* cell) = 0;
    virtual void selectionChanged() = 0;
    // Rows dropped above the target row; answers whether the drop was taken.
    virtual bool dropAbove(std::vector<RowPath> const& dragged, RowPath const& target) = 0;
};

// A scrolled outline over a GtkColumnView and a GtkTreeListModel: rows are
// made on demand from the source and found by path through the tree model's
// own index (child by child), never by walking the shown rows.
class OutlineView : public View
{
public:
    using SelectionMode = RowSelection;

    explicit OutlineView(OutlineSource& source);
    ~OutlineView() override;

    GtkColumnView* columnView() const;

    // Columns are set once, before the first reload.
    void setColumns(std::vector<sOutlineColumn> const& columns, bool headerVisible);
    void setSelectionMode(SelectionMode mode);
    void setAlternatingRows(bool alternating);
    void setRowsDraggable(bool draggable) { mDraggable = draggable; }

    // Rebuilds every row from the source: all rows collapse, nothing is selected.
    void reload();
    size_t rowCount() const;
    // The shown row number of a path; -1 when it is not shown (a collapsed parent).
    long rowOf(RowPath const& path) const;
    RowPath pathOfRow(size_t row) const;
    bool isExpanded(RowPath const& path) const;
    // Expands the row (and every row below it when asked); false when not shown.
    bool expand(RowPath const& path, bool withChildren);
    // Collapses the row (and every row below it when asked); false when not shown.
    bool collapse(RowPath const& path, bool withChildren = false);
    // The expanded rows that are shown, parents before children.
    std::vector<RowPath> expandedRows() const;

    // Selects exactly the shown rows among the paths.
    void select(std::vector<RowPath> const& paths);
    std::vector<RowPath> selectedRows() const;
    void scrollToRow(size_t row);
    // The cell's frame, and the row's across the outline, in the points of the
    // scrolled outline's visible area (top-left origin); empty when the row is
    // not on screen.
    sRect getCellRect(RowPath const& path, size_t column) const;
    sRect getRowRect(RowPath const& path) const;
    // Starts editing the cell in place when it is an editable text on screen.
    void editCell(RowPath const& path, size_t column);

    // Used by the cell handlers.
    OutlineSource& source() const { return mSource; }
    bool isBinding() const { return mBinding; }
    void setBinding(bool binding) { mBinding = binding; }
    bool rowsDraggable() const { return mDraggable; }
    bool isHeaderVisible() const { return mHeaderVisible; }
    void keepSelectionRules();

    // One column's cell factory and what its handlers need.
    struct sColumnSlot;

private:
    GtkTreeListRow* rowForPath(RowPath const& path) const;
    GtkWidget* cellAt(RowPath const& path, size_t column) const;
    // The frame of the cell's column share in the outline; none off screen.
    std::optional<sRect> cellBounds(RowPath const& path, size_t column) const;
    void installSelectionModel();

    OutlineSource& mSource;
    GtkColumnView* mColumnView = nullptr;
    ObjectRef<GtkTreeListModel> mTree;
    ObjectRef<GtkSelectionModel> mSelection;
    std::vector<std::unique_ptr<sColumnSlot>> mSlots;
    SelectionMode mMode = SelectionMode::kNone;
    bool mBinding = false;
    bool mDraggable = false;
    bool mHeaderVisible = false;
    bool mFixingSelection = false;
};

} // namespace platform::toolkit
