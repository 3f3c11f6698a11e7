#pragma once

#include "core/cString.h"

#include <memory>

namespace zopUtilities
{

class cUndoManager;

// Opens an undo group for its lifetime: the constructor calls the manager's
// beginGroup, the destructor its endGroup. It holds the manager weakly, so a
// group that outlives its manager ends harmlessly.
class cUndoGroup
{
public:
    cUndoGroup(std::shared_ptr<cUndoManager> const& manager, zopCore::cString const& undoTitle,
               zopCore::cString const& redoTitle);
    // The titles are the string-table texts of the two ids.
    cUndoGroup(std::shared_ptr<cUndoManager> const& manager, int undoTitleId, int redoTitleId);
    ~cUndoGroup();

    cUndoGroup(cUndoGroup const&) = delete;
    cUndoGroup& operator=(cUndoGroup const&) = delete;

private:
    std::weak_ptr<cUndoManager> mManager;
};

} // namespace zopUtilities
