/*
 * Records changes of structure colours as undo steps. The colour table must already hold the new
 * colours when recordColorChange is called, because the step's constructor reads the after side
 * from it and receives only the before side. Undo and redo both end in applyValue, which writes
 * one of the two maps to the table.
 */
#include "app/state/cHighlightColorUndoable.h"

#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cStateServices.h"
#include "core/cNativeLocalization.h"

namespace Quoravex
{

namespace
{

constexpr int kUndoTitle = 1301;
constexpr int kRedoTitle = 1302;

std::shared_ptr<zopMorphidex::cColorTable> currentColorTable()
{
    auto dataset = cStateServices::get().currentDataset();
    return dataset ? dataset->getColorTable() : nullptr;
}

// The current colours of the structures whose earlier colours are given.
zopMorphidex::cColorTable::ObjectColorMap
currentColorsOf(zopMorphidex::cColorTable::ObjectColorMap const& previous)
{
    auto table = currentColorTable();
    zopMorphidex::cColorTable::ObjectColorMap colors;
    // Looks up just the ids in previous, so both maps have the same keys. Without a table each id
    // gets kClear instead of being left out.
    for (auto const& [id, color] : previous)
        colors[id] = table ? table->getStructureColor(id) : zopMath::Color4<unsigned char>::kClear;
    return colors;
}

} // namespace

void cHighlightColorUndoableProducer::recordColorChange(
    zopMorphidex::cColorTable::ObjectColorMap const& previous)
{
    addUndoable(std::make_shared<cHighlightColorUndoable>(shared_from_this(), previous));
}

// previous is not moved into the base: argument evaluation order is not fixed, and a move could
// empty the map before currentColorsOf reads it.
cHighlightColorUndoable::cHighlightColorUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                                                 zopMorphidex::cColorTable::ObjectColorMap previous)
    : cValueUndoable(std::move(producer), currentColorsOf(previous), previous)
{
}

zopCore::cString cHighlightColorUndoable::getUndoTitle() const
{
    return zopCore::cNativeLocalization::getString(kUndoTitle);
}

zopCore::cString cHighlightColorUndoable::getRedoTitle() const
{
    return zopCore::cNativeLocalization::getString(kRedoTitle);
}

void cHighlightColorUndoable::applyValue(zopMorphidex::cColorTable::ObjectColorMap const& colors, bool)
{
    auto table = currentColorTable();
    if (!table)
        return;
    // Structures that are not in the map keep the colour they have.
    for (auto const& [id, color] : colors)
        table->setStructureColor(id, color);
}

} // namespace Quoravex
