#pragma once

#include "platform/toolkit/ColumnViewSupport.h"
#include "platform/toolkit/DisableableScrollView.h"
#include "platform/toolkit/ObjectRef.h"
#include "platform/toolkit/PictureCells.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _GtkColumnView GtkColumnView;
typedef struct _GtkListItem GtkListItem;
typedef struct _GtkSelectionModel GtkSelectionModel;
typedef struct _GtkStringList GtkStringList;

namespace platform::toolkit
{

struct sTableColumn
{
    enum class Kind
    {
        kText,
        kEditableText,
        kCheck,
        kTriState,
        kButton,
        // A picture beside a title and a description, from the source's customCell.
        kCustom,
    };
    Kind mKind = Kind::kText;
    std::string mTitle;
    // Points; negative leaves the column free to take the space left over.
    int mWidth = -1;
    // Button and check cells show the pictures of their looks, centred at their
    // own size, instead of the desktop's button and check box.
    bool mPictures = false;
};

// How one cell is drawn.
struct sCellLook
{
    bool mEnabled = true;
    // The cell is not drawn at all.
    bool mHidden = false;
    // The text colour; without one the theme's colour is used.
    bool mHasColor = false;
    float mRed = 0, mGreen = 0, mBlue = 0, mAlpha = 1;
    // The picture of a button or check cell in a column of pictures, and the
    // ones it shows while pressed and while the pointer is over it (none
    // keeps the picture).
    std::shared_ptr<sPixels const> mPicture;
    std::shared_ptr<sPixels const> mPressedPicture;
    std::shared_ptr<sPixels const> mHoverPicture;
};

// What a custom cell shows.
struct sCustomCell
{
    std::string mTitle;
    std::string mDescription;
    std::shared_ptr<sPixels const> mPicture;
    // The colour (red, green, blue, 0 to 1) behind the picture, where it is
    // see-through and beside it; none: the row's own.
    std::optional<std::array<float, 3>> mPictureBackground;
    bool mEnabled = true;
    // Points; 0 leaves the row its natural height.
    int mHeight = 0;
    // While the row is edited in place: entries for the name and the
    // description (none hides an entry), accept and cancel buttons, and
    // whether the name entry takes the keyboard focus when it appears.
    std::optional<std::string> mNameField;
    std::optional<std::string> mDescriptionField;
    bool mEditControls = false;
    bool mFocusNameField = false;
    // A veil over the picture with a button that updates the item from the
    // current view.
    bool mReplaceVeil = false;
    // A notice below the texts (empty: none), and its tooltip (empty: none).
    std::string mAlert;
    std::string mAlertTooltip;
    // While the table selects rows: a check box that shows whether the row
    // is selected (a click or Space on the row toggles it).
    bool mSelectable = false;
    bool mSelected = false;
    // A button at the row's end that opens the row's menu.
    bool mMoreButton = false;
};

// The entries of a custom cell.
enum class CustomCellField
{
    kName,
    kDescription,
};

// What the table asks of its owner, and the user's actions it reports. Rows
// are row numbers; a column number of -1 means no column (keyboard selection).
class TableSource
{
public:
    virtual ~TableSource() = default;
    virtual std::string text(size_t row, size_t column) = 0;
    // -1 mixed, 0 off, 1 on.
    virtual int checkValue(size_t row, size_t column) = 0;
    virtual sCellLook look(size_t row, size_t column) = 0;
    virtual sCustomCell customCell(size_t row) = 0;
    // A text cell given a fraction (0..1) shows a progress bar in place of
    // its text; none shows the text.
    virtual std::optional<double> progress(size_t row, size_t column) { return std::nullopt; }
    // Whether the row may become selected by a click in the column.
    virtual bool rowSelectable(size_t row, long clickedColumn) = 0;
    // The user's toggle of a check cell, as the value it shows now.
    virtual void checkChanged(size_t row, size_t column, int value) = 0;
    virtual void textEdited(size_t row, size_t column, std::string const& text) = 0;
    // A click on a button cell; the anchor is the button, for a menu it pops up.
    virtual void buttonClicked(size_t row, size_t column, unsigned modifiers, GtkWidget* anchor) = 0;
    virtual void customCellClicked(size_t row) = 0;
    // Control+A in a table of custom cells: every row that may be selected
    // becomes selected.
    virtual void selectAllCustomRows() {}
    // Typing in an entry of a custom cell, as the entry's whole text.
    virtual void customFieldTyped(size_t row, CustomCellField field, std::string const& text) {}
    // Return in an entry or the accept button (accepted), Escape or the
    // cancel button (not accepted).
    virtual void customEditEnded(size_t row, bool accepted) {}
    // The button on the picture's veil.
    virtual void customReplaceClicked(size_t row) {}
    // A click on a custom row's more button; the anchor is the button, for
    // the menu it pops up.
    virtual void customMoreClicked(size_t row, GtkWidget* anchor) {}
    // A secondary click on a custom row, at the point of the row's widget.
    virtual void customContextClicked(size_t row, GtkWidget* rowWidget, double x, double y) {}
    virtual void selectionChanged() = 0;
    // Rows dropped above the target row; answers whether the drop was taken.
    virtual bool dropAbove(std::vector<size_t> const& dragged, size_t target) = 0;
};

// A scrolled table over a GtkColumnView whose model only counts rows: every
// cell asks the source when it is bound, so only the rows on screen are read.
// Its scrolling can be switched off (while a row holds the focus).
class TableView : public DisableableScrollView
{
public:
    using SelectionMode = RowSelection;

