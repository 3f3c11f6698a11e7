#pragma once

#include "core/EventBase.h"
#include "core/cString.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zopUtilities
{

class cGroupUndoable;
class cUndoable;

// The undo history: a list of steps, the first "done count" of them done, the
// rest undone. The sizes of the steps are kept within a budget by dropping the
// oldest ones.
//
// Recording starts suspended: nothing is recorded until resumeRecording is
// called once. Steps recorded between the outermost beginGroup and endGroup
// become one step. The availability flags and titles fire their events only when
// they change.
class cUndoManager
{
public:
    static constexpr size_t kSizeLimit = 1000000;

    cUndoManager(zopCore::cString defaultUndoTitle, zopCore::cString defaultRedoTitle);
    virtual ~cUndoManager();

    // Nothing while recording is suspended; into the open group while there is
    // one; otherwise drops the undone steps and appends the step.
    virtual void addUndoable(std::shared_ptr<cUndoable> const& undoable);
    // Lowers the suspension count; true exactly when recording resumes.
    virtual bool resumeRecording();
    void suspendRecording() { ++mSuspensions; }
    bool isRecording() const { return mSuspensions == 0; }

    void undo();
    void redo();
    void clear();

    // A group begun while recording is suspended is ignored, and so is its end.
    // An empty group records nothing.
    void beginGroup(zopCore::cString const& undoTitle, zopCore::cString const& redoTitle);
    void endGroup();

    bool isUndoAvailable() const { return mUndoAvailable; }
    bool isRedoAvailable() const { return mRedoAvailable; }
    zopCore::cString getUndoTitle() const { return mUndoTitle; }
    zopCore::cString getRedoTitle() const { return mRedoTitle; }

    zopCore::EventBase<bool>& getUndoAvailableEvent() { return mUndoAvailableEvent; }
    zopCore::EventBase<bool>& getRedoAvailableEvent() { return mRedoAvailableEvent; }
    zopCore::EventBase<zopCore::cString const&>& getUndoTitleEvent() { return mUndoTitleEvent; }
    zopCore::EventBase<zopCore::cString const&>& getRedoTitleEvent() { return mRedoTitleEvent; }

private:
    void record(std::shared_ptr<cUndoable> const& undoable);
    void append(std::shared_ptr<cUndoable> const& undoable);
    void trimToLimit();
    void closeGroup();
    // Runs undo or redo of a step with recording suspended, then updates the
    // flags and titles, also when the step throws.
    void apply(std::shared_ptr<cUndoable> step, void (cUndoable::*action)());
    // Undo offers the last done step, redo the first undone one; the events
    // fire where a flag or title changes.
    void updateStates();

    zopCore::cString mDefaultUndoTitle;
    zopCore::cString mDefaultRedoTitle;
    std::vector<std::shared_ptr<cUndoable>> mHistory;
    size_t mDone = 0;
    size_t mTotalSize = 0;
    int mSuspensions = 1;
    // One entry per open beginGroup: whether it counted (false when ignored).
    std::vector<bool> mOpenGroups;
    std::shared_ptr<cGroupUndoable> mGroup;
    bool mUndoAvailable = false;
    bool mRedoAvailable = false;
    zopCore::cString mUndoTitle;
    zopCore::cString mRedoTitle;
    zopCore::EventBase<bool> mUndoAvailableEvent;
    zopCore::EventBase<bool> mRedoAvailableEvent;
    zopCore::EventBase<zopCore::cString const&> mUndoTitleEvent;
    zopCore::EventBase<zopCore::cString const&> mRedoTitleEvent;
};

} // namespace zopUtilities
