#pragma once

#include "platform/toolkit/OutlineView.h"
#include "ui/cNativeTablePane.h"
#include "ui/cOutlineExpansionState.h"
#include "ui/cTablePane.h"

#include <memory>

namespace zopUI
{

// The peer of an outline pane on the desktop: an outline view of the pane's
// tree data source with the pane's columns. It follows the data source's
// events, keeping expanded rows expanded across changes of the tree's shape,
// copies the outline's selection into the pane and carries out the pane's row
// operations. Rows are found by path through the outline's tree index.
class cNativeTableTreePane : public cNativeTablePane, private platform::toolkit::OutlineSource
{
public:
    using RowPath = platform::toolkit::RowPath;

    explicit cNativeTableTreePane(cTableTreePane& pane);
    ~cNativeTableTreePane() override;

    // Makes the outline view once (columns, header, row settings are read now).
    platform::toolkit::OutlineView& createOutlineView();
    platform::toolkit::OutlineView* getOutlineView() const { return mOutline.get(); }
    void* getNativeHandle() const override;

    void setSelectedIndices(IndexPathSet const& rows) override;
    void clearSelection() override;
    void ensureVisible(IndexPath const& row, int position) override;
    void expandRow(IndexPath const& row, bool withChildren) override;
    void collapseRow(IndexPath const& row, bool withChildren) override;
    void toggleRow(IndexPath const& row) override;

    // Reads the outline's selection back into the pane.
    void updateSelection();
    void dataSourceChanged(cTableTreePane::DataSourcePtr const& now,
                           cTableTreePane::DataSourcePtr const& old);

    // The outline's path of a data-source row, and back.
    RowPath toRowPath(IndexPath const& row) const;
    IndexPath toIndexPath(RowPath const& row) const;

private:
    // OutlineSource
    size_t childCount(RowPath const& row) override;
    std::string text(RowPath const& row, size_t column) override;
    bool checked(RowPath const& row, size_t column) override;
    bool cellEnabled(RowPath const& row, size_t column) override;
    bool rowSelectable(RowPath const& row) override;
    void checkToggled(RowPath const& row, size_t column, bool on) override;
    void buttonClicked(RowPath const& row, size_t column, unsigned modifiers) override;
    void selectionChanged() override { updateSelection(); }
    bool dropAbove(std::vector<RowPath> const& dragged, RowPath const& target) override;

    void listenTo(cTableTreeDataSource& source);
    void stopListening(cTableTreeDataSource& source);
    std::shared_ptr<cTableTreePane> pane() const;
    std::shared_ptr<cTableTreeDataSource> source() const;
    std::shared_ptr<cTableColumn> columnAt(size_t column) const;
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
    bool mSelecting = false;
};

} // namespace zopUI
