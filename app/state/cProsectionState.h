#pragma once

#include "app/state/cPinState.h"
#include "app/state/sStateCamera.h"
#include "core/cString.h"
#include "core/cVersion.h"

#include "json11.hpp"

#include <memory>
#include <vector>

namespace Quoravex
{

// The active prosection of a state: which one ("<series name>.<prosection
// identifier>" and the series version), which of its own pins are shown and
// labelled, the camera of the prosection view and the user's prosection pins.
class cProsectionState
{
public:
    cProsectionState() = default;
    explicit cProsectionState(json11::Json const& json);
    // Copies pin values and the user pins; no pin object is shared.
    cProsectionState(cProsectionState const& other);
    cProsectionState& operator=(cProsectionState const& other) = delete;

    json11::Json toJSON() const;
    // Identifier and version empty, camera zero, no pins.
    void clear();
    // The dataset manager's active prosection, its shown pins, the prosection
    // view's camera and the user's prosection pins; cleared when none is active.
    void saveState();
    // Shows the stored pins of the named prosection, sets the camera and
    // activates the prosection; the user pins follow once that prosection has
    // loaded. Unknown series, versions or prosections change nothing.
    void applyState() const;
    void applyCamera() const;
    // No active prosection and the prosection view reset.
    static void closeProsection();

    zopCore::cString mIdentifier;
    zopCore::cVersion mVersion;
    // Pins of type 2: the prosection's own pins that were shown, with their label flags.
    std::vector<std::shared_ptr<zopVolumeApp::cPin>> mPins;
    std::shared_ptr<cPinState> mUserPins;
    sStateCamera mCamera;

private:
    void readPins(json11::Json const& pins);
};

} // namespace Quoravex
