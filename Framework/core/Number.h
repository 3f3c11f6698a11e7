#pragma once

#include "core/EventBase.h"
#include "core/cString.h"

#include <concepts>

namespace zopCore
{

// The text of a byte count in the largest unit up to TB (" bytes", " KB", " MB",
// " GB", " TB") that keeps the value at or below 1024, with the given decimals;
// adaptive adds 0, 0, 1, 2 or 3 decimals for the units in that order.
cString toDownloadFormattedString(double bytes, int decimals, bool adaptive);

// A boxed number, shared by its holders, that announces its changes. Setting a
// different value first fires the will-change event, whose listeners may alter
// the proposed value; when the result still differs it is stored and the change
// event fires with (new, old).
template <typename T>
class Number
{
public:
    using WillChangeEvent = EventBase<T&>;
    using ChangeEvent = EventBase<T, T>;

    Number() = default;
    explicit Number(T value) : mValue(value) {}

    T getValue() const { return mValue; }

    void setValue(T value)
    {
        if (value == mValue)
            return;
        mWillChangeEvent.fire(value);
        if (value == mValue)
            return;
        T old = mValue;
        mValue = value;
        mChangeEvent.fire(value, old);
    }

    WillChangeEvent& getWillChangeEvent() { return mWillChangeEvent; }
    ChangeEvent& getChangeEvent() { return mChangeEvent; }

    cString toDownloadFormattedString(int decimals, bool adaptive) const requires std::same_as<T, double>
    {
        return zopCore::toDownloadFormattedString(mValue, decimals, adaptive);
    }

private:
    T mValue{};
    WillChangeEvent mWillChangeEvent;
    ChangeEvent mChangeEvent;
};

} // namespace zopCore
