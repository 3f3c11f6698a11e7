/*
 * Carries out a PinState either on the pins themselves or, for a dataset, through flags on its
 * object states. The base class visits the pins of the set it is given. The dataset variant
 * handles only the hiding and showing of pins itself and passes the label states back to the base.
 */
#include "volumeapp/cPinStateApplier.h"

#include "volumeapp/cPinSet.h"
#include "volumeapp/cVolumeAppDataset.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

namespace zopVolumeApp
{

void cPinStateApplier::setPinsState(PinState state, cPinSet& pinSet)
{
    switch (state)
    {
    case kPinStateHidePins:
        if (mRemoveOnHide)
            pinSet.removeAllPins();
        else
            pinSet.forEachPin([](PinPtr const& pin) { pin->setVisible(false); });
        break;
    case kPinStateShowPins:
        pinSet.forEachPin([](PinPtr const& pin) { pin->setVisible(true); });
        break;
    case kPinStateHideAllLabels:
    case kPinStateShowAllLabels:
        pinSet.forEachPin([state](PinPtr const& pin)
                          { pin->setTextVisible(state == kPinStateShowAllLabels); });
        break;
    case kPinStateHideVisibleLabels:
    case kPinStateShowVisibleLabels:
        pinSet.forEachPin(
            [state](PinPtr const& pin)
            {
                // A hidden pin keeps the label setting it had, whereas the two all-label states
                // above change it on hidden pins too.
                if (pin->isVisible())
                    pin->setTextVisible(state == kPinStateShowVisibleLabels);
            });
        break;
    default:
        break;
    }
}

void cDatasetPinStateApplier::setPinsState(PinState state, cPinSet& pinSet)
{
    if (state != kPinStateHidePins && state != kPinStateShowPins)
    {
        cPinStateApplier::setPinsState(state, pinSet);
        return;
    }
    // The pin set is not touched on this path. If the dataset has gone or has no state model, the
    // call does nothing.
    std::shared_ptr<cVolumeAppDataset> const dataset = mDataset.lock();
    std::shared_ptr<cVolumeAppIdentifiableObjectStateModel> const states =
        dataset ? dataset->getIdentifiableObjectStateModel() : nullptr;
    if (states)
        states->setFlagOnAllObjects(8, state == kPinStateShowPins);
}

} // namespace zopVolumeApp
