/*
 * Keeps one state byte per object id and tells listeners what changed, either at once or as one
 * merged event per batch. setState and the methods built on setAll write the bytes and then pass
 * on the old and new values; while a batch is open these go into the batch instead of to the
 * listeners. beginChanges and endChanges nest, and the outermost endChanges fires what was
 * gathered.
 */
#include "morphidex/cMemoryIdentifiableObjectStateModel.h"

#include <algorithm>

namespace zopMorphidex
{

cMemoryIdentifiableObjectStateModel::cMemoryIdentifiableObjectStateModel(size_t size) : mStates(size, 0) {}

std::unique_ptr<cIdentifiableObjectStateModel> cMemoryIdentifiableObjectStateModel::clone() const
{
    auto copy = std::make_unique<cMemoryIdentifiableObjectStateModel>(mStates.size());
    copy->mStates = mStates;
    return copy;
}

uint8_t cMemoryIdentifiableObjectStateModel::getState(ObjectId id) const
{
    return id < mStates.size() ? mStates[id] : 0;
}

void cMemoryIdentifiableObjectStateModel::setState(ObjectId id, uint8_t state)
{
    if (id >= mStates.size())
        return;
    addImpliedFlags(state, true);
    uint8_t old = mStates[id];
    if (state == old)
        return;
    mStates[id] = state;
    ++mModifications;
    if (mBatch)
        mBatch->addChange(id, state, old);
    else
        mStateChangedEvent.fire(cIdentifiableObjectStateModelEvent(id, state, old));
}

size_t cMemoryIdentifiableObjectStateModel::countObjectsWithFlags(uint8_t mask) const
{
    size_t count = 0;
    // Id 0 is left out, as the structure model uses it to mean no object.
    for (size_t id = 1; id < mStates.size(); ++id)
        if (mStates[id] & mask)
            ++count;
    return count;
}

std::vector<ObjectId> cMemoryIdentifiableObjectStateModel::getObjectsWithFlags(uint8_t mask) const
{
    std::vector<ObjectId> ids;
    for (size_t id = 1; id < mStates.size(); ++id)
        if (mStates[id] & mask)
            ids.push_back(static_cast<ObjectId>(id));
    return ids;
}

void cMemoryIdentifiableObjectStateModel::clearStates()
{
    std::fill(mStates.begin(), mStates.end(), 0);
}

void cMemoryIdentifiableObjectStateModel::clearHighlighting()
{
    setAll(kStateHighlighted, false);
}

void cMemoryIdentifiableObjectStateModel::setAllVisible(bool on)
{
    setAll(kStateVisible, on);
}

void cMemoryIdentifiableObjectStateModel::setAll(uint8_t mask, bool on)
{
    addImpliedFlags(mask, on);
    cIdentifiableObjectStateModelEvent changes;
    for (size_t id = 1; id < mStates.size(); ++id)
    {
        uint8_t old = mStates[id];
        uint8_t state = on ? static_cast<uint8_t>(old | mask) : static_cast<uint8_t>(old & ~mask);
        // An object whose state is 0 is left as it is, even when flags are switched on. With a
        // mask of 2 and on true, 0 stays 0, 1 becomes 3 and 3 causes no change.
        if (old == 0 || state == old)
            continue;
        changes.addChange(static_cast<ObjectId>(id), state, old);
        mStates[id] = state;
    }
    ++mModifications;
    report(changes);
}

void cMemoryIdentifiableObjectStateModel::report(cIdentifiableObjectStateModelEvent const& changes)
{
    if (changes.isEmpty())
        return;
    if (mBatch)
        mBatch->merge(changes);
    else
        mStateChangedEvent.fire(changes);
}

void cMemoryIdentifiableObjectStateModel::beginChanges()
{
    if (mBatchDepth++ == 0)
        mBatch.emplace();
}

void cMemoryIdentifiableObjectStateModel::endChanges()
{
    if (mBatchDepth <= 0 || --mBatchDepth > 0)
        return;
    // The batch is taken out and closed before the listeners run, so a state they set in response
    // is fired as its own event rather than added to a batch already being delivered.
    cIdentifiableObjectStateModelEvent batch = std::move(*mBatch);
    mBatch.reset();
    if (!batch.isEmpty())
        mStateChangedEvent.fire(batch);
}

} // namespace zopMorphidex
