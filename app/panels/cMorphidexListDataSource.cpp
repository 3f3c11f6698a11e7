/*
 * Presents the structures of a cMorphidexList as table rows, narrowed by a search text, and turns
 * toggle clicks into flag changes on the list's state model. List changes and new filter texts go
 * through rebuildRows, which refills mRows and fires dataReplaced; state changes only fire
 * displayChanged, since the choice of rows does not depend on them. Every cell query finds its
 * structure through rowStructure, so row numbers are valid only until the next rebuild.
 */
#include "app/panels/cMorphidexListDataSource.h"

#include "app/base/HighlightColor.h"
#include "app/base/QRXProperty.h"
#include "app/panels/TermColumns.h"
#include "app/panels/cMorphidexList.h"
#include "app/state/cStateServices.h"
#include "morphidex/Languages.h"
#include "morphidex/RelationshipTypes.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cStructure.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cPinManager.h"

namespace Quoravex
{

using namespace zopMorphidex;
using Properties = zopCore::cPropertyStore<QRXProperty>;

namespace
{

// Column 0 is the visible toggle, 1 the highlighted one, any other the pinned one.
uint8_t maskOfColumn(size_t column)
{
    return stateBitOfKind(column < kTermColumnPinned ? static_cast<int>(column) : kTermColumnPinned);
}

} // namespace

// The pin property is read once here, so a later change of it does not reach an existing data
// source.
cMorphidexListDataSource::cMorphidexListDataSource(bool englishOnSecondLine)
    : mPinsEnabled(Properties::getBoolProperty(QRXProperty::kPinFeatures)),
      mNameSeparator(englishOnSecondLine ? "\n" : " - ")
{
}

cMorphidexListDataSource::~cMorphidexListDataSource() = default;

void cMorphidexListDataSource::setMorphidexList(std::shared_ptr<cMorphidexList> const& list)
{
    if (list == mMorphidexList)
        return;
    // Cleared first, so that the previous list cannot trigger a rebuild any more once it has been
    // replaced.
    mListConnections.clear();
    mMorphidexList = list;
    mNames.clear();
    if (list)
    {
        mListConnections.emplace_back(list, list->mListChangedEvent,
                                      [this]
                                      {
                                          // rebuildRows compares only the lengths, so a new list
                                          // with as many structures as the old one would otherwise
                                          // be filtered by the old names.
                                          mNames.clear();
                                          rebuildRows();
                                      });
        mListConnections.emplace_back(list, list->mStateChangedEvent,
                                      [this](cMorphidexStateModelEvent const&) { displayChanged.fire(); });
    }
    rebuildRows();
}

void cMorphidexListDataSource::setFilterText(zopCore::cString const& text)
{
    if (text == mFilterText)
        return;
    mFilterText = text;
    rebuildRows();
}

void cMorphidexListDataSource::setDisplayIds(bool display)
{
    if (display == mDisplayIds)
        return;
    mDisplayIds = display;
    // The ids appear only in getText and are not part of the names searched, so the rows stay as
    // they are and need no rebuild.
    dataReplaced.fire();
}

zopCore::cString cMorphidexListDataSource::displayName(cStructure const& structure) const
{
    return getStructureDisplayName(structure, mNameSeparator, " - ");
}

void cMorphidexListDataSource::rebuildRows()
{
    mRows.clear();
    if (mMorphidexList)
    {
        auto const& structures = mMorphidexList->getStructures();
        if (mFilterText.isEmpty())
            mRows = structures;
        else
        {
            // The names are lowered once per list, not per keystroke: the search
            // ignores case as indexOfIgnoreCase does.
            if (mNames.size() != structures.size())
            {
                // Refilled in the order of structures, because the search below uses one index for
                // both vectors.
                mNames.clear();
                for (auto const& structure : structures)
                    mNames.push_back(displayName(*structure).toLowerCase());
            }
            zopCore::cString const lowered = mFilterText.toLowerCase();
            // Matches keep the order of the list. The filter "ART" is lowered to "art" and found
            // in "carotid artery" at position 8, so that row stays; a name without it gives a
            // negative index and is left out.
            for (size_t index = 0; index < structures.size(); ++index)
                if (mNames[index].indexOf(lowered) >= 0)
                    mRows.push_back(structures[index]);
        }
    }
    dataReplaced.fire();
}

// Only the first index counts, as the table is flat. An empty path or a row past the end gives
// null, which the callers must test for.
StructurePtr cMorphidexListDataSource::rowStructure(zopUI::IndexPath const& row) const
{
    if (row.isEmpty() || row[0] >= mRows.size())
        return nullptr;
    return mRows[row[0]];
}

zopCore::cString cMorphidexListDataSource::getText(zopUI::IndexPath const& row, size_t)
{
    StructurePtr structure = rowStructure(row);
    if (!structure)
        return {};
    zopCore::cString text = displayName(*structure);
    if (mDisplayIds)
    {
        // The list needs no null test here: rows exist only while a list is set, and rowStructure
        // has already found one.
        auto const& model = mMorphidexList->getMorphidexStateModel();
        int const objectId = model ? model->getObjectId(*structure) : 0;
        text += zopCore::cString(" (Structure Id: ") +
                zopCore::cString(static_cast<int>(structure->getId())) +
                ", Mask Id: " + zopCore::cString(objectId) + ")";
    }
    return text;
}

int cMorphidexListDataSource::getTriState(zopUI::IndexPath const& row, size_t column)
{
    StructurePtr structure = rowStructure(row);
    auto const model = mMorphidexList ? mMorphidexList->getMorphidexStateModel() : nullptr;
    if (!structure || !model)
        return zopUI::kUnchecked;
    uint8_t all = 0;
    uint8_t any = 0;
    // One query fills the masks for all toggles at once, over the structure and its parts; the
    // column's mask then picks the bit to show.
    model->getSubtreeStates(structure, kRelationshipPartOf, nullptr, all, any);
    return toggleStateOf(all, any, maskOfColumn(column));
}

void cMorphidexListDataSource::setTriState(int state, zopUI::IndexPath const& row, size_t column)
{
    StructurePtr structure = rowStructure(row);
    auto const model = mMorphidexList ? mMorphidexList->getMorphidexStateModel() : nullptr;
    // maskOfColumn maps every higher column to the pinned bit, so without this limit a state set
    // on a name column would change the pins.
    if (structure && model && column <= 2)
    {
        // Anything but unchecked switches on, a partly checked state included.
        bool const on = state != zopUI::kUnchecked;
        // The colour goes into the table before the flag is set, so the structures have it by the
        // time they become highlighted. Switching off leaves the colours alone.
        if (column == 1 && on)
            mMorphidexList->applyHighlightColor(structure, highlightToolColor());
        model->setFlagsRecursive(structure, maskOfColumn(column), on, kRelationshipPartOf, nullptr);
    }
    // Fired even when nothing was changed, so the cell shows the model's state again.
    displayChanged.fire();
}

bool cMorphidexListDataSource::isCellEnabled(zopUI::IndexPath const& row, size_t column)
{
    if (column != 2 || !mPinsEnabled)
        return true;
    auto const manager = cStateServices::get().mPinManager.lock();
    auto const pins = manager ? std::dynamic_pointer_cast<zopVolumeApp::cMorphidexPinSet>(
                                    manager->getPinSet(zopVolumeApp::kPinSetTypeDataset))
                              : nullptr;
    StructurePtr const structure = rowStructure(row);
    // Without a dataset pin set the cell is enabled; with a pin set but no structure for the row
    // it is disabled.
    if (!pins || !structure)
        return !pins;
    if (pins->getPinForStructure(structure->getId()))
        return true;
    // The toggle acts on the parts too, so a pin on one part is enough to enable it.
    for (auto const& part : structure->getRelatedStructures({kRelationshipPartOf}, nullptr, true))
        if (pins->getPinForStructure(part->getId()))
            return true;
    return false;
}

} // namespace Quoravex
