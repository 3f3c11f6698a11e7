#include "core/cTime.h"

namespace zopCore
{

cTime cTime::currentTime()
{
    cTime time;
    time.mFields = sDateTimeFields::now();
    return time;
}

int64_t cTime::getMillisecondsOfDay() const
{
    sDateTimeFields const f = fields();
    return static_cast<int64_t>(f.hour) * 3600000 + f.minute * 60000 + f.second * 1000 + f.millisecond;
}

void cTime::setMillisecondsOfDay(int64_t milliseconds)
{
    mFields = sDateTimeFields::todayAt(milliseconds / 3600000, milliseconds / 60000 % 60,
                                       milliseconds / 1000 % 60, static_cast<int>(milliseconds % 1000));
}

cString cTime::format(cString const& pattern, bool twentyFourHour) const
{
    if (!mFields)
        return cString();
    return cString(mFields->format(translateTimePattern(pattern.toStdString(), twentyFourHour)));
}

} // namespace zopCore
