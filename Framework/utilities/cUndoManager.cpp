#include "utilities/cUndoManager.h"

#include "utilities/cGroupUndoable.h"
#include "utilities/cUndoable.h"

#include <algorithm>

namespace zopUtilities
{

namespace
{

// Suspends recording for the lifetime of the guard, also when a step throws.
class cSuspension
{
public:
    explicit cSuspension(cUndoManager& manager) : mManager(manager) { mManager.suspendRecording(); }
    ~cSuspension() { mManager.resumeRecording(); }

private:
    cUndoManager& mManager;
};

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
    for (size_t i = mDone; i < mHistory.size(); ++i)
        mTotalSize -= mHistory[i]->getSize();
    mHistory.resize(mDone);
    mHistory.push_back(undoable);
    mTotalSize += undoable->getSize();
    ++mDone;
}

void cUndoManager::trimToLimit()
{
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
    if (mSuspensions == 0)
        return false;
    return --mSuspensions == 0;
}

void cUndoManager::undo()
{
    if (mDone == 0)
        return;
    std::shared_ptr<cUndoable> step = mHistory[--mDone];
    {
        cSuspension suspension(*this);
        step->undo();
    }
    updateStates();
}

void cUndoManager::redo()
{
    if (mDone >= mHistory.size())
        return;
    std::shared_ptr<cUndoable> step = mHistory[mDone++];
    {
        cSuspension suspension(*this);
        step->redo();
    }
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
    if (counts && std::find(mOpenGroups.begin(), mOpenGroups.end(), true) == mOpenGroups.end())
        mGroup = std::make_shared<cGroupUndoable>(undoTitle, redoTitle);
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
    std::shared_ptr<cGroupUndoable> group = std::move(mGroup);
    mGroup.reset();
    // Its steps were recorded while recording ran, so it is kept even when the
    // group ends during a suspension.
    if (!group->isEmpty())
        record(group);
}

void cUndoManager::updateStates()
{
    if (mDone > 0)
        setUndoState(true, mHistory[mDone - 1]->getUndoTitle());
    else
        setUndoState(false, mDefaultUndoTitle);
    if (mDone < mHistory.size())
        setRedoState(true, mHistory[mDone]->getRedoTitle());
    else
        setRedoState(false, mDefaultRedoTitle);
}

void cUndoManager::setUndoState(bool available, zopCore::cString const& title)
{
    if (mUndoAvailable != available)
    {
        mUndoAvailable = available;
        mUndoAvailableEvent.fire(available);
    }
    if (mUndoTitle != title)
    {
        mUndoTitle = title;
        mUndoTitleEvent.fire(mUndoTitle);
    }
}

void cUndoManager::setRedoState(bool available, zopCore::cString const& title)
{
    if (mRedoAvailable != available)
    {
        mRedoAvailable = available;
        mRedoAvailableEvent.fire(available);
    }
    if (mRedoTitle != title)
    {
        mRedoTitle = title;
        mRedoTitleEvent.fire(mRedoTitle);
    }
}

} // namespace zopUtilities
