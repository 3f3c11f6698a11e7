#include "app/state/cUndoGroup.h"

#include "app/base/QRXProperty.h"
#include "app/state/StateJSON.h"
#include "app/state/cUndoManager.h"

namespace Quoravex
{

namespace
{

std::shared_ptr<zopUtilities::cUndoManager> publishedUndoManager()
{
    auto manager = QRXPropertyStore::getProperty<std::shared_ptr<cUndoManager>>(QRXProperty::kUndoManager);
    if (!manager)
        logStateProblem("no undo manager for an undo group");
    return manager;
}

} // namespace

cUndoGroup::cUndoGroup(int undoTitleId, int redoTitleId)
    : zopUtilities::cUndoGroup(publishedUndoManager(), undoTitleId, redoTitleId)
{
}

cUndoGroup::cUndoGroup(zopCore::cString const& undoTitle, zopCore::cString const& redoTitle)
    : zopUtilities::cUndoGroup(publishedUndoManager(), undoTitle, redoTitle)
{
}

} // namespace Quoravex
