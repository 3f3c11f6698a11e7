#include "core/sDateTimeFields.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace zopCore
{

namespace
{

sDateTimeFields fromTm(std::tm const& tm, int millisecond)
{
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millisecond};
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of the run of equal characters starting at index.
size_t runLength(std::string_view text, size_t index)
{
    size_t end = index;
    while (end < text.size() && text[end] == text[index])
        ++end;
    return end - index;
}

std::string padded(int value, size_t width)
{
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%0*d", static_cast<int>(width), value);
    return digits;
}

std::string formatField(sDateTimeFields const& f, char letter, size_t count)
{
    switch (letter)
    {
    case 'y':
        return count == 2 ? padded(f.year % 100, 2) : padded(f.year, count);
    case 'M':
        return padded(f.month, count);
    case 'd':
        return padded(f.day, count);
    case 'H':
        return padded(f.hour, count);
    case 'h':
        return padded(f.hour % 12 == 0 ? 12 : f.hour % 12, count);
    case 'm':
        return padded(f.minute, count);
    case 's':
        return padded(f.second, count);
    case 'S':
        return padded(f.millisecond, 3).substr(0, count);
    case 'a':
        return f.hour < 12 ? "AM" : "PM";
    default:
        return std::string(count, letter);
    }
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool const leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool isPossible(sDateTimeFields const& f)
{
    return f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= daysInMonth(f.year, f.month) &&
           f.hour >= 0 && f.hour <= 23 && f.minute >= 0 && f.minute <= 59 && f.second >= 0 &&
           f.second <= 59 && f.millisecond >= 0 && f.millisecond <= 999;
}

// Reads the text against the pattern into fields; hour12 and pm collect a
// 12-hour clock reading.
class cPatternReader
{
public:
    cPatternReader(std::string_view text, sDateTimeFields& fields) : mText(text), mFields(fields) {}

    bool read(std::string_view pattern)
    {
        for (size_t i = 0; i < pattern.size();)
        {
            size_t const count = pattern[i] == '\'' ? 0 : runLength(pattern, i);
            bool const ok = pattern[i] == '\''     ? readQuoted(pattern, i)
                            : isLetter(pattern[i]) ? readField(pattern[i], count)
                                                   : readLiteral(std::string(count, pattern[i]));
            if (!ok)
                return false;
            i += count;
        }
        if (mHour12 >= 0)
            mFields.hour = mHour12 % 12 + (mPM ? 12 : 0);
        return mPosition == mText.size();
    }

private:
    bool readQuoted(std::string_view pattern, size_t& i)
    {
        size_t const close = pattern.find('\'', i + 1);
        if (close == std::string_view::npos)
            return false;
        std::string_view const literal = pattern.substr(i + 1, close - i - 1);
        i = close + 1;
        return readLiteral(literal.empty() ? "'" : literal);
    }

    bool readLiteral(std::string_view literal)
    {
        if (mText.substr(mPosition, literal.size()) != literal)
            return false;
        mPosition += literal.size();
        return true;
    }

    bool readNumber(size_t maxDigits, int& value)
    {
        size_t digits = 0;
        int result = 0;
        maxDigits = std::min<size_t>(maxDigits, 9);
        while (digits < maxDigits && mPosition < mText.size() && mText[mPosition] >= '0' &&
               mText[mPosition] <= '9')
        {
            result = result * 10 + (mText[mPosition++] - '0');
            ++digits;
        }
        if (digits == 0)
            return false;
        value = result;
        return true;
    }

    bool readDayPeriod()
    {
        std::string_view const period = mText.substr(mPosition, 2);
        if (period != "AM" && period != "PM" && period != "am" && period != "pm")
            return false;
        mPM = period[0] == 'P' || period[0] == 'p';
        mPosition += 2;
        return true;
    }

    bool readField(char letter, size_t count)
    {
        size_t const width = std::max<size_t>(count, 2);
        switch (letter)
        {
        case 'y':
            return readNumber(std::max<size_t>(count, 4), mFields.year);
        case 'M':
            return readNumber(width, mFields.month);
        case 'd':
            return readNumber(width, mFields.day);
        case 'H':
            return readNumber(width, mFields.hour);
        case 'h':
            return readNumber(width, mHour12);
        case 'm':
            return readNumber(width, mFields.minute);
        case 's':
            return readNumber(width, mFields.second);
        case 'S':
            return readNumber(3, mFields.millisecond);
        case 'a':
            return readDayPeriod();
        default:
            return readLiteral(std::string(count, letter));
        }
    }

    std::string_view mText;
    sDateTimeFields& mFields;
    size_t mPosition = 0;
    int mHour12 = -1;
    bool mPM = false;
};

} // namespace

sDateTimeFields sDateTimeFields::now()
{
    auto const now = std::chrono::system_clock::now();
    std::time_t const seconds = std::chrono::system_clock::to_time_t(now);
    auto const sinceEpoch = now.time_since_epoch();
    int const millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - std::chrono::seconds(seconds))
            .count());
    std::tm local{};
    localtime_r(&seconds, &local);
    return fromTm(local, millisecond < 0 ? 0 : millisecond);
}

sDateTimeFields sDateTimeFields::todayAt(long long hours, long long minutes, long long seconds,
                                         int milliseconds)
{
    sDateTimeFields const today = now();
    std::tm tm{};
    tm.tm_year = today.year - 1900;
    tm.tm_mon = today.month - 1;
    tm.tm_mday = today.day;
    tm.tm_isdst = -1;
    std::time_t const time = std::mktime(&tm) + hours * 3600 + minutes * 60 + seconds;
    std::tm local{};
    localtime_r(&time, &local);
    return fromTm(local, milliseconds);
}

std::string sDateTimeFields::format(std::string_view pattern) const
{
    std::string text;
    for (size_t i = 0; i < pattern.size();)
    {
        if (pattern[i] == '\'')
        {
            size_t const close = pattern.find('\'', i + 1);
            size_t const end = close == std::string_view::npos ? pattern.size() : close;
            text += end == i + 1 ? std::string("'") : std::string(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        size_t const count = runLength(pattern, i);
        text += isLetter(pattern[i]) ? formatField(*this, pattern[i], count) : std::string(count, pattern[i]);
        i += count;
    }
    return text;
}

bool sDateTimeFields::parse(std::string_view text, std::string_view pattern)
{
    sDateTimeFields read = *this;
    if (!cPatternReader(text, read).read(pattern) || !isPossible(read))
        return false;
    *this = read;
    return true;
}

std::string translateTimePattern(std::string_view pattern, bool twentyFourHour)
{
    std::string result;
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        if (pattern.substr(i, 2) == "ll")
        {
            result += "SSS";
            ++i;
        }
        else if (pattern.substr(i, 2) == "tt")
        {
            result += "a";
            ++i;
        }
        else
        {
            result += twentyFourHour && pattern[i] == 'h' ? 'H' : pattern[i];
        }
    }
    return result;
}

} // namespace zopCore
