#include "ui/native/cGtkTablePane.h"

#include "ui/cNativeView.h"
#include "ui/cTablePane.h"

namespace zopUI
{

cGtkTablePane::cGtkTablePane(cTablePane& pane) : cNativeTablePane(pane)
{
    pane.selectionTypeChanged.connect(this,
                                      [this](SelectionType type)
                                      {
                                          if (!showsRows())
                                              return;
                                          setRowSelection(rowSelectionOf(type));
                                          updateSelection();
                                      });
}

cGtkTablePane::~cGtkTablePane()
{
    if (auto pane = getPane())
        pane->selectionTypeChanged.disconnect(this);
}

platform::toolkit::RowSelection cGtkTablePane::rowSelectionOf(SelectionType type)
{
    switch (type)
    {
    case SelectionType::Single:
        return platform::toolkit::RowSelection::kSingle;
    case SelectionType::Multiple:
        return platform::toolkit::RowSelection::kMultiple;
    default:
        return platform::toolkit::RowSelection::kNone;
    }
}

void cGtkTablePane::stopListeningTo(cTableDataSource& source)
{
    for (auto* event :
         {&source.dataReplaced, &source.dataChanged, &source.displayChanged, &source.selectableChanged})
        event->disconnect(this);
    for (auto* event :
         {&source.rowsInserting, &source.rowsInserted, &source.rowsRemoving, &source.rowsRemoved})
        event->disconnect(this);
    source.rowShifting.disconnect(this);
    source.rowShifted.disconnect(this);
    source.rowChanged.disconnect(this);
}

void cGtkTablePane::dropView()
{
    if (!getView())
        return;
    getView()->removeFromSuperview();
    destroyView();
}

void cGtkTablePane::setSelectedIndices(IndexPathSet const& rows)
{
    if (&rows != &selectedIndices())
        storeSelection(rows);
    if (!showsRows())
        return;
    withoutReadingBack([this] { showSelection(selectedIndices()); });
    updateSelection();
}

void cGtkTablePane::clearSelection()
{
    if (showsRows())
        withoutReadingBack([this] { showSelection({}); });
    updateSelection();
}

void cGtkTablePane::updateSelection()
{
    if (mSelecting)
        return;
    storeSelection(showsRows() ? shownSelection() : IndexPathSet());
    announceSelection();
}

std::optional<double> cGtkTablePane::progressOf(cTableDataSource* source, IndexPath const& row, size_t column)
{
    auto const fraction = source ? source->getProgress(row, column) : std::nullopt;
    return fraction ? std::optional<double>(*fraction) : std::nullopt;
}

} // namespace zopUI
