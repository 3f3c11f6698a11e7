/*
 * Joins several pin sets into one list, in set order, and rebuilds that list lazily. A change
 * event from a member set only clears a flag; the next getPins call does the copying, and findPin
 * and forEachPin go through it. The other operations go straight to the sets without using the
 * joined list.
 */
#include "volumeapp/cCombinedPinSets.h"

#include "volumeapp/cPinSet.h"

namespace zopVolumeApp
{

cCombinedPinSets::cCombinedPinSets(std::vector<std::shared_ptr<cPinSet>> pinSets)
    : mPinSets(std::move(pinSets))
{
    for (auto const& pinSet : mPinSets)
        pinSet->getListChangedEvent().connect(
            this, [this](zopCore::ListChangeType, PinPtr const&) { mPinsValid = false; }, true);
}

cCombinedPinSets::~cCombinedPinSets()
{
    // The connected handlers capture this, and the sets are shared and can outlive this object.
    for (auto const& pinSet : mPinSets)
        pinSet->getListChangedEvent().disconnect(this);
}

std::vector<PinPtr> const& cCombinedPinSets::getPins()
{
    if (!mPinsValid)
    {
        // The same vector is refilled, so iterators or element references a caller kept from an
        // earlier call no longer hold.
        mPins.clear();
        for (auto const& pinSet : mPinSets)
        {
            std::vector<PinPtr> const pins = pinSet->getPins();
            mPins.insert(mPins.end(), pins.begin(), pins.end());
        }
        mPinsValid = true;
    }
    return mPins;
}

PinPtr cCombinedPinSets::findPin(zopUtilities::cUUID const& pinId)
{
    for (PinPtr const& pin : getPins())
        if (pin->getPinId() == pinId)
            return pin;
    return nullptr;
}

void cCombinedPinSets::forEachPin(PinFunction const& function)
{
    // Loops over a copy: a callback that changes a set and then calls getPins would refill mPins
    // under the loop.
    std::vector<PinPtr> const pins = getPins();
    for (PinPtr const& pin : pins)
        function(pin);
}

void cCombinedPinSets::forEachVisiblePin(PinFunction const& function) const
{
    for (auto const& pinSet : mPinSets)
        pinSet->forEachVisiblePin(function);
}

void cCombinedPinSets::removeAllPins()
{
    for (auto const& pinSet : mPinSets)
        pinSet->removeAllPins();
}

void cCombinedPinSets::setPinsState(PinState state)
{
    for (auto const& pinSet : mPinSets)
        pinSet->setPinsState(state);
}

std::shared_ptr<cGraphicalPin>
cCombinedPinSets::getGraphicalPin(PinPtr const& pin, std::shared_ptr<cPinScene> const& scene) const
{
    for (auto const& pinSet : mPinSets)
        if (auto graphicalPin = pinSet->getGraphicalPin(pin, scene))
            return graphicalPin;
    return nullptr;
}

} // namespace zopVolumeApp
