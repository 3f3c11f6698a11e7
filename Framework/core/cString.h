#pragma once

#include "core/EventBase.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zopCore
{

// The string type of the whole program: UTF-16 text with its length in code
// units, a UTF-8 copy built on request (kept until the text changes) and a change
// event that fires when an assignment really changes the text.
class cString
{
public:
    using ChangeEvent = EventBase<cString const&>;

    cString() = default;
    cString(char const* utf8);
    cString(wchar_t const* wide);
    cString(std::string const& utf8);
    cString(std::string_view utf8);
    cString(std::u16string text);
    cString(char16_t const* utf16, int count);
    // The copy holds the text only, not the change listeners.
    cString(cString const& other);
    cString(cString&& other) noexcept;
    ~cString();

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

    bool operator==(cString const& other) const { return mText == other.mText; }
    bool operator!=(cString const& other) const { return mText != other.mText; }
    bool operator==(char const* utf8) const { return equals(utf8); }
    bool operator!=(char const* utf8) const { return !equals(utf8); }
    bool operator==(wchar_t const* wide) const { return equals(wide); }
    bool operator!=(wchar_t const* wide) const { return !equals(wide); }
    bool equals(cString const& other) const { return mText == other.mText; }
    bool equals(char const* utf8) const;
    bool equals(wchar_t const* wide) const;

    // Case-insensitive hash: h = h * 31 + lower-cased unit; 0 for no text.
    uint32_t hashCode() const;

    std::string toStdString() const;
    // The NUL-terminated UTF-8 copy, built once and kept until the text changes.
    char const* getUTF8() const;
    char const* toUTF8() const { return getUTF8(); }
    int getUTF8Length() const;
    char16_t const* getUTF16() const { return mText.c_str(); }
    std::u16string const& utf16() const { return mText; }

    ChangeEvent& getChangeEvent();

private:
    void assignText(std::u16string text);
    void dropUTF8() const;

    std::u16string mText;
    mutable std::atomic<std::string*> mUTF8{nullptr};
    std::unique_ptr<ChangeEvent> mChangeEvent;
};

cString operator+(cString const& a, cString const& b);
cString operator+(cString const& a, char const* b);
cString operator+(char const* a, cString const& b);
cString operator+(cString const& a, wchar_t const* b);
// Code-unit order, exact: the key order of ordered maps.
bool operator<(cString const& a, cString const& b);

// UTF conversions shared by the string type and its helpers. Invalid input
// becomes U+FFFD.
std::u16string utf8ToUTF16(std::string_view utf8);
std::string utf16ToUTF8(std::u16string_view utf16);
std::u16string wideToUTF16(std::wstring_view wide);

} // namespace zopCore

template <>
struct std::hash<zopCore::cString>
{
    size_t operator()(zopCore::cString const& s) const noexcept { return s.hashCode(); }
};
