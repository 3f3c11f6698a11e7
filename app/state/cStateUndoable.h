#pragma once

#include "utilities/cUndoable.h"

#include <memory>

namespace Quoravex
{

// The base of the application's undo steps: both directions are always
// possible, and a step applies its value with its producer's ignore flag set,
// so that the change it makes is not recorded again.
class cStateUndoable : public zopUtilities::cUndoable
{
public:
    using zopUtilities::cUndoable::cUndoable;

    bool canUndo() const override { return true; }
    bool canRedo() const override { return true; }
    void redo() override;
    void undo() override;

protected:
    // Sets the value after the step (true) or before it (false).
    virtual void apply(bool after) = 0;

private:
    void applyIgnoring(bool after);
};

} // namespace Quoravex
