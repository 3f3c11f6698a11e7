/*
 * Puts a state record back on screen in a fixed order: dataset, anatomy with colours and
 * transforms, views, 3D, cross-sections and planes, user pins, then the prosection. apply checks
 * the status and looks up the dataset if a switch is asked for; applyToDataset does the work at
 * once, or passes to applyWhenCurrent when the dataset has yet to load. That path waits for the
 * manager's switch event and re-enters through cState::applyState. The option bits select the
 * parts, and for several of them a part missing from the record means resetting it, not leaving it
 * alone.
 */
#include "app/state/cStateApplier.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/StateJSON.h"
#include "app/state/cStateServices.h"
#include "app/state/cStateViews.h"
#include "core/cThreadBoundary.h"
#include "morphidex/cColorTable.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cMorphidexStateModelState.h"
#include "platform/foundation/Thread.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"

#include <algorithm>

namespace Quoravex
{

namespace
{

std::shared_ptr<cDatasetManager> datasetManager()
{
    return cStateServices::get().mDatasetManager.lock();
}

std::shared_ptr<cQuoravexDataset> currentDataset()
{
    return cStateServices::get().currentDataset();
}

} // namespace

// The applier keeps a reference, so it must not outlive the record. Handlers that run later hold a
// shared or weak pointer to the record and build a new applier.
cStateApplier::cStateApplier(cState const& state) : mState(state) {}

void cStateApplier::apply(ApplyCallback callback, int options, bool looseMatch) const
{
    if (mState.getStatus() != kStateReady)
    {
        // The callback is invoked without a check on this and the other paths, so it must not be
        // empty; an empty std::function would throw.
        callback(NotApplied);
        return;
    }
    auto manager = datasetManager();
    auto const reference = mState.getDatasetReference();
    if ((options & SwitchDataset) && !reference.isEmpty() && manager)
    {
        // The shared pointer keeps the record alive until the lookup answers, which may be after
        // this applier is gone.
        auto self = mState.shared_from_this();
        manager->datasetByIdentifier(reference.getIdentifier(),
                                     looseMatch ? kMatchBestWithApproval : kMatchExact,
                                     [self, callback, options](cDatasetManager::DatasetPtr dataset)
                                     {
                                         if (dataset)
                                             cStateApplier(*self).applyToDataset(dataset, callback, options);
                                         else
                                             callback(DatasetNotFound);
                                     });
        return;
    }
    // A null dataset means that the current one stays, which is also the result when the record
    // names no dataset.
    applyToDataset(nullptr, callback, options);
}

void cStateApplier::applyToDataset(std::shared_ptr<cQuoravexDataset> const& dataset,
                                   ApplyCallback const& callback, int options) const
{
    auto manager = datasetManager();
    if (dataset && manager && dataset->getLoadState() == kNotLoaded)
    {
        applyWhenCurrent(dataset, callback, options);
        return;
    }
    auto views = cStateViews::get();
    if (views)
        views->beginApplyState();
    if (dataset && manager)
        manager->setCurrentDataset(dataset);
    // The record is being applied now, so a handler left by an earlier applyWhenCurrent must not
    // apply it again at a later switch.
    if (manager)
        manager->mDatasetSwitchedEvent.disconnect(&mState);

    // applyAnatomy reports whether it set any transforms. If it did not, for example because the
    // record's transform list is empty, the reset below removes those left from an earlier state.
    auto current = currentDataset();
    bool transformsSet =
        current && mState.getAnatomyState() && (options & ApplyAnatomy) && applyAnatomy(*current, options);
    if (current && !transformsSet && (options & ApplyModelTransforms))
        current->resetModelTransforms();
    applyPartsOfViews(options);
    if (arePinsEnabled() && (options & ApplyUserPins))
    {
        // A record without user pins applies a fresh pin state for the 3D set instead of skipping
        // the step.
        if (auto const pins = mState.getUserPinState())
            pins->applyState();
        else
            cPinState(zopVolumeApp::kPinSetTypeUser3D).applyState();
    }
    // Three cases: selected and recorded applies it, selected but missing closes the open
    // prosection, and recorded but not selected restores just its camera.
    auto const prosection = mState.getProsectionState();
    if ((options & ApplyProsection) && prosection)
        prosection->applyState();
    else if (options & ApplyProsection)
        cProsectionState::closeProsection();
    else if (prosection)
        prosection->applyCamera();

    if (views)
        views->endApplyState();
    mState.mAppliedEvent.fire();
    callback(Applied);
}

// The dataset's own initial state is not applied when it has loaded: this
// record is, once that dataset (and no other) has become current.
void cStateApplier::applyWhenCurrent(std::shared_ptr<cQuoravexDataset> const& dataset,
                                     ApplyCallback const& callback, int options) const
{
    auto manager = datasetManager();
    dataset->setApplyInitialState(false);
    // With weak pointers the waiting handler keeps neither record, manager nor dataset alive. If
    // the record is gone when the event comes, the handler just disconnects and the callback hears
    // nothing more.
    std::weak_ptr<cState const> weakSelf = mState.shared_from_this();
    std::weak_ptr<cDatasetManager> weakManager = manager;
    std::weak_ptr<cQuoravexDataset> awaited = dataset;
    // By then the dataset is current, so dropping the switch bit sends the second pass straight to
    // applyToDataset without another lookup.
    int const deferredOptions = options & ~SwitchDataset;
    manager->mDatasetSwitchedEvent.disconnect(&mState);
    // The address serves purely as a connection key and is not dereferenced, so it can still
    // disconnect the handler after the record has been destroyed.
    cState const* const key = &mState;
    manager->mDatasetSwitchedEvent.connect(
        key,
        [key, weakSelf, weakManager, awaited, callback, deferredOptions](auto const& current, auto const&)
        {
            auto self = weakSelf.lock();
            if (auto owner = weakManager.lock())
                owner->mDatasetSwitchedEvent.disconnect(key);
            if (!self)
                return;
            auto run = [&]
            {
                // The null test matters: if the awaited dataset is gone, lock gives null, and a
                // switch to no dataset would otherwise compare equal.
                if (current && current == awaited.lock())
                    self->applyState(callback, deferredOptions, false);
                else
                    callback(NotApplied);
            };
            // The switch event can arrive on another thread, while the parts are applied on the
            // main one. The lambda captures locals by reference, so the call has to wait for it to
            // finish.
            if (platform::foundation::isMainThread())
                run();
            else
                zopCore::cThreadBoundary::callAndWait(run);
        });
    manager->setCurrentDataset(dataset);
    callback(NotApplied);
}

bool cStateApplier::applyAnatomy(cQuoravexDataset& dataset, int options) const
{
    auto model = dataset.getMorphidexStateModel();
    auto const anatomy = mState.getAnatomyState();
    // Colours, transforms and pin labels are handled here, so their option bits have no effect
    // here without ApplyAnatomy and a recorded anatomy state.
    if (options & ApplyStructureColors)
    {
        if (auto const colors = mState.getCustomColorState())
            colors->applyState();
        else if (dataset.getColorTable())
            dataset.getColorTable()->clearStructureColors();
    }
    bool transformsSet = false;
    if ((options & ApplyModelTransforms) && model && !anatomy->getTransforms().empty())
    {
        // Transforms are recorded by structure id; the state model turns that into an object id
        // and the dataset turns that into its model index.
        for (auto const& [structureId, transform] : anatomy->getTransforms())
            dataset.setModelTransform(
                dataset.getModelIndexForStructure(model->getObjectIdForStructureId(structureId)), transform);
        transformsSet = true;
    }
    if (model)
        anatomy->applyState(model);
    if (arePinsEnabled() && (options & ApplyUserPins) && dataset.getDatasetPins())
    {
        auto const& identified = anatomy->getIdentifiedPins();
        dataset.getDatasetPins()->forEachPin(
            [&identified](auto const& pin)
            {
                // Labels are switched off as well as on: with 12 and 40 identified, the pin of
                // structure 12 gets its label and that of 7 loses it.
                pin->setTextVisible(std::find(identified.begin(), identified.end(), pin->getStructureId()) !=
                                    identified.end());
            });
    }
    return transformsSet;
}

void cStateApplier::applyPartsOfViews(int options) const
{
    auto const views = cStateViews::get();
    auto const viewState = mState.getViewState();
    if (views && viewState && (options & ApplyViews) &&
        QRXPropertyStore::getBoolProperty(QRXProperty::kApplyViewState))
        views->applyViewState(*viewState);
    if (auto const scene = mState.get3DState(); scene && (options & Apply3D))
        scene->applyState();
    if (auto const mpr = mState.getMPRState(); mpr && (options & ApplyMPR))
        mpr->applyState();
    // Missing 3D or cross-section parts leave the display as it is, but missing planes are
    // replaced by an empty cPlanesState, which resets the planes.
    auto const planes = mState.getPlanesState();
    if (options & ApplyPlanes)
        (planes ? *planes : cPlanesState()).applyState();
}

} // namespace Quoravex
