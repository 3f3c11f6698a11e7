#pragma once

#include "morphidex/MorphidexTypes.h"
#include "volumeapp/cPinSet.h"

#include "json11.hpp"

#include <cstdint>
#include <map>
#include <memory>

namespace zopMorphidex
{
class cMorphidexStateModel;
}

namespace zopVolumeApp
{

// The dataset's own pins: read from the "pins" array of its pins file, each
// attached to its structure, hidden until shown, and indexed by structure object
// (the pin indexed last for an object wins).
class cMorphidexPinSet : public cPinSet
{
public:
    using StateModelPtr = std::shared_ptr<zopMorphidex::cMorphidexStateModel>;

    cMorphidexPinSet(zopCore::cString name, PinSetType pinSetType,
                     std::shared_ptr<cPinStateApplier> stateApplier,
                     std::shared_ptr<cVolumeAppDataset> dataset);
    ~cMorphidexPinSet() override;

    // The anatomy state model that maps structure ids to objects and holds the
    // term database; setting it indexes every member again.
    StateModelPtr getStateModel() const { return mStateModel; }
    void setStateModel(StateModelPtr stateModel);

    // Reads the pins in array order; elements that are not objects give pins
    // with default values.
    void loadPins(json11::Json const& pins);

    PinPtr getPinForObject(uint16_t objectId) const;
    PinPtr getPinForStructure(uint16_t structureId) const;

    // Dataset pins keep their place on a model without following its enabled
    // flag: their graphical pins are detached from it.
    void addPinScene(std::shared_ptr<cPinScene> const& scene) override;

protected:
    void insertPin(PinPtr const& pin) override;

private:
    void detachGraphicalPin(PinPtr const& pin, std::shared_ptr<cPinScene> const& scene) const;
    void onListWillChange(zopCore::ListChangeType type, PinPtr const& pin);
    uint16_t objectIdOf(PinPtr const& pin) const;
    void index(PinPtr const& pin);

    StateModelPtr mStateModel;
    std::map<uint16_t, PinPtr> mPinByObject;
};

} // namespace zopVolumeApp
