/*
 * Builds the pin editor's list of structures from the part-of relationships and from what the
 * dataset holds. It climbs from the pin's structure to the nearest present one, the anchor, and
 * collects the anchor's missing direct parts. Without an anchor it falls back to the whole
 * database. Sorting comes next and the pin's own structure is put in front last, so that the sort
 * cannot move it.
 */
#include "app/views/PinRelatedStructures.h"

#include "morphidex/Languages.h"
#include "morphidex/RelationshipTypes.h"
#include "morphidex/cIdentifiableObjectStateModel.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cRelationshipFilter.h"
#include "morphidex/cRelationshipIndex.h"
#include "morphidex/cStructure.h"

#include <algorithm>

namespace Quoravex
{
namespace
{
using zopMorphidex::StructureList;
using zopMorphidex::StructurePtr;

constexpr int kEnglish = 2;
// Bit 0 of an object's state word: the dataset holds the object.
constexpr uint8_t kObjectPresent = 1;

bool isPresent(zopMorphidex::cMorphidexStateModel const* states, StructurePtr const& structure)
{
    if (!states || !structure || !states->getIdentifiableObjectStateModel())
        return false;
    zopMorphidex::ObjectId const object = states->getObjectId(*structure);
    // Object 0 means the structure has no object in the state model, so its state is not asked
    // for.
    return object != 0 && (states->getIdentifiableObjectStateModel()->getState(object) & kObjectPresent) != 0;
}

// The structure itself when present, else its nearest present part-of parent.
StructurePtr findAnchor(zopMorphidex::cRelationshipIndex const* partOf,
                        zopMorphidex::cMorphidexStateModel const* states, StructurePtr structure)
{
    // A cycle in the part-of data must not hang the editor.
    for (size_t steps = 0; structure && steps < 65536; ++steps)
    {
        if (isPresent(states, structure))
            return structure;
        // Follows only the first parent. Without an index the climb ends after the structure
        // itself.
        structure = partOf ? partOf->getRelated(structure, 0) : nullptr;
    }
    return nullptr;
}

// The anchor's direct parts that are not present.
StructureList missingParts(std::shared_ptr<zopMorphidex::cRelationshipIndex> const& partOf,
                           zopMorphidex::cMorphidexStateModel const* states, StructurePtr const& anchor)
{
    // Narrows the filter's own verdict: a structure it has already refused stays out, whether
    // present or not.
    auto const filter = std::make_shared<zopMorphidex::cCustomRelationshipFilter>(
        partOf, anchor,
        [states](zopMorphidex::cRelationshipFilter const&, StructurePtr const& structure,
                 zopMorphidex::RelationshipType, bool accepted)
        { return accepted && !isPresent(states, structure); });
    return anchor->getRelatedStructures({zopMorphidex::kRelationshipPartOf}, filter, true);
}

void sortByEnglishName(StructureList& structures)
{
    std::sort(structures.begin(), structures.end(),
              [](StructurePtr const& left, StructurePtr const& right)
              { return left->getName(kEnglish).compare(right->getName(kEnglish)) < 0; });
}

} // namespace

StructureList findRelatedStructures(zopMorphidex::cMorphidex const& database,
                                    zopMorphidex::cMorphidexStateModel const* states, uint16_t structureId,
                                    zopVolumeApp::PinSetType type, bool& allStructures)
{
    // Stays set unless an anchor is found, which covers a null structure and a missing state model
    // too.
    allStructures = true;
    StructurePtr pinStructure;
    StructureList list;
    if (type != zopVolumeApp::kPinSetTypeUserProsection && structureId != 0)
    {
        pinStructure = database.getStructure(structureId);
        auto const partOf = database.getRelationshipIndex(zopMorphidex::kRelationshipPartOf, true);
        if (StructurePtr const anchor = findAnchor(partOf.get(), states, pinStructure))
        {
            allStructures = false;
            list = missingParts(partOf, states, anchor);
            // The pin sits on a missing part. If whole W lacks P, Q and R and the pin is on P, the
            // list becomes Q, R and W, sorted by name, with P in front.
            if (anchor != pinStructure)
            {
                // Taken out here because it is inserted at the front below and would otherwise
                // appear twice.
                std::erase(list, pinStructure);
                list.push_back(anchor);
            }
        }
    }
    if (allStructures)
        list = database.getStructureList();
    // The sort calls getName on every entry, so null entries have to go first.
    std::erase(list, nullptr);
    sortByEnglishName(list);
    if (pinStructure)
        list.insert(list.begin(), pinStructure);
    return list;
}

} // namespace Quoravex