    explicit TableView(TableSource& source);
    ~TableView() override;

    GtkColumnView* columnView() const { return mColumnView; }

    // Columns are set once, before the first rows.
    void setColumns(std::vector<sTableColumn> const& columns, bool headerVisible);
    void setSelectionMode(SelectionMode mode);
    void setAlternatingRows(bool alternating);
    // Points; 0 leaves the rows their natural height.
    void setRowHeight(int height) { mRowHeight = height; }
    void setRowsDraggable(bool draggable) { mDraggable = draggable; }
    bool rowsDraggable() const { return mDraggable; }

    // Replaces every row: nothing stays selected.
    void reload(size_t rows);
    void insertRows(size_t first, size_t count);
    void removeRows(size_t first, size_t count);
    void moveRow(size_t from, size_t to);
    // Binds the rows on screen again, keeping the selection.
    void refresh();
    size_t rowCount() const;

    // Selects exactly these rows (rows out of range are left out), silently.
    void select(std::vector<size_t> const& rows);
    std::vector<size_t> selectedRows() const;
    void scrollToRow(size_t row);
    // Starts editing the row's cell when it is on screen and editable.
    void editCell(size_t row, size_t column);
    // The row's or cell's frame in the table's points (top-left origin);
    // empty when the row is not on screen.
    sRect cellFrame(size_t row, long column) const;

    // Used by the cell handlers.
    TableSource& source() const { return mSource; }
    bool isBinding() const { return mBinding; }
    void setBinding(bool binding) { mBinding = binding; }
    void bindCell(GtkListItem* item, size_t column);
    // The column of the press under way, which selection asks about.
    void noteClickedColumn(long column);
    void forgetClickedColumn();
    void reportClick(size_t row);

    struct sColumnSlot;

private:
    void installSelectionModel();
    // Control+A and Space for rows of custom cells, which keep their selection
    // themselves (the modifiers are GDK's); true when the key was taken.
    bool customRowKey(unsigned key, unsigned modifiers);
    // The row that holds the keyboard focus; none when the focus is elsewhere.
    std::optional<size_t> focusedRow() const;
    void selectionWasChanged();
    void setSelection(std::vector<size_t> const& rows);
    GtkWidget* cellAt(size_t row, size_t column) const;

    TableSource& mSource;
    GtkColumnView* mColumnView = nullptr;
    ObjectRef<GtkStringList> mRows;
    ObjectRef<GtkSelectionModel> mSelection;
    std::vector<std::unique_ptr<sColumnSlot>> mSlots;
    std::vector<size_t> mLastSelection;
    SelectionMode mMode = SelectionMode::kNone;
    int mRowHeight = 0;
    long mClickedColumn = -1;
    unsigned mClearClickSource = 0;
    unsigned mClickSource = 0;
    size_t mClickedRow = 0;
    bool mBinding = false;
    bool mDraggable = false;
    bool mFixingSelection = false;
};

} // namespace platform::toolkit
