/*
 * Holds the pins of one pin set and moves them between JSON, this object and the pin manager. Pins
 * are copied on the way from and to the manager, so later edits of live pins do not reach a saved
 * state, and one state can be applied repeatedly.
 */
#include "app/state/cPinState.h"

#include "app/state/StateJSON.h"
#include "app/state/cStateServices.h"
#include "morphidex/cMorphidex.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"

#include <string>

namespace Quoravex
{

namespace
{

std::shared_ptr<zopVolumeApp::cPinSet> pinManagerSet(zopVolumeApp::PinSetType type)
{
    // A manager that is gone and a set that does not exist give the same logged null, which the
    // callers test for.
    auto manager = cStateServices::get().mPinManager.lock();
    auto pinSet = manager ? manager->getPinSet(type) : nullptr;
    if (!pinSet)
        logStateProblem("no pin set of type " + std::to_string(type) + " for the state's pins");
    return pinSet;
}

} // namespace

cPinState::PinList copyPins(cPinState::PinList const& pins)
{
    cPinState::PinList copies;
    copies.reserve(pins.size());
    for (auto const& pin : pins)
        copies.push_back(std::make_shared<zopVolumeApp::cPin>(*pin));
    return copies;
}

cPinState::cPinState(zopVolumeApp::PinSetType type, json11::Json const& json) : mType(type)
{
    auto database = cStateServices::get().mMorphidex.lock();
    json11::Json::array const& elements = json.array_items();
    // The limit counts array elements, refused ones included: of 10003 elements 3 are reported as
    // skipped, and if 2 of the first 10000 are refused, 9998 pins remain.
    if (elements.size() > kMaximumPins)
        logStateProblem(std::to_string(elements.size() - kMaximumPins) + " pins over the limit skipped");
    size_t refused = 0;
    for (size_t i = 0; i < elements.size() && i < kMaximumPins; ++i)
    {
        json11::Json const& structureId = elements[i]["structureId"];
        // An object whose structureId is missing or not a number is still accepted; only a number
        // outside the id range refuses it.
        if (!elements[i].is_object() || (structureId.is_number() && !isStructureIdNumber(structureId)))
        {
            ++refused;
            continue;
        }
        auto pin = std::make_shared<zopVolumeApp::cPin>(type, elements[i]);
        // Id 0 stands for no structure. Without the database the pin is kept, but not attached.
        if (pin->getStructureId() != 0 && database)
            pin->setStructure(database->getStructure(pin->getStructureId()));
        mPins.push_back(pin);
    }
    if (refused)
        logStateProblem(std::to_string(refused) +
                        " pins that are not objects or name no 16-bit structure id refused");
}

cPinState::cPinState(cPinState const& other) : mType(other.mType), mPins(copyPins(other.mPins)) {}

json11::Json cPinState::toJSON() const
{
    json11::Json::array pins;
    for (auto const& pin : mPins)
        pins.push_back(pin->toJSON(true));
    return pins;
}

void cPinState::saveState()
{
    // Cleared before the lookup, so a missing set leaves an empty state and not the pins of an
    // earlier save.
    mPins.clear();
    if (auto pinSet = pinManagerSet(mType))
        pinSet->forEachVisiblePin([this](auto const& pin)
                                  { mPins.push_back(std::make_shared<zopVolumeApp::cPin>(*pin)); });
}

void cPinState::applyState() const
{
    auto pinSet = pinManagerSet(mType);
    if (!pinSet)
        return;
    // Reached only with a set in hand; a state without pins therefore empties the set.
    pinSet->removeAllPins();
    pinSet->addPins(copyPins(mPins));
}

} // namespace Quoravex
