#pragma once

#include <string>
#include <string_view>

namespace zopCore
{

// A local calendar date and time of day, and the date patterns that format and
// read them. Patterns use the usual letters: y year, M month, d day, H hour
// (0-23), h hour (1-12), m minute, s second, S millisecond, a "AM"/"PM";
// repeating a number letter pads it to that many digits ("yy" keeps two);
// text in single quotes and every other character stand for themselves.
struct sDateTimeFields
{
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(sDateTimeFields const&) const = default;

    // The current local date and time.
    static sDateTimeFields now();
    // Today's local date at the given time of day; hours beyond 23 (and other
    // overflowing components) carry into the following days.
    static sDateTimeFields todayAt(long long hours, long long minutes, long long seconds, int milliseconds);

    std::string format(std::string_view pattern) const;
    // Reads the fields the pattern names, leaving the others; false (and the
    // fields unchanged) when the text does not match the pattern completely or
    // names an impossible date or time.
    bool parse(std::string_view text, std::string_view pattern);
};

// Turns a time pattern written with "ll" for milliseconds and "tt" for the
// day period into the usual letters ("SSS", "a"); with twentyFourHour every
// "h" becomes "H".
std::string translateTimePattern(std::string_view pattern, bool twentyFourHour);

} // namespace zopCore
