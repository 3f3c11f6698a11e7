#include "core/cString.h"

#include "core/EventBase.h"
#include "core/StringToInt.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>

namespace zopCore
{

namespace
{

std::u16string decimalText(int value)
{
    char buffer[16];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::u16string(buffer, end);
}

std::u16string formatNumber(std::u16string_view format, std::initializer_list<cFormatArgument> args)
{
    return formatText(format, std::span<cFormatArgument const>(args.begin(), args.size()));
}

std::u16string bytesToUTF16(char const* bytes, int byteCount)
{
    return bytes && byteCount > 0 ? utf8ToUTF16(std::string_view(bytes, static_cast<size_t>(byteCount)))
                                  : std::u16string();
}

char16_t lowerUnit(char16_t unit)
{
    return static_cast<char16_t>(u_tolower(unit));
}
char16_t upperUnit(char16_t unit)
{
    return static_cast<char16_t>(u_toupper(unit));
}

bool isBlankUnit(char16_t unit)
{
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

bool equalIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return lowerUnit(x) == lowerUnit(y); });
}

std::u16string lowered(std::u16string_view text)
{
    std::u16string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerUnit);
    return out;
}

int toIndex(size_t position)
{
    return position == std::u16string::npos ? -1 : static_cast<int>(position);
}

} // namespace

cString::cString() = default;
cString::cString(char const* utf8) : mText(utf8 ? utf8ToUTF16(utf8) : std::u16string()) {}
cString::cString(wchar_t const* wide) : mText(wide ? wideToUTF16(wide) : std::u16string()) {}
cString::cString(std::string const& utf8) : mText(utf8ToUTF16(utf8)) {}
cString::cString(std::string_view utf8) : mText(utf8ToUTF16(utf8)) {}
cString::cString(std::u16string text) : mText(std::move(text)) {}
cString::cString(char16_t const* utf16, int count) : mText(utf16, utf16 && count > 0 ? count : 0) {}
cString::cString(char const* utf8, int byteCount) : mText(bytesToUTF16(utf8, byteCount)) {}
cString::cString(unsigned char const* bytes, int offset, int byteCount)
    : mText(bytes && offset >= 0 ? bytesToUTF16(reinterpret_cast<char const*>(bytes) + offset, byteCount)
                                 : std::u16string())
{
}
cString::cString(int value) : mText(decimalText(value)) {}
cString::cString(short value) : mText(decimalText(value)) {}
cString::cString(char16_t unit) : mText(1, unit) {}
cString::cString(float value) : mText(formatNumber(u"%g", {value})) {}
cString::cString(float value, int precision) : mText(formatNumber(u"%.*f", {std::max(precision, 0), value}))
{
}
cString::cString(cString&& other) noexcept
    : mText(std::move(other.mText)), mChangeEvent(std::move(other.mChangeEvent))
{
    other.dropUTF8();
}

cString::~cString()
{
    dropUTF8();
}

cString::cString(cString const& other) : mText(other.mText) {}

cString& cString::operator=(cString const& other)
{
    if (this != &other)
        assignText(other.mText);
    return *this;
}

cString& cString::operator=(cString&& other)
{
    if (this != &other)
    {
        assignText(std::move(other.mText));
        other.mText.clear();
        other.dropUTF8();
    }
    return *this;
}

cString& cString::operator+=(cString const& other)
{
    return appendText(other.mText);
}
cString& cString::operator+=(char const* utf8)
{
    return appendText(utf8ToUTF16(utf8 ? utf8 : ""));
}
cString& cString::operator+=(wchar_t const* wide)
{
    return appendText(wideToUTF16(wide ? wide : L""));
}

cString& cString::appendText(std::u16string_view text)
{
    if (text.empty())
        return *this;
    // The view may point into this string itself (s += s): append from a copy
    // of its length first, never from storage that the growth reallocates.
    if (text.data() >= mText.data() && text.data() <= mText.data() + mText.size())
        mText.append(std::u16string(text));
    else
        mText.append(text);
    dropUTF8();
    if (mChangeEvent)
        mChangeEvent->fire(*this);
    return *this;
}

