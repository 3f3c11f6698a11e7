#pragma once

#include "core/EventBase.h"

#include <memory>

namespace zopUtilities
{

class cUndoable;

// The base of objects that make undo steps. addUndoable fires the undoable
// event; undo managers listen to it.
//
// Note the inverted flag: setUndoEnabled(true) means "ignore". An undo step sets
// it on its producer while it applies a value, and producers that check it
// record nothing meanwhile.
class cUndoableProducer : public std::enable_shared_from_this<cUndoableProducer>
{
public:
    using UndoableEvent = zopCore::EventBase<std::shared_ptr<cUndoable>>;

    cUndoableProducer() = default;
    virtual ~cUndoableProducer() = default;

    void addUndoable(std::shared_ptr<cUndoable> const& undoable) { mUndoableEvent.fire(undoable); }
    UndoableEvent& getUndoableEvent() { return mUndoableEvent; }

    void setUndoEnabled(bool ignore) { mIgnore = ignore; }
    bool isUndoEnabled() const { return mIgnore; }

private:
    UndoableEvent mUndoableEvent;
    bool mIgnore = false;
};

} // namespace zopUtilities
