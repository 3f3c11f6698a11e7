#pragma once

#include <cstdint>

namespace zopVolumeApp
{

// The kind of a pin set, stored in each of its pins.
enum PinSetType : uint8_t
{
    kPinSetTypeDataset = 1,        // "DatasetPins"
    kPinSetTypeProsection = 2,     // "ProsectionPins"
    kPinSetTypeUser3D = 3,         // "User3DPins"
    kPinSetTypeUserProsection = 4, // "UserProsectionPins"
};

// What a pin state applier does to all pins of a set at once; other values do
// nothing.
enum PinState : int
{
    kPinStateHidePins = 0,
    kPinStateShowPins = 1,
    kPinStateHideAllLabels = 2,
    kPinStateHideVisibleLabels = 3,
    kPinStateShowAllLabels = 4,
    kPinStateShowVisibleLabels = 5,
};

// How a pin's label came about.
enum PinLabelMode : int
{
    kPinLabelCustom = 0,
    kPinLabelStructureText = 1,
    kPinLabelUndecided = 2,
};

} // namespace zopVolumeApp
