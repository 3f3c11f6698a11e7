#include "ui/cNativeTablePane.h"

#include "ui/cTablePane.h"

namespace zopUI
{

void cNativeTablePane::setSelectedIndices(IndexPathSet const& rows)
{
    if (&rows != &mSelection)
        mSelection = rows;
    announceSelection();
}

void cNativeTablePane::clearSelection()
{
    mSelection.clear();
    announceSelection();
}

void cNativeTablePane::announceSelection() const
{
    if (auto pane = getPane())
        pane->selectionChanged.fire(SelectionSource::Native);
}

std::shared_ptr<cTablePane> cNativeTablePane::getPane() const
{
    return std::dynamic_pointer_cast<cTablePane>(getComponent());
}

} // namespace zopUI
