#include "utilities/cUndoGroup.h"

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

cUndoGroup::~cUndoGroup()
{
    if (auto manager = mManager.lock())
        manager->endGroup();
}

} // namespace zopUtilities
