#pragma once

#include "core/Forward.h"
#include "core/cFormatArgument.h"
#include "core/cObjectBase.h"

#include <array>
#include <atomic>
#include <climits>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zopCore
{

// The string type of the whole program: UTF-16 text with its length in code
// units, a UTF-8 copy built on request (kept until the text changes) and a change
// event that fires when an assignment or an append really changes the text. The
// event is made by the first getChangeEvent(): a string nobody listens to
// carries none. Users of the event include core/EventBase.h.
//
// Lengths and indices count UTF-16 code units. Case-insensitive operations lower
// each code unit on its own (surrogates stay as they are), the same everywhere
// and independent of any locale. Number texts never depend on the global locale.
class cString : public cObjectBase
{
public:
    using ChangeEvent = EventBase<cString const&>;

    cString();
    cString(char const* utf8);
    cString(wchar_t const* wide);
    cString(std::string const& utf8);
    cString(std::string_view utf8);
    cString(std::u16string text);
    cString(char16_t const* utf16, int count);
    // byteCount bytes of UTF-8 text; a negative count or null text gives "".
    cString(char const* utf8, int byteCount);
    // byteCount bytes of UTF-8 starting at offset in a byte buffer.
    cString(unsigned char const* bytes, int offset, int byteCount);
    // Decimal text, with a leading "-" when negative.
    explicit cString(int value);
    explicit cString(short value);
    // A text of one code unit.
    explicit cString(char16_t unit);
    // The default stream text: six significant digits ("0.1", "1e+06").
    explicit cString(float value);
    // Fixed notation with that many decimals (a negative precision counts as 0).
    cString(float value, int precision);
    // "true" or "false"; only a real bool chooses this (a pointer does not).
    template <std::same_as<bool> Bool>
    explicit cString(Bool value) : cString(value ? "true" : "false")
    {
    }
    // Characters and doubles would otherwise turn silently into numbers.
    explicit cString(char) = delete;
    explicit cString(wchar_t) = delete;
    explicit cString(double) = delete;
    // The copy holds the text only, not the change listeners. Move construction
    // relocates the string whole, listeners included (arrays move their elements
    // this way when they grow).
    cString(cString const& other);
    cString(cString&& other) noexcept;
    ~cString() override;

    // Assignments fire the change event when the text really changes; appends
    // extend the text in place (appending in a loop costs linear time) and fire
    // it when they added something.
    cString& operator=(cString const& other);
    cString& operator=(cString&& other);
    cString& operator+=(cString const& other);
    cString& operator+=(char const* utf8);
    cString& operator+=(wchar_t const* wide);

    int length() const { return static_cast<int>(mText.size()); }
    bool isEmpty() const { return mText.empty(); }
    // The code unit at an index, 0 outside the string.
    char16_t operator[](int index) const;
    char16_t charAt(int index) const { return (*this)[index]; }
    // True when every unit is a space, tab, CR or LF; false for "".
    bool isWhitespace() const;

    // Exact, case-sensitive equality of the code units.
    bool equals(cString const& other) const { return mText == other.mText; }
    bool equals(char const* utf8) const;
    bool equals(wchar_t const* wide) const;
    // Another object equals a string when it is a string of the same text.
    bool equals(cObjectBase const& other) const override;
    bool equalsIgnoreCase(cString const& other) const;
    // Three-way comparison by code units: below 0, 0 or above 0; a proper prefix
    // sorts first.
    int compare(cString const& other) const;

    // Options of compareNatural. They are combined by exclusive or with the
    // default set, which has all four: passing an option switches it off (passing
    // kCompareCaseInsensitive gives a case-sensitive comparison).
    static constexpr unsigned kCompareCaseInsensitive = 1;
    static constexpr unsigned kCompareNumeric = 2;
    static constexpr unsigned kCompareWidthInsensitive = 4;
    static constexpr unsigned kCompareForcedOrdering = 8;
    // Locale-aware comparison in the current locale: 0 when equal, 1 when this
    // text sorts first, 2 when the other one does.
    int compareNatural(cString const& other, unsigned options = 0) const;

    // Case-insensitive hash: h = h * 31 + lower-cased unit; 0 for no text.
    uint32_t hashCode() const override;

    bool contains(cString const& text) const { return indexOf(text) >= 0; }
    bool startsWith(cString const& prefix) const;
    bool startsWithIgnoreCase(cString const& prefix) const;
    bool endsWith(cString const& suffix) const;
    bool endsWithIgnoreCase(cString const& suffix) const;

    // Index of the first unit equal to unit at or after start, or -1.
    int indexOf(char16_t unit, int start = 0) const;
    // Index of the first occurrence starting at or after start (a negative start
    // counts as 0), or -1. An empty text is found at the start.
    int indexOf(cString const& text, int start = 0) const;
    // As above, limited to occurrences starting before end; -1 when start >= end.
    int indexOf(cString const& text, int start, int end) const;
    int indexOfIgnoreCase(cString const& text) const;
    // The last occurrence starting at or before min(index, length - 1), or -1.
    int lastIndexOf(cString const& text, int index = INT_MAX) const;
    // Non-overlapping occurrences, counted left to right; 0 for an empty text.
    int count(cString const& text) const;

    // Units first..last inclusive; last is clamped to length - 1; empty when
    // first lies outside the string or last < first.
    cString substring(int first, int last) const;
    cString substring(int first) const;
    // Every occurrence replaced, left to right, without overlap; an empty search
    // text gives an unchanged copy.
    cString replace(cString const& search, cString const& replacement) const;
    cString toLowerCase() const;
    cString toUpperCase() const;
    // Without leading and trailing spaces, tabs, CRs and LFs.
    cString trim() const;
    // Without any spaces, tabs, CRs and LFs.
    cString removeWhitespace() const;
    // The text count times; "" for a count below 1.
    static cString repeat(cString const& text, int count);
    // Every CR LF pair and every lone CR becomes "\n".
    static cString toPlatformLineBreaks(cString const& text);

    // The leading decimal number of the text; 0 when there is none or it does not
    // fit an int.
    int toInt() const;

    // printf-style formatting into a new string. The UTF-8 form reads the format
    // as UTF-8, the wide form as UTF-32; in both, "%s" and "%ls" take any text
    // (a C string, std::string, cString or wide text) and numeric conversions
    // take numbers. A missing or mismatched argument throws cExceptionBase.
    template <typename... Args>
    static cString format(char const* format, Args const&... args);
    template <typename... Args>
    static cString format(wchar_t const* format, Args const&... args);

    std::string toStdString() const;
    // The NUL-terminated UTF-8 copy, built once and kept until the text changes:
    // a kept pointer dangles after any change or when the string goes away.
    // Concurrent readers of an unchanging string may call it safely.
    char const* getUTF8() const;
    char const* toUTF8() const { return getUTF8(); }
    operator char const*() const& { return getUTF8(); }
    // The copy of a temporary string would dangle at once: convert a temporary
    // with getUTF8() inside one expression, or keep the string.
    operator char const*() const&& = delete;
    // Through the conversion above every string would test as true; a string is
    // tested with isEmpty() instead.
    explicit operator bool() const = delete;
    // Byte length of the UTF-8 copy.
    int getUTF8Length() const;
    int getChar8ByteLengthValue() const { return getUTF8Length(); }
    char16_t const* getUTF16() const { return mText.c_str(); }
    std::u16string const& utf16() const { return mText; }

    ChangeEvent& getChangeEvent();

    friend bool operator==(cString const& a, cString const& b) { return a.mText == b.mText; }
    friend bool operator!=(cString const& a, cString const& b) { return a.mText != b.mText; }
    friend bool operator==(cString const& a, char const* b) { return a.equals(b); }
    friend bool operator!=(cString const& a, char const* b) { return !a.equals(b); }
    friend bool operator==(char const* a, cString const& b) { return b.equals(a); }
    friend bool operator!=(char const* a, cString const& b) { return !b.equals(a); }
    friend bool operator==(cString const& a, wchar_t const* b) { return a.equals(b); }
    friend bool operator!=(cString const& a, wchar_t const* b) { return !a.equals(b); }
    friend bool operator==(wchar_t const* a, cString const& b) { return b.equals(a); }
    friend bool operator!=(wchar_t const* a, cString const& b) { return !b.equals(a); }

private:
    static cString formatArguments(std::u16string_view format, std::span<cFormatArgument const> args);
    void assignText(std::u16string text);
    cString& appendText(std::u16string_view text);
    void dropUTF8() const;

    std::u16string mText;
    mutable std::atomic<std::string*> mUTF8{nullptr};
    std::unique_ptr<ChangeEvent> mChangeEvent;
};

// The framework's empty string.
inline cString const kEmptyString;

cString operator+(cString const& a, cString const& b);
cString operator+(cString const& a, char const* b);
cString operator+(char const* a, cString const& b);
cString operator+(cString const& a, wchar_t const* b);
// Through the UTF-8 conversion, s + 1 would be pointer arithmetic: refuse it.
template <std::integral T>
cString operator+(cString const& a, T b) = delete;
template <std::integral T>
cString operator+(T a, cString const& b) = delete;
// Code-unit order, exact: the key order of ordered maps. The three-way form
// keeps pairs and tuples of strings from comparing the UTF-8 pointers that the
// implicit conversion would otherwise offer them.
bool operator<(cString const& a, cString const& b);
std::strong_ordering operator<=>(cString const& a, cString const& b);

// UTF conversions shared by the string type and its helpers. Invalid input
// becomes U+FFFD.
std::u16string utf8ToUTF16(std::string_view utf8);
std::string utf16ToUTF8(std::u16string_view utf16);
std::u16string wideToUTF16(std::wstring_view wide);

// A cString argument is formatted through its UTF-16 text.
inline cFormatArgument makeFormatArgument(cString const& text)
{
    return cFormatArgument(std::u16string_view(text.utf16()));
}
template <typename T>
cFormatArgument makeFormatArgument(T const& value)
{
    return cFormatArgument(value);
}

template <typename... Args>
cString cString::format(char const* format, Args const&... args)
{
    std::array<cFormatArgument, sizeof...(Args)> list{makeFormatArgument(args)...};
    return formatArguments(utf8ToUTF16(format ? format : ""), list);
}

template <typename... Args>
cString cString::format(wchar_t const* format, Args const&... args)
{
    std::array<cFormatArgument, sizeof...(Args)> list{makeFormatArgument(args)...};
    return formatArguments(wideToUTF16(format ? format : L""), list);
}

} // namespace zopCore

template <>
struct std::hash<zopCore::cString>
{
    size_t operator()(zopCore::cString const& s) const noexcept { return s.hashCode(); }
};