void cString::assignText(std::u16string text)
{
    if (text == mText)
        return;
    mText = std::move(text);
    dropUTF8();
    if (mChangeEvent)
        mChangeEvent->fire(*this);
}

void cString::dropUTF8() const
{
    // Writers and the destructor never run beside readers of the same string,
    // so a plain look first spares the exchange when there is no copy (mostly).
    if (mUTF8.load(std::memory_order_relaxed))
        delete mUTF8.exchange(nullptr);
}

char16_t cString::operator[](int index) const
{
    return index >= 0 && index < length() ? mText[static_cast<size_t>(index)] : u'\0';
}

bool cString::isWhitespace() const
{
    return !mText.empty() && std::all_of(mText.begin(), mText.end(), isBlankUnit);
}

bool cString::equals(char const* utf8) const
{
    // ASCII text, the usual literal, compares unit by unit without a copy.
    char const* text = utf8 ? utf8 : "";
    size_t index = 0;
    for (; text[index] != '\0'; ++index)
    {
        auto const byte = static_cast<unsigned char>(text[index]);
        if (byte >= 0x80)
            return mText == utf8ToUTF16(text);
        if (index >= mText.size() || mText[index] != byte)
            return false;
    }
    return index == mText.size();
}
bool cString::equals(wchar_t const* wide) const
{
    return mText == wideToUTF16(wide ? wide : L"");
}
bool cString::equals(cObjectBase const& other) const
{
    auto const* text = dynamic_cast<cString const*>(&other);
    return text && mText == text->mText;
}

bool cString::equalsIgnoreCase(cString const& other) const
{
    return equalIgnoringCase(mText, other.mText);
}

int cString::compare(cString const& other) const
{
    return mText.compare(other.mText);
}

uint32_t cString::hashCode() const
{
    uint32_t h = 0;
    for (char16_t unit : mText)
        h = h * 31 + static_cast<uint32_t>(lowerUnit(unit));
    return h;
}

bool cString::startsWith(cString const& prefix) const
{
    return std::u16string_view(mText).starts_with(prefix.mText);
}
bool cString::endsWith(cString const& suffix) const
{
    return std::u16string_view(mText).ends_with(suffix.mText);
}

bool cString::startsWithIgnoreCase(cString const& prefix) const
{
    return prefix.mText.size() <= mText.size() &&
           equalIgnoringCase(std::u16string_view(mText).substr(0, prefix.mText.size()), prefix.mText);
}

bool cString::endsWithIgnoreCase(cString const& suffix) const
{
    return suffix.mText.size() <= mText.size() &&
           equalIgnoringCase(std::u16string_view(mText).substr(mText.size() - suffix.mText.size()),
                             suffix.mText);
}

int cString::indexOf(char16_t unit, int start) const
{
    return start > length() ? -1 : toIndex(mText.find(unit, static_cast<size_t>(std::max(start, 0))));
}

int cString::indexOf(cString const& text, int start) const
{
    return start > length() ? -1 : toIndex(mText.find(text.mText, static_cast<size_t>(std::max(start, 0))));
}

int cString::indexOf(cString const& text, int start, int end) const
{
    int found = start < end ? indexOf(text, start) : -1;
    return found < end ? found : -1;
}

int cString::indexOfIgnoreCase(cString const& text) const
{
    return toIndex(lowered(mText).find(lowered(text.mText)));
}

int cString::lastIndexOf(cString const& text, int index) const
{
    int last = std::min(index, length() - 1);
    return last < 0 ? -1 : toIndex(mText.rfind(text.mText, static_cast<size_t>(last)));
}

