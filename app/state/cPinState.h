#pragma once

#include "volumeapp/PinTypes.h"

#include "json11.hpp"

#include <memory>
#include <vector>

namespace zopVolumeApp
{
class cPin;
}

namespace Quoravex
{

// The pins of one pin set of the application pin manager: the user's pins of
// the 3D view (type 3) or of the prosection view (type 4).
class cPinState
{
public:
    using PinList = std::vector<std::shared_ptr<zopVolumeApp::cPin>>;

    // Outside states may list at most this many pins; the rest are skipped.
    static constexpr size_t kMaximumPins = 10000;

    explicit cPinState(zopVolumeApp::PinSetType type) : mType(type) {}
    // Pins of the type read from an array of pin objects; each is attached to
    // its structure of the term database when it names one.
    cPinState(zopVolumeApp::PinSetType type, json11::Json const& json);
    // A copy holds copies of the pins, never the same pin objects.
    cPinState(cPinState const& other);
    cPinState& operator=(cPinState const& other) = delete;

    json11::Json toJSON() const;
    // The visible pins of the pin manager's set of the type, copied.
    void saveState();
    // Replaces the pins of the pin manager's set of the type with copies of these.
    void applyState() const;

    zopVolumeApp::PinSetType getType() const { return mType; }
    PinList const& getPins() const { return mPins; }
    void setPins(PinList pins) { mPins = std::move(pins); }

private:
    zopVolumeApp::PinSetType mType;
    PinList mPins;
};

// Copies of the pins.
cPinState::PinList copyPins(cPinState::PinList const& pins);

} // namespace Quoravex
