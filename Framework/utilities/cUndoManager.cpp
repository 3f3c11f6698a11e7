/*
 * Keeps the undo history as one vector split by a done count: steps below the count can be undone,
 * the rest redone. A new step goes either into the open group or through record, which appends,
 * trims to the size budget and then refreshes flags and titles. Undo and redo move the count first
 * and then run the step with recording suspended, so changes the step itself causes are not
 * recorded. A closing group that holds steps enters the history through record like a single step.
 */
#include "utilities/cUndoManager.h"

#include "utilities/cGroupUndoable.h"
#include "utilities/cUndoable.h"

#include <algorithm>

namespace zopUtilities
{

namespace
{

// Sets a flag and its title, firing their events where they change.
void setState(bool available, zopCore::cString const& title, bool& currentAvailable,
              zopCore::cString& currentTitle, zopCore::EventBase<bool>& availableEvent,
              zopCore::EventBase<zopCore::cString const&>& titleEvent)
{
    // The stored value changes before its event fires, so a listener that asks the manager sees
    // the new state.
    if (currentAvailable != available)
    {
        currentAvailable = available;
        availableEvent.fire(available);
    }
    if (currentTitle != title)
    {
        currentTitle = title;
        titleEvent.fire(currentTitle);
    }
}

} // namespace

cUndoManager::cUndoManager(zopCore::cString defaultUndoTitle, zopCore::cString defaultRedoTitle)
    : mDefaultUndoTitle(std::move(defaultUndoTitle)), mDefaultRedoTitle(std::move(defaultRedoTitle)),
      mUndoTitle(mDefaultUndoTitle), mRedoTitle(mDefaultRedoTitle)
{
}

cUndoManager::~cUndoManager() = default;

void cUndoManager::addUndoable(std::shared_ptr<cUndoable> const& undoable)
{
    if (!isRecording() || !undoable)
        return;
    // Steps in an open group leave the history, flags and titles untouched until the outermost
    // counted group ends.
    if (mGroup)
    {
        mGroup->add(undoable);
        return;
    }
    record(undoable);
}

void cUndoManager::record(std::shared_ptr<cUndoable> const& undoable)
{
    append(undoable);
    trimToLimit();
    updateStates();
}

void cUndoManager::append(std::shared_ptr<cUndoable> const& undoable)
{
    // The undone steps are about to be cut off, so their sizes leave the total first. With five
    // steps and three done, steps 3 and 4 go, the new one lands at index 3 and the done count
    // becomes 4.
    for (size_t i = mDone; i < mHistory.size(); ++i)
        mTotalSize -= mHistory[i]->getSize();
    mHistory.resize(mDone);
    mHistory.push_back(undoable);
    mTotalSize += undoable->getSize();
    ++mDone;
}

void cUndoManager::trimToLimit()
{
    // Runs right after append, when every step is done, so dropping from the front never meets an
    // undone one. Sizes 600000, 300000 and 200000 total 1100000: the first is dropped and 500000
    // remain. A single step above the limit is dropped itself, leaving an empty history.
    size_t dropped = 0;
    while (mTotalSize > kSizeLimit && mDone > dropped)
    {
        mTotalSize -= mHistory[dropped]->getSize();
        ++dropped;
    }
    mHistory.erase(mHistory.begin(), mHistory.begin() + static_cast<std::ptrdiff_t>(dropped));
    mDone -= dropped;
}

bool cUndoManager::resumeRecording()
{
    // A surplus call returns false and keeps the count from going negative, which would leave
    // recording off.
    if (mSuspensions == 0)
        return false;
    return --mSuspensions == 0;
}

void cUndoManager::undo()
{
    if (mDone == 0)
        return;
    // The count drops first, so it is then the index of the step to undo: with three done, it
    // becomes 2 and step 2 is undone.
    --mDone;
    apply(mHistory[mDone], &cUndoable::undo);
}

void cUndoManager::redo()
{
    if (mDone >= mHistory.size())
        return;
    ++mDone;
    apply(mHistory[mDone - 1], &cUndoable::redo);
}

// The step is taken by value, so it stays alive while it runs even if its action clears the
// history.
void cUndoManager::apply(std::shared_ptr<cUndoable> step, void (cUndoable::*action)())
{
    // When the step throws, the history has still moved past it, and the flags
    // and titles must say so.
    suspendRecording();
    try
    {
        ((*step).*action)();
    }
    catch (...)
    {
        resumeRecording();
        updateStates();
        throw;
    }
    resumeRecording();
    updateStates();
}

void cUndoManager::clear()
{
    mHistory.clear();
    mDone = 0;
    mTotalSize = 0;
    updateStates();
}

void cUndoManager::beginGroup(zopCore::cString const& undoTitle, zopCore::cString const& redoTitle)
{
    bool counts = isRecording();
    // Only the first counted group creates the shared group object; nested ones add to it and
    // their titles are not used.
    if (counts && std::find(mOpenGroups.begin(), mOpenGroups.end(), true) == mOpenGroups.end())
        mGroup = std::make_shared<cGroupUndoable>(undoTitle, redoTitle);
    // An ignored begin is noted too, so that its end removes its own entry and not that of an
    // outer group.
    mOpenGroups.push_back(counts);
}

void cUndoManager::endGroup()
{
    if (mOpenGroups.empty())
        return;
    bool counted = mOpenGroups.back();
    mOpenGroups.pop_back();
    if (counted && std::find(mOpenGroups.begin(), mOpenGroups.end(), true) == mOpenGroups.end())
        closeGroup();
}

void cUndoManager::closeGroup()
{
    // The member is emptied before recording, so event listeners that add steps no longer reach
    // the finished group.
    std::shared_ptr<cGroupUndoable> group = std::move(mGroup);
    mGroup.reset();
    // Its steps were recorded while recording ran, so it is kept even when the
    // group ends during a suspension.
    if (!group->isEmpty())
        record(group);
}

void cUndoManager::updateStates()
{
    bool undoAvailable = mDone > 0;
    setState(undoAvailable, undoAvailable ? mHistory[mDone - 1]->getUndoTitle() : mDefaultUndoTitle,
             mUndoAvailable, mUndoTitle, mUndoAvailableEvent, mUndoTitleEvent);
    bool redoAvailable = mDone < mHistory.size();
    setState(redoAvailable, redoAvailable ? mHistory[mDone]->getRedoTitle() : mDefaultRedoTitle,
             mRedoAvailable, mRedoTitle, mRedoAvailableEvent, mRedoTitleEvent);
}

} // namespace zopUtilities
