/*
 * Looks up the application's undo manager each time a group is constructed and hands it to the
 * base class, which does the grouping.
 */
#include "app/state/cUndoGroup.h"

#include "app/state/StateJSON.h"
#include "app/state/cStateServices.h"
#include "app/state/cUndoManager.h"

namespace Quoravex
{

namespace
{

std::shared_ptr<zopUtilities::cUndoManager> applicationUndoManager()
{
    std::shared_ptr<zopUtilities::cUndoManager> manager = cStateServices::get().mUndoManager.lock();
    // The null pointer is still returned and passed on to the base constructor.
    if (!manager)
        logStateProblem("no undo manager for an undo group");
    return manager;
}

} // namespace

cUndoGroup::cUndoGroup(int undoTitleId, int redoTitleId)
    : zopUtilities::cUndoGroup(applicationUndoManager(), undoTitleId, redoTitleId)
{
}

cUndoGroup::cUndoGroup(zopCore::cString const& undoTitle, zopCore::cString const& redoTitle)
    : zopUtilities::cUndoGroup(applicationUndoManager(), undoTitle, redoTitle)
{
}

} // namespace Quoravex
