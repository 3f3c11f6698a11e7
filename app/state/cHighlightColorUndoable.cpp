#include "app/state/cHighlightColorUndoable.h"

#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cStateServices.h"
#include "core/localizationNeeded.h"

namespace Quoravex
{

namespace
{

std::shared_ptr<zopMorphidex::cColorTable> currentColorTable()
{
    auto dataset = cStateServices::get().currentDataset();
    return dataset ? dataset->getColorTable() : nullptr;
}

} // namespace

void cHighlightColorUndoableProducer::recordColorChange(
    zopMorphidex::cColorTable::ObjectColorMap const& previous)
{
    addUndoable(std::make_shared<cHighlightColorUndoable>(shared_from_this(), previous));
}

cHighlightColorUndoable::cHighlightColorUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                                                 zopMorphidex::cColorTable::ObjectColorMap previous)
    : cStateUndoable(std::move(producer)), mBefore(std::move(previous))
{
    auto table = currentColorTable();
    for (auto const& [id, color] : mBefore)
        mAfter[id] = table ? table->getStructureColor(id) : zopMath::Color4<unsigned char>::kClear;
}

zopCore::cString cHighlightColorUndoable::getUndoTitle() const
{
    return zopCore::localizationNeeded("Undo Highlight Color Changed");
}

zopCore::cString cHighlightColorUndoable::getRedoTitle() const
{
    return zopCore::localizationNeeded("Redo Highlight Color Changed");
}

void cHighlightColorUndoable::apply(bool after)
{
    auto table = currentColorTable();
    if (!table)
        return;
    for (auto const& [id, color] : after ? mAfter : mBefore)
        table->setStructureColor(id, color);
}

} // namespace Quoravex
