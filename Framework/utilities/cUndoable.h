#pragma once

#include "core/cString.h"

#include <cstddef>
#include <memory>

namespace zopUtilities
{

class cUndoableProducer;

// One undo step: made by a producer, applied backwards by undo and forwards by
// redo. The base undo and redo only toggle the done flag.
class cUndoable
{
public:
    explicit cUndoable(std::shared_ptr<cUndoableProducer> producer);
    virtual ~cUndoable();

    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual zopCore::cString getRedoTitle() const = 0;
    virtual zopCore::cString getUndoTitle() const = 0;
    // Applies the state after the step.
    virtual void redo();
    // Applies the state before the step.
    virtual void undo();
    // The share of the undo manager's size budget this step uses.
    virtual size_t getSize() const;

    std::shared_ptr<cUndoableProducer> getProducer() const { return mProducer; }
    bool isDone() const { return mDone; }

private:
    std::shared_ptr<cUndoableProducer> mProducer;
    bool mDone = true;
};

} // namespace zopUtilities
