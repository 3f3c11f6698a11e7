#pragma once

#include "platform/toolkit/OutlineView.h"
#include "ui/cOutlineExpansionState.h"
#include "ui/cTablePane.h"
#include "ui/native/cGtkTablePane.h"

#include <memory>

namespace zopUI
{

// The peer of an outline pane on the desktop: an outline view of the pane's
// tree data source with the pane's columns. It follows the data source's
// events, keeping expanded rows expanded across changes of the tree's shape,
// copies the outline's selection into the pane and carries out the pane's row
// operations. Rows are found by path through the outline's tree index.
class cNativeTableTreePane : public cGtkTablePane, private platform::toolkit::OutlineSource
{
public:
    using RowPath = platform::toolkit::RowPath;

    explicit cNativeTableTreePane(cTableTreePane& pane);
    ~cNativeTableTreePane() override;

    // Makes an outline view of the peer's own once (columns, header, row
    // settings are read now), for showing the pane outside a container.
    platform::toolkit::OutlineView& createOutlineView();
    // That outline, else the outline of the peer's view; null without either.
    platform::toolkit::OutlineView* getOutlineView() const;
    void* getNativeHandle() const override;

    void ensureVisible(IndexPath const& row, int position) override;
    void expandRow(IndexPath const& row, bool withChildren) override;
    void collapseRow(IndexPath const& row, bool withChildren) override;
    void toggleRow(IndexPath const& row) override;
    // The row is the outline's row number; only editable text cells edit.
    void editItem(size_t row, size_t column) override;
    // The cell's frame and the row's, in the points of the scrolled outline;
    // empty when the row is not on screen or there is no outline.
    Bounds getCellRect(IndexPath const& row, long column) const;
    Bounds getRowRect(IndexPath const& row) const;
    Bounds itemBounds(IndexPath const& row, size_t column) const override
    {
        return getCellRect(row, static_cast<long>(column));
    }
    Bounds rowBounds(IndexPath const& row) const override { return getRowRect(row); }

    void dataSourceChanged(cTableTreePane::DataSourcePtr const& now,
                           cTableTreePane::DataSourcePtr const& old);

    // The outline's path of a data-source row, and back.
    RowPath toRowPath(IndexPath const& row) const;
    IndexPath toIndexPath(RowPath const& row) const;

protected:
    // The outline as the pane's view, made when the pane becomes displayable.
    std::unique_ptr<cNativeView> createView() override;
    bool showsRows() const override;
    void showSelection(IndexPathSet const& rows) override;
    IndexPathSet shownSelection() const override;
    void setRowSelection(platform::toolkit::RowSelection kind) override;

private:
    std::unique_ptr<platform::toolkit::OutlineView> makeOutlineView();

    // OutlineSource
    size_t childCount(RowPath const& row) override;
    std::string text(RowPath const& row, size_t column) override;
    std::optional<double> progress(RowPath const& row, size_t column) override;
    int checkValue(RowPath const& row, size_t column) override;
    platform::toolkit::sCellPictures pictures(RowPath const& row, size_t column) override;
    bool cellEnabled(RowPath const& row, size_t column) override;
    bool rowSelectable(RowPath const& row) override;
    bool checkChanged(RowPath const& row, size_t column, int value, unsigned modifiers,
                      GtkWidget* cell) override;
    void buttonClicked(RowPath const& row, size_t column, unsigned modifiers, GtkWidget* cell) override;
    void textEdited(RowPath const& row, size_t column, std::string const& text) override;
    bool textCellOptionClicked(RowPath const& row, size_t column, GtkWidget* cell) override;
    void selectionChanged() override { updateSelection(); }
    bool dropAbove(std::vector<RowPath> const& dragged, RowPath const& target) override;

    void listenTo(cTableTreeDataSource& source);
    std::shared_ptr<cTableTreePane> pane() const;
    std::shared_ptr<cTableTreeDataSource> source() const;
    std::shared_ptr<cTableColumn> columnAt(size_t column) const;
    // The cell's context menu, initialised: button cells always ask the data
    // source, toggle and read-only text cells only when their column is
    // clickable, others never.
    std::shared_ptr<cMenu> contextMenuOf(RowPath const& row, size_t column) const;
    bool showContextMenu(RowPath const& row, size_t column, GtkWidget* cell) const;
    bool showsRoot() const;

    // Expansion kept across structural changes.
    void capture();
    void reload();
    void restore();
    void keepingReload();
    static bool isAtRoot(IndexPath const& row) { return row.isEmpty() || row == kRootPath; }

    std::weak_ptr<cTableTreePane> mPane;
    std::weak_ptr<cTableTreeDataSource> mSource;
    std::unique_ptr<platform::toolkit::OutlineView> mOutline;
    cOutlineExpansionState mExpansion;
};

} // namespace zopUI
