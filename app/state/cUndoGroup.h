#pragma once

#include "utilities/cUndoGroup.h"

namespace Quoravex
{

// Opens a group on the application undo manager for its lifetime: what is
// recorded meanwhile becomes one step with the titles of the two string ids,
// or the two texts. Without the application's undo manager it logs and does nothing.
class cUndoGroup : public zopUtilities::cUndoGroup
{
public:
    cUndoGroup(int undoTitleId, int redoTitleId);
    cUndoGroup(zopCore::cString const& undoTitle, zopCore::cString const& redoTitle);
};

} // namespace Quoravex
