#pragma once

#include "core/EventBase.h"
#include "core/ListChangeType.h"
#include "core/cMutex.h"
#include "core/cString.h"
#include "math/Color3.h"
#include "math/Vector3.h"
#include "ui/cColorPalette.h"
#include "utilities/cUUID.h"
#include "volumeapp/PinTypes.h"
#include "volumeapp/cPin.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zopGraphics
{
class cMeshNodeBase;
}

namespace zopVolumeApp
{

class cCombinedPinSets;
class cPinScene;
class cPinSet;
class cVolumeAppDataset;

// The owner of the application's pin sets, one per kind. Registered sets share
// one recursive lock; the manager keeps the selected pin, the pin colours and
// the labelling mode of new pins.
class cPinManager
{
public:
    using PinSetPtr = std::shared_ptr<cPinSet>;
    using PinSetEvent = zopCore::EventBase<PinSetPtr, PinSetType>;
    using PinSetListener = std::function<void(PinSetPtr, PinSetType)>;
    using PinSetPredicate = std::function<bool(PinSetType, PinSetPtr const&)>;
    using PinSetTypes = std::vector<PinSetType>;

    cPinManager();
    virtual ~cPinManager();
    cPinManager(cPinManager const&) = delete;
    cPinManager& operator=(cPinManager const&) = delete;

    zopCore::EventBase<int>& getModeChangedEvent() { return mModeChangedEvent; }
    PinSetEvent& getPinSetAddedEvent() { return mPinSetAddedEvent; }
    PinSetEvent& getPinSetRemovedEvent() { return mPinSetRemovedEvent; }
    zopCore::EventBase<PinPtr>& getSelectedPinChangedEvent() { return mSelectedPinChangedEvent; }

    // Registers the set under the type and lends it the shared lock. A set
    // already registered under the type is first removed as by removePinSet
    // (its listeners hear the removal and it gets a lock of its own again).
    void addPinSet(PinSetPtr const& pinSet, PinSetType type);
    void removePinSet(PinSetType type);
    PinSetPtr getPinSet(PinSetType type) const;
    // The registered sets of the types, in the given order; empty when none.
    std::shared_ptr<cCombinedPinSets> getPinSets(PinSetTypes const& types) const;
    PinSetPtr findPinSet(PinPtr const& pin) const;
    // The type the set is registered under; 1 when it is not registered.
    PinSetType getPinSetType(PinSetPtr const& pinSet) const;
    bool isPinSetOfTypes(PinSetPtr const& pinSet, PinSetTypes const& types) const;
    std::map<PinSetType, PinSetPtr> const& getPinSetMap() const { return mPinSets; }
    // The object codes of the types' graphical pins; with a predicate only those
    // of registered sets that pass it.
    std::vector<int> getPinSetCodes(PinSetTypes const& types, PinSetPredicate const& predicate = {}) const;
    static int getSceneObjectType(PinSetType type);
    // The pin direction and label normal of new pins in the scene; both zero
    // without a camera.
    static std::pair<zopMath::Vector3<float>, zopMath::Vector3<float>>
    getSceneDirections(cPinScene const& scene);
    // Connects the listener and calls it at once for every registered set.
    void connectPinSetAdded(void const* owner, PinSetListener const& listener);
    PinPtr findPin(zopUtilities::cUUID const& pinId, PinSetTypes const& types) const;
    void setPinsState(PinState state, PinSetTypes const& types);
    void setPinsState(PinState state, PinSetType type);
    virtual void hideAllPins();
    virtual void hideAllLabels();
    virtual void showAllLabels();
    std::shared_ptr<zopCore::cMutex> getSharedLock() const { return mSharedLock; }

    zopMath::Color3<float> getNewPinColor() const { return mNewPinColor; }
    void setNewPinColor(zopMath::Color3<float> const& color) { mNewPinColor = color; }
    std::shared_ptr<zopUI::cColorPalette> getPinColors() const { return mPinColors; }
    int getPinMode() const { return mPinMode; }
    void setPinMode(int mode);
    // Mode 0: the name of the pin's structure; mode 1: the smallest number whose
    // text is no other pin's label in the sets of the types; other modes: empty.
    zopCore::cString makePinLabel(PinPtr const& pin, int mode, PinSetTypes const& types) const;
    zopCore::cString makePinLabel(PinPtr const& pin, PinSetTypes const& types) const;
    zopCore::cString makePinLabel(PinPtr const& pin, PinSetType type) const;

    // Switches to the dataset: drops the dataset pins and the user's 3D pins of
    // the previous dataset, then registers the new dataset's pins and a new,
    // empty set of user 3D pins.
    void setDataset(std::shared_ptr<cVolumeAppDataset> const& dataset);
    std::shared_ptr<cVolumeAppDataset> const& getDataset() const { return mDataset; }
    // A new visible pin on the structure, added to the registered set of the
    // type; position and direction are given in scene space and stored in the
    // frame of the model node (or of the structure's model without one). Empty
    // when no set of the type is registered.
    PinPtr createPin(PinSetType type, uint16_t structureId, zopCore::cString const& label,
                     zopMath::Vector3<float> const& position, zopMath::Vector3<float> const& direction,
                     std::shared_ptr<zopGraphics::cMeshNodeBase> const& modelNode);

    PinPtr getSelectedPin() const { return mSelectedPin; }
    PinSetPtr getSelectedPinSet() const { return mSelectedPinSet; }
    void selectPin(PinPtr const& pin);
    void deleteSelectedPin();

private:
    void onListChanged(zopCore::ListChangeType type, PinPtr const& pin);
    void applyToAll(PinState state);

    zopCore::EventBase<int> mModeChangedEvent;
    PinSetEvent mPinSetAddedEvent;
    PinSetEvent mPinSetRemovedEvent;
    zopCore::EventBase<PinPtr> mSelectedPinChangedEvent;
    std::map<PinSetType, PinSetPtr> mPinSets;
    zopMath::Color3<float> mNewPinColor{1.0f, 0.0f, 0.0f};
    std::shared_ptr<zopUI::cColorPalette> mPinColors;
    int mPinMode = 0;
    PinPtr mSelectedPin;
    PinSetPtr mSelectedPinSet;
    std::shared_ptr<zopCore::cMutex> mSharedLock;
    std::shared_ptr<cVolumeAppDataset> mDataset;
};

} // namespace zopVolumeApp
