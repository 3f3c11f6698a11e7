/*
 * Turns a state model into a flat list of its available structures and their wholes, and colours a
 * structure together with its parts. A dataset change arrives through the followDatasets callback,
 * which swaps the state model; the swap empties mStructures, refills it and then fires
 * mListChangedEvent. Later state changes of the model are only forwarded and do not rebuild the
 * list. Colouring looks up the current dataset afresh instead of using the stored model.
 */
#include "app/panels/cMorphidexList.h"

#include "app/panels/PanelDataset.h"
#include "morphidex/RelationshipTypes.h"
#include "morphidex/cColorTable.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cRelationshipIndex.h"
#include "morphidex/cStructure.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <algorithm>
#include <map>

namespace Quoravex
{

using namespace zopMorphidex;

cMorphidexList::cMorphidexList(bool)
{
    mDatasetConnection =
        followDatasets([this](std::shared_ptr<zopVolumeApp::cVolumeAppDataset> const& dataset)
                       { setMorphidexStateModel(dataset ? dataset->getMorphidexStateModel() : nullptr); });
}

cMorphidexList::~cMorphidexList() = default;

void cMorphidexList::setText(zopCore::cString const& text)
{
    if (text == mText)
        return;
    mText = text;
    mTextEvent.fire(mText);
}

void cMorphidexList::setMorphidexStateModel(std::shared_ptr<cMorphidexStateModel> const& model)
{
    if (model == mMorphidexStateModel)
        return;
    // Dropped before the model is replaced, so the old model can no longer forward its changes
    // through this list.
    mStateModelConnection.reset();
    mMorphidexStateModel = model;
    mStructures.clear();
    if (model)
    {
        mStateModelConnection = zopCore::cScopedConnection(model, model->mStateChangedEvent,
                                                           [this](cMorphidexStateModelEvent const& event)
                                                           { mStateChangedEvent.fire(event); });
        rebuild();
    }
    // Fired once mStructures is final, also for a null model, when listeners find an empty list.
    mListChangedEvent.fire();
}

// Needs a non-null model and an already emptied mStructures, because it only appends. Without a
// database the list stays empty.
void cMorphidexList::rebuild()
{
    auto const database = mMorphidexStateModel->getMorphidex();
    if (!database)
        return;
    auto const wholesIndex = database->getRelationshipIndex(kRelationshipPartOf, true);
    // By id; a structure already listed has had its wholes listed too, which
    // also ends cycles in the part-of lists.
    std::map<StructureId, StructurePtr> listed;
    std::vector<StructurePtr> pending;
    for (auto const& structure : database->getStructureList())
    {
        // The flag is tested on the starting structures only. If just a finger is available, and
        // it is part of a hand that is part of an arm, all three end up in the list.
        if (!mMorphidexStateModel->testFlags(structure, kStateAvailable))
            continue;
        pending.push_back(structure);
        while (!pending.empty())
        {
            StructurePtr next = pending.back();
            pending.pop_back();
            if (!listed.emplace(next->getId(), next).second)
                continue;
            for (auto const& whole : wholesIndex->getAllRelated(next))
                pending.push_back(whole);
        }
    }
    mStructures.reserve(listed.size());
    for (auto const& entry : listed)
        mStructures.push_back(entry.second);
    // The map yields ascending ids, so structures that compare equal keep their id order.
    std::stable_sort(mStructures.begin(), mStructures.end(),
                     [](StructurePtr const& a, StructurePtr const& b)
                     { return cStructure::compare(*a, *b) < 0; });
}

void cMorphidexList::applyHighlightColor(StructurePtr const& structure,
                                         zopMath::Color4<unsigned char> const& color)
{
    auto const dataset = currentDataset();
    if (!dataset || !structure)
        return;
    auto const& model = dataset->getMorphidexStateModel();
    auto const table = dataset->getColorTable();
    if (!model || !table)
        return;
    StructureList structures{structure};
    StructureList const parts = structure->getRelatedStructures({kRelationshipPartOf}, nullptr, true);
    structures.insert(structures.end(), parts.begin(), parts.end());
    for (auto const& each : structures)
    {
        // An id of 0 gives no colour table entry to change, so such a structure is passed over
        // while its parts are still coloured.
        ObjectId const objectId = model->getObjectId(*each);
        if (objectId == 0)
            continue;
        table->setStructureColor(objectId, color == zopMath::Color4<unsigned char>::kClear
                                               ? table->getColor(objectId, false)
                                               : color);
    }
}

} // namespace Quoravex
