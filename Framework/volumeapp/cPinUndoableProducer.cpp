/*
 * Listens to the bound pin set and adds a cPinUndoable for each step it records. Other sets than
 * dataset ones are followed through a pair of list events, the first arriving before the change
 * and the second after it. Between the two, mEarlierValue carries the old value of a changing pin.
 * Dataset sets are followed through the label events of their pins instead.
 */
#include "volumeapp/cPinUndoableProducer.h"

#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinUndoable.h"

namespace zopVolumeApp
{

cPinUndoableProducer::cPinUndoableProducer(PinSetType pinSetType, std::shared_ptr<cPinSet> pinSet)
    : mPinSetType(pinSetType)
{
    setPinSet(std::move(pinSet));
}

cPinUndoableProducer::~cPinUndoableProducer()
{
    // The connected handlers capture a raw this, so they must be disconnected before the producer
    // goes.
    setPinSet(nullptr);
}

// Works only once a shared_ptr owns the producer; the constructor merely connects handlers, which
// call this later.
std::shared_ptr<cPinUndoableProducer> cPinUndoableProducer::self()
{
    return std::static_pointer_cast<cPinUndoableProducer>(shared_from_this());
}

void cPinUndoableProducer::setPinSet(std::shared_ptr<cPinSet> pinSet)
{
    if (mPinSet)
    {
        if (mPinSetType == kPinSetTypeDataset)
            mPinSet->forEachPin([this](PinPtr const& pin)
                                { pin->getTextVisibilityEvent().disconnect(this); });
        mPinSet->getListWillChangeEvent().disconnect(this);
        mPinSet->getListChangedEvent().disconnect(this);
    }
    mPinSet = std::move(pinSet);
    if (!mPinSet)
        return;
    if (mPinSetType == kPinSetTypeDataset)
    {
        mPinSet->forEachPin(
            [this](PinPtr const& pin)
            {
                // The handler is stored in the pin's own event, where a strong pointer would keep
                // the pin alive through itself.
                std::weak_ptr<cPin> const weak = pin;
                pin->getTextVisibilityEvent().connect(
                    this,
                    [this, weak](bool visible)
                    {
                        if (PinPtr const locked = weak.lock())
                            addUndoable(std::make_shared<cPinUndoable>(self(), locked, visible));
                    },
                    true);
            });
        return;
    }
    mPinSet->getListWillChangeEvent().connect(this, [this](zopCore::ListChangeType type, PinPtr const& pin)
                                              { onListWillChange(type, pin); });
    mPinSet->getListChangedEvent().connect(this, [this](zopCore::ListChangeType type, PinPtr const& pin)
                                           { onListChanged(type, pin); });
}

void cPinUndoableProducer::onListWillChange(zopCore::ListChangeType type, PinPtr const& pin)
{
    if (isUndoEnabled())
        return;
    // The old value of a changing pin and the members of a set about to be emptied can only be
    // read now, before the change.
    if (type == zopCore::kListChangeChanged && pin)
        mEarlierValue = std::make_shared<cPin>(*pin);
    else if (type == zopCore::kListChangeAllRemoved)
        addUndoable(std::make_shared<cPinUndoable>(self(), mPinSet->getPins()));
}

void cPinUndoableProducer::onListChanged(zopCore::ListChangeType type, PinPtr const& pin)
{
    // Removal of all pins has already been recorded in onListWillChange, so no branch below
    // handles it.
    if (isUndoEnabled() || !pin)
        return;
    if (type == zopCore::kListChangeChanged)
    {
        // Without a copy taken beforehand there is nothing to put back, so the change is not
        // recorded.
        if (mEarlierValue)
            addUndoable(std::make_shared<cPinUndoable>(self(), pin, *mEarlierValue, type));
    }
    else if (type == zopCore::kListChangeAdded || type == zopCore::kListChangeRemoved)
    {
        addUndoable(std::make_shared<cPinUndoable>(self(), pin, type));
    }
}

} // namespace zopVolumeApp
