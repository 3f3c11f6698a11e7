#pragma once

#include "app/state/cStateUndoable.h"

#include <memory>
#include <utility>

namespace Quoravex
{

// An undo step between two values of one kind, the one after the change and
// the one before it: undo applies the value before, redo the value after.
// Base is cStateUndoable or a class of it that adds what its steps share.
template <typename Value, typename Base = cStateUndoable>
class cValueUndoable : public Base
{
public:
    cValueUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer, Value after, Value before)
        : Base(std::move(producer)), mAfter(std::move(after)), mBefore(std::move(before))
    {
    }

    Value const& getAfter() const { return mAfter; }
    Value const& getBefore() const { return mBefore; }

protected:
    // Sets the value; after tells the direction, for the steps whose order of
    // setting depends on it.
    virtual void applyValue(Value const& value, bool after) = 0;

private:
    void apply(bool after) final { applyValue(after ? mAfter : mBefore, after); }

    Value mAfter;
    Value mBefore;
};

} // namespace Quoravex
