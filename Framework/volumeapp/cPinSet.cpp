#include "volumeapp/cPinSet.h"

#include "morphidex/cStructure.h"
#include "volumeapp/cPinStateApplier.h"

#include <algorithm>
#include <mutex>

namespace zopVolumeApp
{

cPinSet::cPinSet(zopCore::cString name, PinSetType pinSetType, std::shared_ptr<cPinStateApplier> stateApplier,
                 std::shared_ptr<cVolumeAppDataset> dataset)
    : mPinSetType(pinSetType), mName(std::move(name)), mStateApplier(std::move(stateApplier)),
      mDataset(std::move(dataset)), mLock(std::make_shared<zopCore::cMutex>())
{
}

cPinSet::~cPinSet()
{
    for (PinPtr const& pin : mPins)
        disconnectPin(pin);
}

void cPinSet::setPinStateApplier(std::shared_ptr<cPinStateApplier> stateApplier)
{
    mStateApplier = std::move(stateApplier);
}

void cPinSet::setDataset(std::shared_ptr<cVolumeAppDataset> dataset)
{
    mDataset = std::move(dataset);
}

void cPinSet::setLock(LockPtr lock)
{
    mLock = lock ? std::move(lock) : std::make_shared<zopCore::cMutex>();
}

PinPtr cPinSet::findPin(zopUtilities::cUUID const& pinId) const
{
    for (PinPtr const& pin : mPins)
        if (pin->getPinId() == pinId)
            return pin;
    return nullptr;
}

int cPinSet::indexOf(PinPtr const& pin) const
{
    auto const found = std::find(mPins.begin(), mPins.end(), pin);
    return found == mPins.end() ? -1 : static_cast<int>(found - mPins.begin());
}

bool cPinSet::contains(PinPtr const& pin) const
{
    return indexOf(pin) != -1;
}

void cPinSet::addPin(PinPtr const& pin)
{
    addPins({pin});
}

void cPinSet::addPins(std::vector<PinPtr> const& pins)
{
    LockPtr const lock = mLock;
    std::lock_guard guard(*lock);
    for (PinPtr const& pin : pins)
        mListWillChangeEvent.fire(zopCore::kListChangeAdded, pin);
    for (PinPtr const& pin : pins)
        insertPin(pin);
    for (PinPtr const& pin : pins)
        mListChangedEvent.fire(zopCore::kListChangeAdded, pin);
}

void cPinSet::insertPin(PinPtr const& pin)
{
    mPins.push_back(pin);
    connectPin(pin);
}

void cPinSet::removePin(PinPtr const& pin)
{
    int const index = indexOf(pin);
    if (index != -1)
        removePinAt(static_cast<size_t>(index));
}

size_t cPinSet::removePinAt(size_t index)
{
    if (index >= mPins.size())
        return mPins.size();
    LockPtr const lock = mLock;
    std::lock_guard guard(*lock);
    PinPtr const pin = mPins[index];
    mListWillChangeEvent.fire(zopCore::kListChangeRemoved, pin);
    disconnectPin(pin);
    eraseVisible(pin);
    // A listener may have changed the list meanwhile: erase the pin where it is now.
    auto const found = std::find(mPins.begin(), mPins.end(), pin);
    if (found != mPins.end())
        mPins.erase(found);
    mGraphicsChangedEvent.fire();
    mListChangedEvent.fire(zopCore::kListChangeRemoved, pin);
    return index;
}

void cPinSet::removeAllPins()
{
    LockPtr const lock = mLock;
    std::lock_guard guard(*lock);
    if (mPins.empty())
        return;
    mListWillChangeEvent.fire(zopCore::kListChangeAllRemoved, nullptr);
    for (PinPtr const& pin : mPins)
        disconnectPin(pin);
    bool const hadVisible = !mVisiblePins.empty();
    mVisiblePins.clear();
    mPins.clear();
    if (hadVisible)
        mVisiblePinsChangedEvent.fire();
    mGraphicsChangedEvent.fire();
    mListChangedEvent.fire(zopCore::kListChangeAllRemoved, nullptr);
}

void cPinSet::forEachPin(PinFunction const& function) const
{
    std::vector<PinPtr> const pins = mPins;
    for (PinPtr const& pin : pins)
        function(pin);
}

void cPinSet::forEachVisiblePin(PinFunction const& function) const
{
    std::vector<PinPtr> const pins(mVisiblePins.begin(), mVisiblePins.end());
    for (PinPtr const& pin : pins)
        function(pin);
}

void cPinSet::setPinsState(PinState state)
{
    if (mStateApplier)
        mStateApplier->setPinsState(state, *this);
}

void cPinSet::updatePin(PinPtr const& pin, cPin const& value)
{
    LockPtr const lock = mLock;
    std::lock_guard guard(*lock);
    mListWillChangeEvent.fire(zopCore::kListChangeChanged, pin);
    *pin = value;
    mListChangedEvent.fire(zopCore::kListChangeChanged, pin);
}

void cPinSet::movePin(PinPtr const& pin, uint16_t structureId, zopMorphidex::StructurePtr const& structure,
                      zopCore::cString const& label, zopMath::Vector3<float> const& position,
                      zopMath::Vector3<float> const& direction,
                      zopMath::RigidBodyTransformT<float> const& modelTransform)
{
    LockPtr const lock = mLock;
    std::lock_guard guard(*lock);
    pin->beginUpdate();
    pin->setStructureId(structureId);
    pin->setStructure(structure);
    pin->setStructureAvailable(structureId != 0);
    if (!label.isEmpty())
        pin->setLabel(label);
    else if (pin->isStructureText() && structure)
        pin->setLabel(structure->getName(cPin::getLanguage()));
    zopMath::RigidBodyTransformT<float> const toModel = modelTransform.inverse();
    pin->setPosition(toModel.transformPoint(position));
    pin->setDirection(toModel.transformVector(direction));
    pin->endUpdate();
}

void cPinSet::startPinEdit(PinPtr const& pin, std::shared_ptr<cPinScene> scene)
{
    if (pin && pin == mHeldPin)
        return;
    endPinEdit();
    if (!pin)
        return;
    mHeldPin = pin;
    mHeldPinSnapshot = std::make_shared<cPin>(*pin);
    mEditScene = std::move(scene);
}

void cPinSet::endPinEdit()
{
    if (!mHeldPin)
        return;
    PinPtr const held = std::exchange(mHeldPin, nullptr);
    PinPtr const snapshot = std::exchange(mHeldPinSnapshot, nullptr);
    if (held->getLabel() != snapshot->getLabel() || held->getStructureId() != snapshot->getStructureId())
    {
        mListWillChangeEvent.fire(zopCore::kListChangeChanged, snapshot);
        mListChangedEvent.fire(zopCore::kListChangeChanged, held);
    }
}

void cPinSet::connectPin(PinPtr const& pin)
{
    std::weak_ptr<cPin> const weak = pin;
    pin->getWillChangeEvent().connect(
        this,
        [this, weak]
        {
            if (PinPtr const locked = weak.lock())
                onPinWillChange(locked);
        },
        true);
    pin->getChangedEvent().connect(
        this,
        [this, weak]
        {
            if (PinPtr const locked = weak.lock())
                onPinChanged(locked);
        },
        true);
    updateVisible(pin);
}

void cPinSet::disconnectPin(PinPtr const& pin)
{
    pin->getWillChangeEvent().disconnect(this);
    pin->getChangedEvent().disconnect(this);
}

void cPinSet::onPinWillChange(PinPtr const& pin)
{
    if (!mHeldPin)
        mListWillChangeEvent.fire(zopCore::kListChangeChanged, pin);
}

void cPinSet::onPinChanged(PinPtr const& pin)
{
    if (!mHeldPin)
    {
        updateVisible(pin);
        mListChangedEvent.fire(zopCore::kListChangeChanged, pin);
    }
    mGraphicsChangedEvent.fire();
}

void cPinSet::updateVisible(PinPtr const& pin)
{
    bool const changed = pin->isVisible() ? mVisiblePins.insert(pin).second : mVisiblePins.erase(pin) > 0;
    if (changed)
        mVisiblePinsChangedEvent.fire();
}

void cPinSet::eraseVisible(PinPtr const& pin)
{
    if (mVisiblePins.erase(pin) > 0)
        mVisiblePinsChangedEvent.fire();
}

} // namespace zopVolumeApp
