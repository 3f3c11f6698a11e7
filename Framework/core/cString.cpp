#include "core/cString.h"

#include <unicode/uchar.h>

#include <cstring>

namespace zopCore
{

namespace
{

void appendUTF16(std::u16string& out, char32_t cp)
{
    if (cp >= 0x10000)
    {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
    else
    {
        out.push_back(static_cast<char16_t>(cp));
    }
}

void appendUTF8(std::string& out, char32_t cp)
{
    if (cp < 0x80)
    {
        out.push_back(static_cast<char>(cp));
    }
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

bool isValidScalar(char32_t cp) { return cp < 0x110000 && (cp < 0xD800 || cp > 0xDFFF); }

} // namespace

std::u16string utf8ToUTF16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size())
    {
        auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80)
        {
            out.push_back(lead);
            ++i;
            continue;
        }
        int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= utf8.size())
        {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        char32_t cp = lead & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k)
        {
            auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80)
            {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMinimum[extra] || !isValidScalar(cp))
        {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        appendUTF16(out, cp);
        i += extra + 1;
    }
    return out;
}

std::string utf16ToUTF8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i)
    {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
        {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        else if (cp >= 0xD800 && cp <= 0xDFFF)
        {
            cp = kReplacement;
        }
        appendUTF8(out, cp);
    }
    return out;
}

std::u16string wideToUTF16(std::wstring_view wide)
{
    std::u16string out;
    out.reserve(wide.size());
    for (wchar_t w : wide)
    {
        auto cp = static_cast<char32_t>(w);
        appendUTF16(out, isValidScalar(cp) ? cp : kReplacement);
    }
    return out;
}

cString::cString(char const* utf8) : mText(utf8 ? utf8ToUTF16(utf8) : std::u16string()) {}
cString::cString(wchar_t const* wide) : mText(wide ? wideToUTF16(wide) : std::u16string()) {}
cString::cString(std::string const& utf8) : mText(utf8ToUTF16(utf8)) {}
cString::cString(std::string_view utf8) : mText(utf8ToUTF16(utf8)) {}
cString::cString(std::u16string text) : mText(std::move(text)) {}
cString::cString(char16_t const* utf16, int count) : mText(utf16, utf16 && count > 0 ? count : 0) {}
cString::cString(cString const& other) : mText(other.mText) {}
cString::cString(cString&& other) noexcept : mText(std::move(other.mText)) { other.dropUTF8(); }

cString::~cString() { dropUTF8(); }

cString& cString::operator=(cString const& other)
{
    if (this != &other)
        assignText(other.mText);
    return *this;
}

cString& cString::operator=(cString&& other)
{
    if (this != &other)
        assignText(std::move(other.mText));
    return *this;
}

cString& cString::operator+=(cString const& other) { return *this = *this + other; }
cString& cString::operator+=(char const* utf8) { return *this = *this + utf8; }
cString& cString::operator+=(wchar_t const* wide) { return *this = *this + wide; }

void cString::assignText(std::u16string text)
{
    if (text == mText)
        return;
    mText = std::move(text);
    dropUTF8();
    if (mChangeEvent)
        mChangeEvent->fire(*this);
}

void cString::dropUTF8() const { delete mUTF8.exchange(nullptr); }

char16_t cString::operator[](int index) const
{
    return index >= 0 && index < length() ? mText[static_cast<size_t>(index)] : u'\0';
}

bool cString::equals(char const* utf8) const { return mText == utf8ToUTF16(utf8 ? utf8 : ""); }
bool cString::equals(wchar_t const* wide) const { return mText == wideToUTF16(wide ? wide : L""); }

uint32_t cString::hashCode() const
{
    uint32_t h = 0;
    for (char16_t unit : mText)
        h = h * 31 + static_cast<uint32_t>(u_tolower(unit));
    return h;
}

std::string cString::toStdString() const { return getUTF8(); }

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

cString operator+(cString const& a, cString const& b) { return cString(a.utf16() + b.utf16()); }
cString operator+(cString const& a, char const* b) { return a + cString(b); }
cString operator+(char const* a, cString const& b) { return cString(a) + b; }
cString operator+(cString const& a, wchar_t const* b) { return a + cString(b); }
bool operator<(cString const& a, cString const& b) { return a.utf16() < b.utf16(); }

} // namespace zopCore
