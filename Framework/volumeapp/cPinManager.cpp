#include "volumeapp/cPinManager.h"

#include "volumeapp/cCombinedPinSets.h"
#include "volumeapp/cPinSet.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace zopVolumeApp
{

namespace
{

std::shared_ptr<zopUI::cColorPalette> makePinColors()
{
    auto palette = std::make_shared<zopUI::cColorPalette>("Pin Colors");
    palette->setColors(std::vector<zopUI::cColorPalette::Color>{{255, 0, 0, 255},
                                                                {0, 255, 0, 255},
                                                                {0, 0, 255, 255},
                                                                {0, 255, 255, 255},
                                                                {255, 0, 255, 255},
                                                                {255, 255, 0, 255},
                                                                {0, 0, 0, 255},
                                                                {127, 127, 127, 255},
                                                                {255, 255, 255, 255}});
    return palette;
}

} // namespace

cPinManager::cPinManager() : mPinColors(makePinColors()), mSharedLock(std::make_shared<zopCore::cMutex>()) {}

cPinManager::~cPinManager()
{
    for (auto const& entry : mPinSets)
        entry.second->getListChangedEvent().disconnect(this);
}

void cPinManager::addPinSet(PinSetPtr const& pinSet, PinSetType type)
{
    if (!pinSet)
        return;
    removePinSet(type);
    pinSet->setLock(mSharedLock);
    mPinSets[type] = pinSet;
    pinSet->getListChangedEvent().connect(
        this, [this](zopCore::ListChangeType change, PinPtr const& pin) { onListChanged(change, pin); },
        true);
    mPinSetAddedEvent.fire(pinSet, type);
}

void cPinManager::removePinSet(PinSetType type)
{
    auto const found = mPinSets.find(type);
    if (found == mPinSets.end())
        return;
    PinSetPtr const pinSet = found->second;
    mPinSets.erase(found);
    pinSet->getListChangedEvent().disconnect(this);
    pinSet->setLock(nullptr);
    mPinSetRemovedEvent.fire(pinSet, type);
}

cPinManager::PinSetPtr cPinManager::getPinSet(PinSetType type) const
{
    auto const found = mPinSets.find(type);
    return found == mPinSets.end() ? nullptr : found->second;
}

std::shared_ptr<cCombinedPinSets> cPinManager::getPinSets(PinSetTypes const& types) const
{
    std::vector<PinSetPtr> sets;
    for (PinSetType type : types)
        if (PinSetPtr const pinSet = getPinSet(type))
            sets.push_back(pinSet);
    return sets.empty() ? nullptr : std::make_shared<cCombinedPinSets>(std::move(sets));
}

cPinManager::PinSetPtr cPinManager::findPinSet(PinPtr const& pin) const
{
    for (auto const& entry : mPinSets)
        if (entry.second->contains(pin))
            return entry.second;
    return nullptr;
}

PinSetType cPinManager::getPinSetType(PinSetPtr const& pinSet) const
{
    for (auto const& entry : mPinSets)
        if (entry.second == pinSet)
            return entry.first;
    return kPinSetTypeDataset;
}

bool cPinManager::isPinSetOfTypes(PinSetPtr const& pinSet, PinSetTypes const& types) const
{
    return std::find(types.begin(), types.end(), getPinSetType(pinSet)) != types.end();
}

std::vector<int> cPinManager::getPinSetCodes(PinSetTypes const& types, PinSetPredicate const& predicate) const
{
    std::vector<int> codes;
    for (PinSetType type : types)
    {
        if (predicate)
        {
            PinSetPtr const pinSet = getPinSet(type);
            if (!pinSet || !predicate(type, pinSet))
                continue;
        }
        codes.push_back(getSceneObjectType(type));
    }
    return codes;
}

int cPinManager::getSceneObjectType(PinSetType type)
{
    switch (type)
    {
    case kPinSetTypeDataset:
        return 3;
    case kPinSetTypeProsection:
        return 6;
    case kPinSetTypeUser3D:
        return 4;
    case kPinSetTypeUserProsection:
        return 7;
    default:
        return 0;
    }
}

void cPinManager::connectPinSetAdded(void const* owner, PinSetListener const& listener)
{
    mPinSetAddedEvent.connect(owner, listener);
    auto const registered = mPinSets;
    for (auto const& entry : registered)
        listener(entry.second, entry.first);
}

PinPtr cPinManager::findPin(zopUtilities::cUUID const& pinId, PinSetTypes const& types) const
{
    std::shared_ptr<cCombinedPinSets> const sets = getPinSets(types);
    return sets ? sets->findPin(pinId) : nullptr;
}

void cPinManager::setPinsState(PinState state, PinSetTypes const& types)
{
    if (std::shared_ptr<cCombinedPinSets> const sets = getPinSets(types))
        sets->setPinsState(state);
}

void cPinManager::setPinsState(PinState state, PinSetType type)
{
    setPinsState(state, PinSetTypes{type});
}

void cPinManager::applyToAll(PinState state)
{
    setPinsState(state,
                 {kPinSetTypeUser3D, kPinSetTypeDataset, kPinSetTypeUserProsection, kPinSetTypeProsection});
}

void cPinManager::hideAllPins()
{
    applyToAll(kPinStateHidePins);
}

void cPinManager::hideAllLabels()
{
    applyToAll(kPinStateHideVisibleLabels);
}

void cPinManager::showAllLabels()
{
    applyToAll(kPinStateShowVisibleLabels);
}

void cPinManager::setPinMode(int mode)
{
    if (mode == mPinMode)
        return;
    mPinMode = mode;
    mModeChangedEvent.fire(mode);
}

zopCore::cString cPinManager::makePinLabel(PinPtr const& pin, int mode, PinSetTypes const& types) const
{
    if (mode != 1)
        return {};
    std::shared_ptr<cCombinedPinSets> const sets = getPinSets(types);
    // One pass over the pins: the labels in use, then the first free number.
    std::unordered_set<std::u16string> used;
    if (sets)
        for (PinPtr const& other : sets->getPins())
            if (other != pin)
                used.insert(other->getLabel().utf16());
    for (int number = 1;; ++number)
    {
        zopCore::cString const text(std::to_string(number));
        if (!used.contains(text.utf16()))
            return text;
    }
}

void cPinManager::selectPin(PinPtr const& pin)
{
    if (pin == mSelectedPin)
        return;
    if (pin)
    {
        mSelectedPinSet = findPinSet(pin);
        mSelectedPin = pin;
        if (mSelectedPinSet)
            mSelectedPinSet->getGraphicsChangedEvent().fire();
    }
    else
    {
        mSelectedPin = nullptr;
        mSelectedPinSet = nullptr;
    }
    mSelectedPinChangedEvent.fire(mSelectedPin);
}

void cPinManager::deleteSelectedPin()
{
    if (!mSelectedPin)
        return;
    PinPtr const pin = mSelectedPin;
    PinSetPtr const pinSet = mSelectedPinSet;
    selectPin(nullptr);
    if (!pinSet)
        return;
    pinSet->removePin(pin);
    pinSet->getGraphicsChangedEvent().fire();
    mSelectedPinChangedEvent.fire(nullptr);
}

void cPinManager::onListChanged(zopCore::ListChangeType type, PinPtr const& pin)
{
    if (!mSelectedPin)
        return;
    if (type == zopCore::kListChangeAllRemoved ||
        (type == zopCore::kListChangeRemoved && pin == mSelectedPin))
        selectPin(nullptr);
}

} // namespace zopVolumeApp
