#pragma once

#include "core/EventBase.h"

#include <utility>

namespace zopUI
{

// The plain setter: compare, store, fire the changed event with the stored
// value. Answers whether the value changed.
template <typename T, typename Arg>
bool changeProperty(T& field, T value, zopCore::EventBase<Arg>& changed)
{
    if (value == field)
        return false;
    field = std::move(value);
    changed.fire(field);
    return true;
}

// The veto-able announcement: listeners see the proposal and may change it.
// Answers whether it still differs from the stored value.
template <typename T>
bool proposeChange(zopCore::EventBase<T&>& willChange, T& proposal, T const& stored)
{
    willChange.fire(proposal);
    return proposal != stored;
}

// The veto-able setter: compare, announce, store what the listeners left and
// fire the changed event with it.
template <typename T>
bool changeVetoableProperty(T& field, T value, zopCore::EventBase<T&>& willChange,
                            zopCore::EventBase<T>& changed)
{
    if (value == field || !proposeChange(willChange, value, field))
        return false;
    field = value;
    changed.fire(field);
    return true;
}

} // namespace zopUI
