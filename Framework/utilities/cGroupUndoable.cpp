/*
 * Passes redo, undo and size requests on to the steps it shares ownership of, so a group can
 * itself be a step in another group.
 */
#include "utilities/cGroupUndoable.h"

namespace zopUtilities
{

cGroupUndoable::cGroupUndoable(zopCore::cString undoTitle, zopCore::cString redoTitle)
    : cUndoable(nullptr), mUndoTitle(std::move(undoTitle)), mRedoTitle(std::move(redoTitle))
{
}

void cGroupUndoable::add(std::shared_ptr<cUndoable> undoable)
{
    if (undoable)
        mUndoables.push_back(std::move(undoable));
}

void cGroupUndoable::redo()
{
    for (auto const& undoable : mUndoables)
        undoable->redo();
}

void cGroupUndoable::undo()
{
    // Backwards, because a later step may have been made on the result of an earlier one.
    for (auto it = mUndoables.rbegin(); it != mUndoables.rend(); ++it)
        (*it)->undo();
}

size_t cGroupUndoable::getSize() const
{
    size_t size = 0;
    for (auto const& undoable : mUndoables)
        size += undoable->getSize();
    return size;
}

} // namespace zopUtilities
