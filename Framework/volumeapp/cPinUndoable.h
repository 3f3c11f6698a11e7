#pragma once

#include "core/ListChangeType.h"
#include "utilities/cUndoable.h"
#include "volumeapp/cPin.h"

#include <memory>
#include <vector>

namespace zopVolumeApp
{

class cPinSet;
class cPinUndoableProducer;

// One undoable pin step, replayed on the producer's bound set: a pin added,
// removed or changed, all pins removed, or a label shown or hidden.
class cPinUndoable : public zopUtilities::cUndoable
{
public:
    // Added (0) or removed (1): keeps a copy of the pin at this moment.
    cPinUndoable(std::shared_ptr<cPinUndoableProducer> producer, PinPtr pin,
                 zopCore::ListChangeType changeType);
    // Changed (2): keeps the earlier value to put back.
    cPinUndoable(std::shared_ptr<cPinUndoableProducer> producer, PinPtr pin, cPin const& earlierValue,
                 zopCore::ListChangeType changeType);
    // All removed (3): the members in their order before the removal.
    cPinUndoable(std::shared_ptr<cPinUndoableProducer> producer, std::vector<PinPtr> pins);
    // The label of a pin shown (true) or hidden (false).
    cPinUndoable(std::shared_ptr<cPinUndoableProducer> producer, PinPtr pin, bool labelVisible);

    bool canUndo() const override { return true; }
    bool canRedo() const override { return true; }
    zopCore::cString getRedoTitle() const override;
    zopCore::cString getUndoTitle() const override;
    void redo() override;
    void undo() override;

    PinPtr getPin() const { return mPin; }
    std::vector<PinPtr> const& getPins() const { return mPins; }
    int getChangeType() const { return mChangeType; }
    // 2 for a list record, else the label visibility after the change.
    int getLabelVisibility() const { return mLabelVisibility; }
    std::vector<cPin> const& getStates() const { return mStates; }
    void setPin(PinPtr pin);

private:
    void apply(bool forward);
    void swapState();

    PinPtr mPin;
    std::vector<PinPtr> mPins;
    int mChangeType;
    int mLabelVisibility = 2;
    std::vector<cPin> mStates;
};

} // namespace zopVolumeApp
