/*
 * Holds the rules for display-state bits that do not depend on how a model stores its states. The
 * bit setters widen their mask through addImpliedFlags, drop objects whose state lacks the
 * available bit, and hand the full new state to the model's setState. The event class folds
 * successive changes of an object into one entry with its first old and its latest new state.
 */
#include "morphidex/cIdentifiableObjectStateModel.h"

namespace zopMorphidex
{

cIdentifiableObjectStateModelEvent::cIdentifiableObjectStateModelEvent(ObjectId id, uint8_t newState,
                                                                       uint8_t oldState)
{
    mChanges.emplace(id, sStateChange{newState, oldState});
}

void cIdentifiableObjectStateModelEvent::addChange(ObjectId id, uint8_t newState, uint8_t oldState)
{
    // Changes must arrive in the order they happened. 1 to 3 followed by 3 to 7 becomes 1 to 7; 1
    // to 3 followed by 3 to 1 leaves no entry.
    auto found = mChanges.find(id);
    if (found == mChanges.end())
        mChanges.emplace(id, sStateChange{newState, oldState});
    else if (found->second.mOldState == newState)
        mChanges.erase(found);
    else
        found->second.mNewState = newState;
}

void cIdentifiableObjectStateModelEvent::addChanges(std::vector<ObjectId> const& ids, uint8_t newState,
                                                    uint8_t oldState)
{
    for (ObjectId id : ids)
        addChange(id, newState, oldState);
}

void cIdentifiableObjectStateModelEvent::merge(cIdentifiableObjectStateModelEvent const& other)
{
    for (auto const& [id, change] : other.mChanges)
        addChange(id, change.mNewState, change.mOldState);
}

uint8_t withImpliedFlags(uint8_t mask, bool on)
{
    // Visible is tested after highlighted and pinned so that the bits chain: switching on 4 gives
    // 7. Switching off runs the other way: 2 gives 14, so hiding an object in state 7 leaves 1.
    if (on)
    {
        if (mask & (kStateHighlighted | kStatePinned))
            mask |= kStateVisible;
        if (mask & kStateVisible)
            mask |= kStateAvailable;
    }
    else if (mask & kStateAvailable)
        mask = 15;
    else if (mask & kStateVisible)
        mask |= kStateHighlighted | kStatePinned;
    return mask;
}

cIdentifiableObjectStateModel::~cIdentifiableObjectStateModel() = default;

bool cIdentifiableObjectStateModel::testFlags(ObjectId id, uint8_t mask) const
{
    return (getState(id) & mask) != 0;
}

void cIdentifiableObjectStateModel::addImpliedFlags(uint8_t& mask, bool on) const
{
    mask = withImpliedFlags(mask, on);
}

void cIdentifiableObjectStateModel::setFlags(ObjectId id, uint8_t mask, bool on)
{
    addImpliedFlags(mask, on);
    uint8_t state = getState(id);
    if (!(state & kStateAvailable))
        return;
    setState(id, on ? static_cast<uint8_t>(state | mask) : static_cast<uint8_t>(state & ~mask));
}

void cIdentifiableObjectStateModel::setObjectState(ObjectId id, uint8_t state)
{
    // Unlike setFlags, this does not test the available bit, so it can bring an object in state 0
    // into the display.
    setState(id, state);
}

void cIdentifiableObjectStateModel::setHighlighted(ObjectId id, bool on)
{
    setFlags(id, kStateHighlighted, on);
}

void cIdentifiableObjectStateModel::setVisible(ObjectId id, bool on)
{
    setFlags(id, kStateVisible, on);
}

} // namespace zopMorphidex
