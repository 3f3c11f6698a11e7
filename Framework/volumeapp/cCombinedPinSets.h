#pragma once

#include "utilities/cUUID.h"
#include "volumeapp/PinTypes.h"
#include "volumeapp/cPin.h"

#include <functional>
#include <memory>
#include <vector>

namespace zopVolumeApp
{

class cGraphicalPin;
class cPinScene;
class cPinSet;

// A view joining the pin sets of the kinds a view shows. The joined list is
// cached until a member set's list changes. Meant for the main thread.
class cCombinedPinSets
{
public:
    using PinFunction = std::function<void(PinPtr const&)>;

    explicit cCombinedPinSets(std::vector<std::shared_ptr<cPinSet>> pinSets);
    virtual ~cCombinedPinSets();
    cCombinedPinSets(cCombinedPinSets const&) = delete;
    cCombinedPinSets& operator=(cCombinedPinSets const&) = delete;

    std::vector<std::shared_ptr<cPinSet>> const& getPinSets() const { return mPinSets; }
    // The members of the first set, then those of the second, and so on.
    std::vector<PinPtr> const& getPins();
    PinPtr findPin(zopUtilities::cUUID const& pinId);
    void forEachPin(PinFunction const& function);
    void forEachVisiblePin(PinFunction const& function) const;
    void removeAllPins();
    // Each set's state applier with the state and that set.
    void setPinsState(PinState state);
    // The first drawing of the pin in the scene among the joined sets; empty
    // when none of them draws it there.
    std::shared_ptr<cGraphicalPin> getGraphicalPin(PinPtr const& pin,
                                                   std::shared_ptr<cPinScene> const& scene) const;

private:
    std::vector<std::shared_ptr<cPinSet>> mPinSets;
    std::vector<PinPtr> mPins;
    bool mPinsValid = false;
};

} // namespace zopVolumeApp
