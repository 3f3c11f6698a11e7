#pragma once

#include "ui/overlay/cOverlayControlTablePane.h"

#include <memory>

namespace zopUI
{

// The overlay table of a flat list: row n is the one-index path (n) of a list
// data source, whose reload, display, removal and move events it follows.
class cOverlayControlTableListPane : public cOverlayControlTablePane
{
public:
    cOverlayControlTableListPane() : cOverlayControlTableListPane(Rect{0, 0, 10, 10}) {}
    explicit cOverlayControlTableListPane(Rect const& bounds) : cOverlayControlTablePane(bounds) {}
    ~cOverlayControlTableListPane() override;

    std::shared_ptr<cTableListDataSource> const& getListDataSource() const { return mListDataSource; }
    // Replaces the rows (the same source again reconnects) and clears the
    // selection.
    void setListDataSource(std::shared_ptr<cTableListDataSource> source);

    std::shared_ptr<cTableDataSource> getDataSource() const override { return mListDataSource; }
    IndexPath getDrawIndexPath(int64_t row) const override { return IndexPath(static_cast<size_t>(row)); }
    IndexPath getIndexPathForRow(int64_t row) const override { return IndexPath(static_cast<size_t>(row)); }
    uint64_t getRowCount() const override;
    uint64_t getRowForIndexPath(IndexPath const& path) const override;
    void drawTextCell(cOverlayControlRenderer& renderer, zopCore::cString const& text, IndexPath const& path,
                      int64_t row, size_t column, RectF const& cell, bool enabled,
                      Color const& color) override;

private:
    void disconnect();

    std::shared_ptr<cTableListDataSource> mListDataSource;
};

} // namespace zopUI
