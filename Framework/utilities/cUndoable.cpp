/*
 * Holds the step's producer and a done flag that starts true; undo and redo both flip it, so it is
 * right only while they alternate.
 */
#include "utilities/cUndoable.h"

#include "utilities/cUndoableProducer.h"

namespace zopUtilities
{

cUndoable::cUndoable(std::shared_ptr<cUndoableProducer> producer) : mProducer(std::move(producer)) {}

cUndoable::~cUndoable() = default;

void cUndoable::redo()
{
    mDone = !mDone;
}

void cUndoable::undo()
{
    mDone = !mDone;
}

size_t cUndoable::getSize() const
{
    return 12;
}

} // namespace zopUtilities
