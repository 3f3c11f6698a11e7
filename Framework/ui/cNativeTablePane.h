#pragma once

#include "ui/cCustomTableCell.h"
#include "ui/cNativeComponent.h"
#include "ui/cTableDataSource.h"

namespace zopUI
{

class cTablePane;

// The peer side of a table pane: it keeps the selection and carries out the
// pane's row operations. This base is also the headless peer: it keeps the
// selection as it is set and reports every change with SelectionSource 2, and
// its row operations do nothing.
class cNativeTablePane : public cNativeComponent
{
public:
    using cNativeComponent::cNativeComponent;

    IndexPathSet const& selectedIndices() const { return mSelection; }
    virtual void setSelectedIndices(IndexPathSet const& rows);
    virtual void clearSelection();
    virtual void ensureVisible(IndexPath const& row, int position) {}
    virtual void editItem(size_t row, size_t column) {}
    virtual Bounds itemBounds(IndexPath const& row, size_t column) const { return {}; }
    virtual Bounds rowBounds(IndexPath const& row) const { return {}; }
    // Outlines only.
    virtual void expandRow(IndexPath const& row, bool withChildren) {}
    virtual void collapseRow(IndexPath const& row, bool withChildren) {}
    virtual void toggleRow(IndexPath const& row) {}
    // The custom cell of a row, made when the row has none yet; none for
    // tables without custom cells.
    virtual std::shared_ptr<cCustomTableCell> customTableCellViewForRow(IndexPath const& row)
    {
        return nullptr;
    }

protected:
    // Replaces the kept selection without telling anyone.
    void storeSelection(IndexPathSet rows) { mSelection = std::move(rows); }
    // Fires the pane's selectionChanged with SelectionSource 2.
    void announceSelection() const;
    std::shared_ptr<cTablePane> getPane() const;

private:
    IndexPathSet mSelection;
};

} // namespace zopUI
