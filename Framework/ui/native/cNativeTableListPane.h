#pragma once

#include "platform/toolkit/TableView.h"
#include "ui/cCustomTableCell.h"
#include "ui/cTablePane.h"
#include "ui/native/cGtkTablePane.h"

#include <map>
#include <memory>

namespace zopImaging
{
class cImage;
}

namespace zopUI
{

// The peer of a list pane on the desktop: a table view of the pane's list data
// source with the pane's columns. The view asks for the cells of the rows on
// screen only. The peer follows the data source's row events, copies the
// table's selection into the pane, carries toggles, edits, button clicks and
// row drops to the data source and, for a pane with custom cells, makes the
// pane's custom cell of each shown row, hands it the state of the row's object
// (where such lists keep their selection), highlights the row clicked last
// and reports the clicks the cells do not take.
class cNativeTableListPane : public cGtkTablePane, private platform::toolkit::TableSource
{
public:
    explicit cNativeTableListPane(cTableListPane& pane);
    ~cNativeTableListPane() override;

    // The table; null while the pane is not displayable.
    platform::toolkit::TableView* getTableView() const;

    void ensureVisible(IndexPath const& row, int position) override;
    void editItem(size_t row, size_t column) override;
    Bounds itemBounds(IndexPath const& row, size_t column) const override;
    Bounds rowBounds(IndexPath const& row) const override;

    void dataSourceChanged(cTableListPane::DataSourcePtr const& now,
                           cTableListPane::DataSourcePtr const& old);
    // The custom cell of a row, made (and announced) when the row has none yet;
    // null without custom cells or for a row out of range.
    std::shared_ptr<cCustomTableCell> customTableCellViewForRow(IndexPath const& row) override;

protected:
    std::unique_ptr<cNativeView> createView() override;
    bool showsRows() const override;
    void showSelection(IndexPathSet const& rows) override;
    IndexPathSet shownSelection() const override;
    void setRowSelection(platform::toolkit::RowSelection kind) override;

private:
    // A custom cell with the picture last converted for it.
    struct sShownCell
    {
        std::shared_ptr<cCustomTableCell> mCell;
        std::shared_ptr<zopImaging::cImage> mImage;
        std::shared_ptr<platform::toolkit::sPixels const> mPixels;
    };

    // TableSource
    std::string text(size_t row, size_t column) override;
    int checkValue(size_t row, size_t column) override;
    platform::toolkit::sCellLook look(size_t row, size_t column) override;
    platform::toolkit::sCustomCell customCell(size_t row) override;
    std::optional<double> progress(size_t row, size_t column) override;
    bool rowSelectable(size_t row, long clickedColumn) override;
    void checkChanged(size_t row, size_t column, int value) override;
    void textEdited(size_t row, size_t column, std::string const& text) override;
    void buttonClicked(size_t row, size_t column, unsigned modifiers, GtkWidget* anchor) override;
    void customCellClicked(size_t row) override;
    void selectAllCustomRows() override;
    void customFieldTyped(size_t row, platform::toolkit::CustomCellField field,
                          std::string const& text) override;
    void customEditEnded(size_t row, bool accepted) override;
    void customReplaceClicked(size_t row) override;
    void customMoreClicked(size_t row, GtkWidget* anchor) override;
    void customContextClicked(size_t row, GtkWidget* rowWidget, double x, double y) override;
    void selectionChanged() override { updateSelection(); }
    bool dropAbove(std::vector<size_t> const& dragged, size_t target) override;

    // A cell took or gave up the focus: the other cells and the scrolling
    // follow.
    void cellFocused(cCustomTableCell& focused, bool on);
    // Every shown cell but the one given (none: all) and the scrolling.
    void setCellsEnabled(bool enabled, cCustomTableCell const* except);
    void setEnabled(bool enabled) override;

    void listenTo(cTableListDataSource& source);
    void stopListening(cTableListDataSource& source);
    void reload();
    void rowsShifted();
    std::shared_ptr<cTableListPane> pane() const { return mPane.lock(); }
    std::shared_ptr<cTableListDataSource> source() const { return mSource.lock(); }
    TableColumnType columnType(size_t column) const;
    sShownCell* shownCell(size_t row);
    bool usesCustomCells() const;
    // The state of a row's object; made when asked to and absent.
    cCustomTableCell::StatePtr stateOfRow(size_t row, bool make);

    std::weak_ptr<cTableListPane> mPane;
    std::weak_ptr<cTableListDataSource> mSource;
    // By row; forgotten when rows come, go or move.
    std::map<size_t, sShownCell> mCells;
    // The state of each row object, by its key; shared with the cells showing
    // it, so a cell never holds a state that is gone.
    std::map<uint64_t, cCustomTableCell::StatePtr> mStates;
    std::weak_ptr<cCustomTableCell> mHighlighted;
    // The cell that holds the focus; cells made meanwhile start disabled.
    std::weak_ptr<cCustomTableCell> mFocused;
};

} // namespace zopUI
