#include "ui/overlay/cOverlayControlTableListPane.h"

#include "ui/cTableColumn.h"

namespace zopUI
{

cOverlayControlTableListPane::~cOverlayControlTableListPane()
{
    disconnect();
}

void cOverlayControlTableListPane::disconnect()
{
    if (!mListDataSource)
        return;
    mListDataSource->dataReplaced.disconnect(this);
    mListDataSource->displayChanged.disconnect(this);
    mListDataSource->rowsRemoved.disconnect(this);
    mListDataSource->rowsMoved.disconnect(this);
}

void cOverlayControlTableListPane::setListDataSource(std::shared_ptr<cTableListDataSource> source)
{
    disconnect();
    mListDataSource = std::move(source);
    if (mListDataSource)
    {
        auto const follow = [this]
        {
            reapplyOffsetY();
            repaint();
        };
        mListDataSource->dataReplaced.connect(this,
                                              [this, follow]
                                              {
                                                  reloadData();
                                                  follow();
                                              });
        mListDataSource->displayChanged.connect(this, follow);
        mListDataSource->rowsRemoved.connect(this, [follow](IndexPath const&, size_t) { follow(); });
        mListDataSource->rowsMoved.connect(this, [follow](IndexPath const&, IndexPath const&, size_t)
                                           { follow(); });
    }
    clearSelection();
}

uint64_t cOverlayControlTableListPane::getRowCount() const
{
    return mListDataSource ? mListDataSource->getNumberOfRows() : 0;
}

uint64_t cOverlayControlTableListPane::getRowForIndexPath(IndexPath const& path) const
{
    return path.isEmpty() ? 0 : path.getIndex(0);
}

void cOverlayControlTableListPane::drawTextCell(cOverlayControlRenderer& renderer,
                                                zopCore::cString const& text, IndexPath const&, int64_t,
                                                size_t column, RectF const& cell, bool enabled,
                                                Color const& color)
{
    auto const& columns = getColumns();
    int32_t const alignment =
        column < columns.size() ? columns[column]->textAlignment() : zopGraphics::kAlignLeft;
    drawTextCellDefault(renderer, text, alignment, enabled, color, cell);
}

} // namespace zopUI
