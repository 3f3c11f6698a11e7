#pragma once

#include "utilities/cUndoable.h"

#include <memory>
#include <vector>

namespace zopUtilities
{

// Several undo steps applied as one: redo runs them first to last, undo last to
// first.
class cGroupUndoable : public cUndoable
{
public:
    cGroupUndoable(zopCore::cString undoTitle, zopCore::cString redoTitle);

    // An empty pointer is not added.
    void add(std::shared_ptr<cUndoable> undoable);
    bool isEmpty() const { return mUndoables.empty(); }

    bool canUndo() const override { return true; }
    bool canRedo() const override { return false; }
    zopCore::cString getRedoTitle() const override { return mRedoTitle; }
    zopCore::cString getUndoTitle() const override { return mUndoTitle; }
    void redo() override;
    void undo() override;
    size_t getSize() const override;

private:
    zopCore::cString mUndoTitle;
    zopCore::cString mRedoTitle;
    std::vector<std::shared_ptr<cUndoable>> mUndoables;
};

} // namespace zopUtilities
