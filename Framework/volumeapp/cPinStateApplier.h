#pragma once

#include "volumeapp/PinTypes.h"

namespace zopVolumeApp
{

class cPinSet;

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

} // namespace zopVolumeApp
