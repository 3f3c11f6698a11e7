/*
 * Applying a state runs in three stages: applyState checks the record and finds its dataset,
 * applyToDataset either waits for that dataset or carries on, and the parts are then applied in a
 * fixed order between beginApplyState and endApplyState. A dataset that is not loaded sends
 * control through applyWhenCurrent, which subscribes to the manager's switch event and later
 * enters applyState again without the switch option. The record itself is the key of that
 * subscription, so one record has at most one wait pending.
 */
#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/StateJSON.h"
#include "app/state/cState.h"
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

void cState::applyState(ApplyCallback callback, bool switchDataset, bool looseMatch)
{
    int const options = ApplyAllButSwitch | (switchDataset ? SwitchDataset : 0);
    // The cast picks the overload that takes int options. On a non-const object the call would be
    // ambiguous, as one overload fits the object better and the other fits the int.
    static_cast<cState const&>(*this).applyState(std::move(callback), options, looseMatch);
}

void cState::applyState(ApplyCallback callback, int options, bool looseMatch) const
{
    if (mStatus != kStateReady)
    {
        callback(NotApplied);
        return;
    }
    auto manager = datasetManager();
    // With an empty dataset reference or no manager the switch request is passed over, and the
    // state goes to whichever dataset is current.
    if ((options & SwitchDataset) && !mDatasetReference.isEmpty() && manager)
    {
        // Holding a shared pointer keeps the record alive until the lookup answers.
        auto self = shared_from_this();
        manager->datasetByIdentifier(mDatasetReference.getIdentifier(),
                                     looseMatch ? kMatchBestWithApproval : kMatchExact,
                                     [self, callback, options](cDatasetManager::DatasetPtr dataset)
                                     {
                                         if (dataset)
                                             self->applyToDataset(dataset, callback, options);
                                         else
                                             callback(DatasetNotFound);
                                     });
        return;
    }
    applyToDataset(nullptr, callback, options);
}

void cState::applyToDataset(std::shared_ptr<cQuoravexDataset> const& dataset, ApplyCallback const& callback,
                            int options) const
{
    auto manager = datasetManager();
    // This test comes before beginApplyState, so a deferred state leaves no begin without its end.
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
    // A wait left from an earlier call must not apply this record a second time after a later
    // switch.
    if (manager)
        manager->mDatasetSwitchedEvent.disconnect(this);

    // The dataset is read again after the switch, because a null argument means the one already
    // current.
    auto current = currentDataset();
    // True only if the record moved models. Otherwise the reset below puts back models that were
    // moved before, for instance when the record has an anatomy with an empty transform list.
    bool transformsSet = current && mAnatomy && (options & ApplyAnatomy) && applyAnatomy(*current, options);
    if (current && !transformsSet && (options & ApplyModelTransforms))
        current->resetModelTransforms();
    applyPartsOfViews(options);
    if (arePinsEnabled() && (options & ApplyUserPins))
    {
        // A record without user pins applies an empty pin state rather than leaving the pins as
        // they are.
        if (mUserPins)
            mUserPins->applyState();
        else
            cPinState(zopVolumeApp::kPinSetTypeUser3D).applyState();
    }
    // Three cases: a wanted prosection is applied, a wanted but absent one closes whatever is
    // open, and one that the options leave out still applies its camera.
    if ((options & ApplyProsection) && mProsection)
        mProsection->applyState();
    else if (options & ApplyProsection)
        cProsectionState::closeProsection();
    else if (mProsection)
        mProsection->applyCamera();

    if (views)
        views->endApplyState();
    mAppliedEvent.fire();
    callback(Applied);
}

// The dataset's own initial state is not applied when it has loaded: this
// record is, once that dataset (and no other) has become current.
void cState::applyWhenCurrent(std::shared_ptr<cQuoravexDataset> const& dataset, ApplyCallback const& callback,
                              int options) const
{
    auto manager = datasetManager();
    dataset->setApplyInitialState(false);
    // The wait holds the record, the manager and the dataset weakly, so a load that never finishes
    // keeps none of them alive.
    std::weak_ptr<cState const> weakSelf = shared_from_this();
    std::weak_ptr<cDatasetManager> weakManager = manager;
    std::weak_ptr<cQuoravexDataset> awaited = dataset;
    // Without the switch bit the second pass skips the lookup and applies straight to the dataset
    // that has just become current.
    int const deferredOptions = options & ~SwitchDataset;
    manager->mDatasetSwitchedEvent.disconnect(this);
    // Connected before setCurrentDataset below, so that a switch announced during that call is not
    // missed.
    manager->mDatasetSwitchedEvent.connect(
        this,
        [this, weakSelf, weakManager, awaited, callback, deferredOptions](auto const& current, auto const&)
        {
            // Here "this" is only a key for disconnecting; members are reached through self, and
            // if the record is gone the callback is not called.
            auto self = weakSelf.lock();
            if (auto owner = weakManager.lock())
                owner->mDatasetSwitchedEvent.disconnect(this);
            if (!self)
                return;
            auto run = [&]
            {
                // The test of current matters: if the awaited dataset has expired, lock() gives
                // null, and two nulls would compare equal.
                if (current && current == awaited.lock())
                    self->applyState(callback, deferredOptions, false);
                else
                    callback(NotApplied);
            };
            // The references captured by run stay valid on the other thread, since callAndWait
            // returns only after run has finished.
            if (platform::foundation::isMainThread())
                run();
            else
                zopCore::cThreadBoundary::callAndWait(run);
        });
    manager->setCurrentDataset(dataset);
    callback(NotApplied);
}

// Needs mAnatomy to be set, which applyToDataset checks before the call.
bool cState::applyAnatomy(cQuoravexDataset& dataset, int options) const
{
    auto model = dataset.getMorphidexStateModel();
    if (options & ApplyStructureColors)
    {
        if (mColors)
            mColors->applyState();
        else if (dataset.getColorTable())
            dataset.getColorTable()->clearStructureColors();
    }
    bool transformsSet = false;
    if ((options & ApplyModelTransforms) && model && !mAnatomy->getTransforms().empty())
    {
        // The record keys transforms by structure id, so each id is turned into an object id and
        // then into this dataset's model index.
        for (auto const& [structureId, transform] : mAnatomy->getTransforms())
            dataset.setModelTransform(
                dataset.getModelIndexForStructure(model->getObjectIdForStructureId(structureId)), transform);
        transformsSet = true;
    }
    if (model)
        mAnatomy->applyState(model);
    if (arePinsEnabled() && (options & ApplyUserPins) && dataset.getDatasetPins())
    {
        auto const& identified = mAnatomy->getIdentifiedPins();
        dataset.getDatasetPins()->forEachPin(
            [&identified](auto const& pin)
            {
                // Pins missing from the list have their text hidden, so labels from an earlier
                // state do not remain.
                pin->setTextVisible(std::find(identified.begin(), identified.end(), pin->getStructureId()) !=
                                    identified.end());
            });
    }
    return transformsSet;
}

void cState::applyPartsOfViews(int options) const
{
    // Absent 3D, cross-section and view parts leave the display as it is, while absent planes are
    // applied as a default cPlanesState.
    auto const views = cStateViews::get();
    if (views && mViews && (options & ApplyViews) &&
        QRXPropertyStore::getBoolProperty(QRXProperty::kApplyViewState))
        views->applyViewState(*mViews);
    if (m3D && (options & Apply3D))
        m3D->applyState();
    if (mMPR && (options & ApplyMPR))
        mMPR->applyState();
    if (options & ApplyPlanes)
        (mPlanes ? *mPlanes : cPlanesState()).applyState();
}

} // namespace Quoravex
