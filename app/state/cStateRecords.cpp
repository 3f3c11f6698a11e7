/*
 * Lets datasets store, capture and restore application states through their own record interface.
 * Each record wraps a shared cState, made from JSON, from the running application or by
 * createInitialState, and apply hands it to cState::applyState without a dataset switch. An
 * initial state is a copy of the dataset's default state or a newly built one, and its
 * cross-section is centred if it has no place yet.
 */
#include "app/state/cStateRecords.h"

#include "app/datasets/cQuoravexDataset.h"
#include "app/state/StateJSON.h"
#include "core/cExceptionBase.h"
#include "imaging/c3DImage.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cMorphidexStateModelState.h"

namespace Quoravex
{

void cStateRecord::apply(bool withCamera, std::function<void()> done)
{
    // With the camera the mask is ~0 and keeps every bit; without it, ~Apply3D clears that one
    // option.
    int options = ApplyAllButSwitch & ~(withCamera ? 0 : Apply3D);
    static_cast<cState const&>(*mState).applyState(
        [done](StateApplyResult)
        {
            if (done)
                done();
        },
        options, false);
}

std::shared_ptr<cDatasetStateRecord> cStateRecords::fromJSON(json11::Json const& state,
                                                             cQuoravexDataset const& dataset)
{
    try
    {
        auto record = std::make_shared<cState>(state);
        // Replaces any dataset named in the JSON, so the record belongs to the dataset it was
        // configured for.
        record->setDatasetReference(dataset.getDatasetReference());
        return std::make_shared<cStateRecord>(record);
    }
    catch (zopCore::cExceptionBase const& error)
    {
        logStateProblem(std::string("default state of the dataset left out: ") + error.what());
        return nullptr;
    }
}

std::shared_ptr<cDatasetStateRecord> cStateRecords::capture()
{
    auto state = std::make_shared<cState>();
    state->saveState();
    return std::make_shared<cStateRecord>(state);
}

std::shared_ptr<cDatasetStateRecord> cStateRecords::makeInitial(cQuoravexDataset const& dataset,
                                                                bool emptyAnatomy)
{
    return std::make_shared<cStateRecord>(createInitialState(dataset, emptyAnatomy));
}

namespace
{

// The cross-section of an initial state crosses the middle of the volume,
// unturned, unless the state names another place: "Restore Factory State"
// brings the section back from wherever it was moved.
void centreCrossSection(cState& state, cQuoravexDataset const& dataset)
{
    auto const volume = dataset.getColorVolume(0);
    auto const held = state.getMPRState();
    if (!volume || (held && held->mTransform))
        return;
    // The part is copied before the change, so the one the state held is not altered.
    auto centred = held ? std::make_shared<cMPRState>(*held) : std::make_shared<cMPRState>();
    centred->mTransform = zopMath::RigidBodyTransformT<float>(volume->getCenter(), {0, 0, 0, 1});
    state.setMPRState(centred);
}

std::shared_ptr<cState> anatomyDefaults(cQuoravexDataset const& dataset, bool emptyAnatomy)
{
    auto state = std::make_shared<cState>();
    state->setDatasetReference(dataset.getDatasetReference());
    json11::Json::array visible;
    // Without a model, or with emptyAnatomy, the list stays empty and no structure is named as
    // visible.
    if (auto const& model = dataset.getMorphidexStateModel(); model && !emptyAnatomy)
        for (auto const& [structureId, objectId] : model->getObjectIdMap())
            visible.push_back(static_cast<int>(structureId));
    auto anatomy = std::make_shared<zopMorphidex::cMorphidexStateModelState>();
    anatomy->fromJSON(json11::Json::object{{"visible", visible}});
    state->setAnatomyState(anatomy);
    // Without this status applyState would answer NotApplied.
    state->setStatus(kStateReady);
    return state;
}

} // namespace

std::shared_ptr<cState> createInitialState(cQuoravexDataset const& dataset, bool emptyAnatomy)
{
    // The cast gives null both for a missing default state and for another kind of record, and
    // both lead to anatomyDefaults.
    auto const defaultState = std::dynamic_pointer_cast<cStateRecord>(dataset.getDefaultState());
    // The copy keeps centreCrossSection from changing the dataset's default state. When there is a
    // default state, emptyAnatomy has no effect.
    auto state = defaultState ? std::make_shared<cState>(*defaultState->getState())
                              : anatomyDefaults(dataset, emptyAnatomy);
    centreCrossSection(*state, dataset);
    return state;
}

} // namespace Quoravex
