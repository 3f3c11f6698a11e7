#pragma once

#include "ui/overlay/cOverlayControlTablePane.h"

#include <memory>
#include <utility>
#include <vector>

namespace zopUI
{

// The overlay table of a flat list: row n is the one-index path (n) of a list
// data source, whose reload, display, removal and move events it follows.
// With custom items the rows take their items' own heights.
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
    void setCustomItemFactory(CustomItemFactory factory) override;
    void setItemIdentifierFunction(ItemIdentifierFunction function) override;
    void reloadData() override;
    float getContentHeight(bool snap) const override;
    RectF getRowRect(int64_t row, int32_t flags, bool withPadding) const override;
    using cOverlayControlTablePane::getRowRect;
    int64_t getRowAtPoint(PointF const& point) const override;

    // Measures every row's item: (y without spacing, height) per row, until a
    // row has no item.
    void updateRowGeometry();
    std::vector<std::pair<float, float>> const& getRowGeometry() const { return mRowGeometry; }

private:
    void disconnect();
    void removeItems(IndexPath const& first, size_t count);

    std::shared_ptr<cTableListDataSource> mListDataSource;
    std::vector<std::pair<float, float>> mRowGeometry;
};

} // namespace zopUI
