#pragma once

#include "utilities/cUndoManager.h"

// The number of steps in the history: undone one by one, then redone again.
inline int historyEntries(zopUtilities::cUndoManager& undo)
{
    int count = 0;
    for (; undo.isUndoAvailable(); ++count)
        undo.undo();
    for (int i = 0; i < count; ++i)
        undo.redo();
    return count;
}
