/*
 * Replays one recorded pin step on the set the producer is bound to at that moment. Undo and redo
 * both go through apply, which holds off the producer's list handlers and then picks the action
 * from two fields: mLabelVisibility decides first, and mChangeType counts only when it is 2.
 * Adding and removing reuse the same shared pin object, while a change exchanges the pin's value
 * with the stored one.
 */
#include "volumeapp/cPinUndoable.h"

#include "core/cNativeLocalization.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinUndoableProducer.h"

namespace zopVolumeApp
{

namespace
{

// String ids of the titles: undo title, redo title by record kind.
constexpr int kUndoTitles[] = {962, 964, 963, 965};
// Indexed by change type 0 to 3. A label record has kind 4 and no entry of its own, so it takes
// index 2 like a changed pin: 963 for undo, 967 for redo.
constexpr int kRedoTitles[] = {966, 968, 967, 969};
constexpr int kLabelRecord = 4;

// Clears the producer's recording while a step replays, also when it throws.
class cReplayScope
{
public:
    explicit cReplayScope(zopUtilities::cUndoableProducer& producer) : mProducer(producer)
    {
        // The producer's list handlers return early while this flag is true, so the adds and
        // removes of a replay do not become new steps.
        mProducer.setUndoEnabled(true);
    }
    ~cReplayScope() { mProducer.setUndoEnabled(false); }
    cReplayScope(cReplayScope const&) = delete;
    cReplayScope& operator=(cReplayScope const&) = delete;

private:
    zopUtilities::cUndoableProducer& mProducer;
};

} // namespace

cPinUndoable::cPinUndoable(std::shared_ptr<cPinUndoableProducer> producer, PinPtr pin,
                           zopCore::ListChangeType changeType)
    : cUndoable(std::move(producer)), mPin(std::move(pin)), mChangeType(changeType)
{
    mStates.push_back(*mPin);
}

cPinUndoable::cPinUndoable(std::shared_ptr<cPinUndoableProducer> producer, PinPtr pin,
                           cPin const& earlierValue, zopCore::ListChangeType changeType)
    : cUndoable(std::move(producer)), mPin(std::move(pin)), mChangeType(changeType)
{
    mStates.push_back(earlierValue);
}

cPinUndoable::cPinUndoable(std::shared_ptr<cPinUndoableProducer> producer, std::vector<PinPtr> pins)
    : cUndoable(std::move(producer)), mPins(std::move(pins)), mChangeType(zopCore::kListChangeAllRemoved)
{
}

// The change type is only a filler here: a label visibility of 0 or 1 is tested before it, both in
// apply and in the titles.
cPinUndoable::cPinUndoable(std::shared_ptr<cPinUndoableProducer> producer, PinPtr pin, bool labelVisible)
    : cUndoable(std::move(producer)), mPin(std::move(pin)), mChangeType(zopCore::kListChangeAllRemoved),
      mLabelVisibility(labelVisible ? 1 : 0)
{
}

zopCore::cString cPinUndoable::getRedoTitle() const
{
    int const kind = mLabelVisibility == 2 ? mChangeType : kLabelRecord;
    return zopCore::cNativeLocalization::getString(kind == kLabelRecord ? kRedoTitles[2] : kRedoTitles[kind]);
}

zopCore::cString cPinUndoable::getUndoTitle() const
{
    int const kind = mLabelVisibility == 2 ? mChangeType : kLabelRecord;
    return zopCore::cNativeLocalization::getString(kind == kLabelRecord ? kUndoTitles[2] : kUndoTitles[kind]);
}

// The pin must not be null, since its value is copied at once and replaces all stored states.
void cPinUndoable::setPin(PinPtr pin)
{
    mPin = std::move(pin);
    mStates.assign(1, *mPin);
}

void cPinUndoable::redo()
{
    apply(true);
}

void cPinUndoable::undo()
{
    apply(false);
}

void cPinUndoable::apply(bool forward)
{
    auto const producer = std::static_pointer_cast<cPinUndoableProducer>(getProducer());
    std::shared_ptr<cPinSet> const pinSet = producer ? producer->getPinSet() : nullptr;
    if (!pinSet)
        return;
    cReplayScope const replay(*producer);
    if (mLabelVisibility != 2)
    {
        // Redo sets the recorded visibility and undo its opposite. For a hidden label (0), undo
        // compares false with false and shows the label again.
        mPin->setTextVisible(forward == (mLabelVisibility == 1));
        return;
    }
    switch (mChangeType)
    {
    case zopCore::kListChangeAdded:
    case zopCore::kListChangeRemoved:
        // Undoing a removal gives false == false and adds the pin; undoing an addition gives false
        // == true and removes it.
        if (forward == (mChangeType == zopCore::kListChangeAdded))
            pinSet->addPin(mPin);
        else
            pinSet->removePin(mPin);
        break;
    case zopCore::kListChangeChanged:
        swapState();
        break;
    default:
        if (forward)
            pinSet->removeAllPins();
        else
            pinSet->addPins(mPins);
        break;
    }
}

// One exchange serves both directions: after it the stored state holds the value just replaced, so
// the next undo or redo swaps it back.
void cPinUndoable::swapState()
{
    cPin const current(*mPin);
    *mPin = mStates.front();
    mStates.front() = current;
}

} // namespace zopVolumeApp
