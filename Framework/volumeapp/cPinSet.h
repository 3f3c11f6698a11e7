#pragma once

#include "core/EventBase.h"
#include "core/ListChangeType.h"
#include "core/cMutex.h"
#include "core/cString.h"
#include "math/RigidBodyTransformT.h"
#include "math/Vector3.h"
#include "morphidex/MorphidexTypes.h"
#include "utilities/cUUID.h"
#include "volumeapp/PinTypes.h"
#include "volumeapp/cPin.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace zopVolumeApp
{

class cPinScene;
class cPinStateApplier;
class cVolumeAppDataset;

// An ordered, observable collection of pins of one kind. Each change of a member
// pin becomes a list event (type 2) unless a pin edit is open; the set keeps the
// subset of visible members. Operations that change the list hold the set's
// recursive lock for their whole run, events included, so listeners run under
// it: they must stay short and never wait for another thread.
class cPinSet
{
public:
    using ListEvent = zopCore::EventBase<zopCore::ListChangeType, PinPtr>;
    using PinFunction = std::function<void(PinPtr const&)>;
    using LockPtr = std::shared_ptr<zopCore::cMutex>;

    cPinSet(zopCore::cString name, PinSetType pinSetType, std::shared_ptr<cPinStateApplier> stateApplier,
            std::shared_ptr<cVolumeAppDataset> dataset);
    virtual ~cPinSet();
    cPinSet(cPinSet const&) = delete;
    cPinSet& operator=(cPinSet const&) = delete;

    ListEvent& getListWillChangeEvent() { return mListWillChangeEvent; }
    ListEvent& getListChangedEvent() { return mListChangedEvent; }
    zopCore::EventBase<>& getGraphicsChangedEvent() { return mGraphicsChangedEvent; }
    zopCore::EventBase<>& getVisiblePinsChangedEvent() { return mVisiblePinsChangedEvent; }

    PinSetType getPinSetType() const { return mPinSetType; }
    zopCore::cString const& getName() const { return mName; }
    std::shared_ptr<cPinStateApplier> getPinStateApplier() const { return mStateApplier; }
    void setPinStateApplier(std::shared_ptr<cPinStateApplier> stateApplier);
    // Empty once the dataset is gone: a set refers to its dataset without owning
    // it, since the dataset owns its own pin set.
    std::shared_ptr<cVolumeAppDataset> getDataset() const { return mDataset.lock(); }
    virtual void setDataset(std::shared_ptr<cVolumeAppDataset> dataset);

    // The lock of the set; the pin manager shares one lock among its sets.
    LockPtr getLock() const { return mLock; }
    void setLock(LockPtr lock);

    std::vector<PinPtr> const& getPins() const { return mPins; }
    // The first member with that id, letter case ignored; empty when none.
    PinPtr findPin(zopUtilities::cUUID const& pinId) const;
    // Position of the member with that address, -1 when absent.
    virtual int indexOf(PinPtr const& pin) const;
    virtual bool contains(PinPtr const& pin) const;

    void addPin(PinPtr const& pin);
    void addPins(std::vector<PinPtr> const& pins);
    void removePin(PinPtr const& pin);
    // The member count, with nothing done, when the index is out of range.
    size_t removePinAt(size_t index);
    void removeAllPins();

    // Calls the function for each member in order, over a copy of the list.
    void forEachPin(PinFunction const& function) const;
    // The same over the visible members, in address order.
    void forEachVisiblePin(PinFunction const& function) const;

    // Hands the state and the set to the set's state applier.
    void setPinsState(PinState state);

    // Assigns a new value to a member inside one list pair of type 2.
    void updatePin(PinPtr const& pin, cPin const& value);
    // Re-attaches a member to a structure; position and direction are given in
    // scene space and stored in the frame of the model the pin hangs on.
    void movePin(PinPtr const& pin, uint16_t structureId, zopMorphidex::StructurePtr const& structure,
                 zopCore::cString const& label, zopMath::Vector3<float> const& position,
                 zopMath::Vector3<float> const& direction,
                 zopMath::RigidBodyTransformT<float> const& modelTransform = {});

    // While a pin edit is open, member changes give no list events; its end
    // reports one change (will-change with the snapshot) when the label or the
    // structure id changed.
    void startPinEdit(PinPtr const& pin, std::shared_ptr<cPinScene> scene);
    void endPinEdit();
    PinPtr getHeldPin() const { return mHeldPin; }

protected:
    // Appends without events or lock and starts following the pin.
    virtual void insertPin(PinPtr const& pin);

private:
    void connectPin(PinPtr const& pin);
    void disconnectPin(PinPtr const& pin);
    void onPinWillChange(PinPtr const& pin);
    void onPinChanged(PinPtr const& pin);
    void updateVisible(PinPtr const& pin);
    void eraseVisible(PinPtr const& pin);

    ListEvent mListWillChangeEvent;
    ListEvent mListChangedEvent;
    zopCore::EventBase<> mGraphicsChangedEvent;
    zopCore::EventBase<> mVisiblePinsChangedEvent;
    std::vector<PinPtr> mPins;
    std::set<PinPtr> mVisiblePins;
    PinSetType mPinSetType;
    zopCore::cString mName;
    std::shared_ptr<cPinStateApplier> mStateApplier;
    std::weak_ptr<cVolumeAppDataset> mDataset;
    PinPtr mHeldPin;
    PinPtr mHeldPinSnapshot;
    std::shared_ptr<cPinScene> mEditScene;
    LockPtr mLock;
};

} // namespace zopVolumeApp
