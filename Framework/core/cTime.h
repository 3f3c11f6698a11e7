#pragma once

#include "core/cString.h"
#include "core/sDateTimeFields.h"

#include <cstdint>
#include <optional>

namespace zopCore
{

// A time of day (hour, minute, second, millisecond) on a local calendar date.
// A default-constructed time is null.
class cTime
{
public:
    cTime() = default;
    static cTime currentTime();

    bool isNull() const { return !mFields; }
    int hour() const { return fields().hour; }
    int minute() const { return fields().minute; }
    int second() const { return fields().second; }
    int millisecond() const { return fields().millisecond; }

    // hour * 3,600,000 + minute * 60,000 + second * 1,000 + millisecond.
    int64_t getMillisecondsOfDay() const;
    // Splits the count into hours (not limited to 23), minutes, seconds and
    // milliseconds and places them on today's date; whole days carry over.
    void setMillisecondsOfDay(int64_t milliseconds);

    // The time in a date pattern in which "ll" stands for the milliseconds and
    // "tt" for the day period, and "h" means the 24-hour clock when
    // twentyFourHour is set. A null time gives the empty text.
    cString format(cString const& pattern, bool twentyFourHour) const;

private:
    sDateTimeFields fields() const { return mFields.value_or(sDateTimeFields{}); }

    std::optional<sDateTimeFields> mFields;
};

} // namespace zopCore
