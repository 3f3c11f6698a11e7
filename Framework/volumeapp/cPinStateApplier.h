#pragma once

#include "volumeapp/PinTypes.h"

#include <memory>

namespace zopVolumeApp
{

class cPinSet;
class cVolumeAppDataset;

// Applies a pin state to all pins of a set: shows or hides the pins or their
// labels. With remove on hide, hiding the pins removes them from the set.
class cPinStateApplier
{
public:
    explicit cPinStateApplier(bool removeOnHide) : mRemoveOnHide(removeOnHide) {}
    virtual ~cPinStateApplier() = default;

    bool isRemoveOnHide() const { return mRemoveOnHide; }

    // States outside 0..5 change nothing.
    virtual void setPinsState(PinState state, cPinSet& pinSet);

private:
    bool mRemoveOnHide;
};

// The applier of the dataset's own pins: showing and hiding them sets and
// clears state bit 8 on every object of the dataset's per-object state model
// (which pins show follows the objects' states); the label states act on the
// pins as in the base. Refers to the dataset without owning it.
class cDatasetPinStateApplier : public cPinStateApplier
{
public:
    explicit cDatasetPinStateApplier(std::shared_ptr<cVolumeAppDataset> const& dataset)
        : cPinStateApplier(true), mDataset(dataset)
    {
    }

    void setPinsState(PinState state, cPinSet& pinSet) override;

private:
    std::weak_ptr<cVolumeAppDataset> mDataset;
};

} // namespace zopVolumeApp
