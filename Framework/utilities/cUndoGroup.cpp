/*
 * Ties an undo group to a scope: construction opens it and destruction closes it, so each begin is
 * paired with an end even when an exception leaves the scope. A null manager makes both do
 * nothing.
 */
#include "utilities/cUndoGroup.h"

#include "core/cNativeLocalization.h"
#include "utilities/cUndoManager.h"

namespace zopUtilities
{

cUndoGroup::cUndoGroup(std::shared_ptr<cUndoManager> const& manager, zopCore::cString const& undoTitle,
                       zopCore::cString const& redoTitle)
    : mManager(manager)
{
    if (manager)
        manager->beginGroup(undoTitle, redoTitle);
}

cUndoGroup::cUndoGroup(std::shared_ptr<cUndoManager> const& manager, int undoTitleId, int redoTitleId)
    : cUndoGroup(manager, zopCore::cNativeLocalization::getString(undoTitleId),
                 zopCore::cNativeLocalization::getString(redoTitleId))
{
}

cUndoGroup::~cUndoGroup()
{
    // The lock fails for a manager that was null or is already destroyed, and then there is no
    // group to end.
    if (auto manager = mManager.lock())
        manager->endGroup();
}

} // namespace zopUtilities
