/*
 * Undo and redo apply the step's value first, between raising and clearing the producer's flag,
 * and then call the base class; without a producer only the flag is skipped.
 */
#include "app/state/cStateUndoable.h"

#include "utilities/cUndoableProducer.h"

namespace Quoravex
{

void cStateUndoable::redo()
{
    applyIgnoring(true);
    zopUtilities::cUndoable::redo();
}

void cStateUndoable::undo()
{
    applyIgnoring(false);
    zopUtilities::cUndoable::undo();
}

void cStateUndoable::applyIgnoring(bool after)
{
    auto producer = getProducer();
    if (producer)
        producer->setUndoEnabled(true);
    apply(after);
    if (producer)
        producer->setUndoEnabled(false);
}

} // namespace Quoravex
