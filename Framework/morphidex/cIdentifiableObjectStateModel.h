#pragma once

#include "core/EventBase.h"
#include "morphidex/MorphidexTypes.h"

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

namespace zopMorphidex
{

// Display-state bits of an identifiable object. Highlighted and pinned imply
// visible, visible implies available; a state of 0 takes no part in the display
// and no bit operation changes it. The four high bits carry no meaning.
constexpr uint8_t kStateAvailable = 1;
constexpr uint8_t kStateVisible = 2;
constexpr uint8_t kStateHighlighted = 4;
constexpr uint8_t kStatePinned = 8;

struct sStateChange
{
    uint8_t mNewState = 0;
    uint8_t mOldState = 0;
};

// The changes of one report, at most one per object, in ascending id order.
class cIdentifiableObjectStateModelEvent
{
public:
    using ChangeMap = std::map<ObjectId, sStateChange>;

    cIdentifiableObjectStateModelEvent() = default;
    cIdentifiableObjectStateModelEvent(ObjectId id, uint8_t newState, uint8_t oldState);

    // Merges one change: a change back to an entry's old state cancels the entry.
    void addChange(ObjectId id, uint8_t newState, uint8_t oldState);
    void addChanges(std::vector<ObjectId> const& ids, uint8_t newState, uint8_t oldState);
    void merge(cIdentifiableObjectStateModelEvent const& other);
    bool isEmpty() const { return mChanges.empty(); }
    ChangeMap& getChanges() { return mChanges; }
    ChangeMap const& getChanges() const { return mChanges; }

private:
    ChangeMap mChanges;
};

// The display states of the identifiable objects of a dataset, by object id.
// Implementations hold the states for ids 0 to N-1 and report every real change
// through mStateChangedEvent, merged into one event between the outermost
// beginChanges and endChanges.
class cIdentifiableObjectStateModel
{
public:
    using StateChangedEvent = zopCore::EventBase<cIdentifiableObjectStateModelEvent const&>;

    cIdentifiableObjectStateModel() = default;
    cIdentifiableObjectStateModel(cIdentifiableObjectStateModel const&) = delete;
    cIdentifiableObjectStateModel& operator=(cIdentifiableObjectStateModel const&) = delete;
    virtual ~cIdentifiableObjectStateModel();

    // A model of the same kind with equal states, no listeners and no batch.
    virtual std::unique_ptr<cIdentifiableObjectStateModel> clone() const = 0;
    virtual uint8_t getState(ObjectId id) const = 0;
    // Stores the state with its implied bits and reports a real change.
    virtual void setState(ObjectId id, uint8_t state) = 0;
    virtual bool testFlags(ObjectId id, uint8_t mask) const;
    // Switches the bits (with the bits they imply, or that need them) on or off;
    // an object that takes no part is left alone.
    virtual void setFlags(ObjectId id, uint8_t mask, bool on);
    virtual void addImpliedFlags(uint8_t& mask, bool on) const;
    virtual size_t countObjectsWithFlags(uint8_t mask) const = 0;
    virtual std::vector<ObjectId> getObjectsWithFlags(uint8_t mask) const = 0;
    // Every state becomes 0, without an event.
    virtual void clearStates() = 0;
    virtual void clearHighlighting() = 0;
    virtual void setAllVisible(bool on) = 0;
    virtual void setObjectState(ObjectId id, uint8_t state);
    virtual void setHighlighted(ObjectId id, bool on);
    virtual void setVisible(ObjectId id, bool on);
    virtual void beginChanges() = 0;
    virtual void endChanges() = 0;

    bool isAvailable(ObjectId id) const { return (getState(id) & kStateAvailable) != 0; }
    bool isVisible(ObjectId id) const { return (getState(id) & kStateVisible) != 0; }
    bool isHighlighted(ObjectId id) const { return (getState(id) & kStateHighlighted) != 0; }

    StateChangedEvent mStateChangedEvent;
};

// The mask with the bits it implies added (on) or with the bits that need it
// added (off).
uint8_t withImpliedFlags(uint8_t mask, bool on);

} // namespace zopMorphidex
