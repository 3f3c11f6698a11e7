#pragma once

#include "core/ListChangeType.h"
#include "utilities/cUndoableProducer.h"
#include "volumeapp/PinTypes.h"
#include "volumeapp/cPin.h"

#include <memory>

namespace zopVolumeApp
{

class cPinSet;

// Turns the list events of the bound pin set into undo steps; for dataset pins
// it records only the label visibility of the pins present when it was bound.
class cPinUndoableProducer : public zopUtilities::cUndoableProducer
{
public:
    explicit cPinUndoableProducer(PinSetType pinSetType, std::shared_ptr<cPinSet> pinSet = nullptr);
    ~cPinUndoableProducer() override;
    cPinUndoableProducer(cPinUndoableProducer const&) = delete;
    cPinUndoableProducer& operator=(cPinUndoableProducer const&) = delete;

    PinSetType getPinSetType() const { return mPinSetType; }
    std::shared_ptr<cPinSet> getPinSet() const { return mPinSet; }
    void setPinSet(std::shared_ptr<cPinSet> pinSet);

private:
    std::shared_ptr<cPinUndoableProducer> self();
    void onListWillChange(zopCore::ListChangeType type, PinPtr const& pin);
    void onListChanged(zopCore::ListChangeType type, PinPtr const& pin);

    PinSetType mPinSetType;
    std::shared_ptr<cPinSet> mPinSet;
    std::shared_ptr<cPin> mEarlierValue;
};

} // namespace zopVolumeApp