int cString::count(cString const& text) const
{
    if (text.mText.empty())
        return 0;
    int found = 0;
    for (size_t at = mText.find(text.mText); at != std::u16string::npos;
         at = mText.find(text.mText, at + text.mText.size()))
        ++found;
    return found;
}

cString cString::substring(int first, int last) const
{
    last = std::min(last, length() - 1);
    if (first < 0 || first >= length() || last < first)
        return cString();
    return cString(mText.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1)));
}

cString cString::substring(int first) const
{
    return substring(first, length() - 1);
}

cString cString::replace(cString const& search, cString const& replacement) const
{
    if (search.mText.empty())
        return *this;
    std::u16string out;
    size_t from = 0;
    for (size_t at = mText.find(search.mText); at != std::u16string::npos;
         at = mText.find(search.mText, from))
    {
        out.append(mText, from, at - from);
        out += replacement.mText;
        from = at + search.mText.size();
    }
    out.append(mText, from);
    return cString(std::move(out));
}

cString cString::toLowerCase() const
{
    return cString(lowered(mText));
}

cString cString::toUpperCase() const
{
    std::u16string out(mText);
    std::transform(out.begin(), out.end(), out.begin(), upperUnit);
    return cString(std::move(out));
}

cString cString::trim() const
{
    auto first = std::find_if_not(mText.begin(), mText.end(), isBlankUnit);
    auto last = std::find_if_not(mText.rbegin(), std::make_reverse_iterator(first), isBlankUnit).base();
    return cString(std::u16string(first, last));
}

cString cString::removeWhitespace() const
{
    std::u16string out(mText);
    std::erase_if(out, isBlankUnit);
    return cString(std::move(out));
}

cString cString::repeat(cString const& text, int count)
{
    std::u16string out;
    for (int i = 0; i < count; ++i)
        out += text.mText;
    return cString(std::move(out));
}

cString cString::toPlatformLineBreaks(cString const& text)
{
    std::u16string out;
    out.reserve(text.mText.size());
    for (size_t i = 0; i < text.mText.size(); ++i)
    {
        char16_t unit = text.mText[i];
        if (unit == u'\r' && i + 1 < text.mText.size() && text.mText[i + 1] == u'\n')
            continue;
        out.push_back(unit == u'\r' ? u'\n' : unit);
    }
    return cString(std::move(out));
}

int cString::toInt() const
{
    return stringToInt(*this, false);
}

cString cString::formatArguments(std::u16string_view format, std::span<cFormatArgument const> args)
{
    return cString(formatText(format, args));
}

std::string cString::toStdString() const
{
    return getUTF8();
}

char const* cString::getUTF8() const
{
    // Readers may race to build the copy; the first one installed wins.
    std::string* cached = mUTF8.load(std::memory_order_acquire);
    if (cached)
        return cached->c_str();
    auto* built = new std::string(utf16ToUTF8(mText));
    if (mUTF8.compare_exchange_strong(cached, built, std::memory_order_acq_rel))
        return built->c_str();
    delete built;
    return cached->c_str();
}

int cString::getUTF8Length() const
{
    getUTF8();
    return static_cast<int>(mUTF8.load(std::memory_order_acquire)->size());
}

cString::ChangeEvent& cString::getChangeEvent()
{
    if (!mChangeEvent)
        mChangeEvent = std::make_unique<ChangeEvent>();
    return *mChangeEvent;
}

cString operator+(cString const& a, cString const& b)
{
    return cString(a.utf16() + b.utf16());
}
cString operator+(cString const& a, char const* b)
{
    return a + cString(b);
}
cString operator+(char const* a, cString const& b)
{
    return cString(a) + b;
}
cString operator+(cString const& a, wchar_t const* b)
{
    return a + cString(b);
}
bool operator<(cString const& a, cString const& b)
{
    return a.utf16() < b.utf16();
}
std::strong_ordering operator<=>(cString const& a, cString const& b)
{
    return a.utf16() <=> b.utf16();
}

} // namespace zopCore
