/*
 * Converts between UTF-8, UTF-16 and wide strings, and puts U+FFFD in place of malformed input
 * instead of failing. UTF-8 is decoded into a buffer sized beforehand, while the other two
 * directions append one code point at a time to a growing string. Surrogates count as valid only
 * as a high and low pair in UTF-16 input.
 */
#include "core/cString.h"

namespace zopCore
{

namespace
{

// Expects a valid scalar value: a lone surrogate or a value above 0x10FFFF would be written
// without any check.
void appendUTF16(std::u16string& out, char32_t cp)
{
    if (cp >= 0x10000)
    {
        // U+1F600 becomes 0xF600 here; its upper ten bits 0x3D give 0xD83D and its lower ten bits
        // 0x200 give 0xDE00.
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
        // U+20AC takes this branch and gives the bytes E2 82 AC.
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

bool isValidScalar(char32_t cp)
{
    return cp < 0x110000 && (cp < 0xD800 || cp > 0xDFFF);
}

// Decodes into out, which has room for one unit per byte (no sequence gives
// more units than it has bytes); returns the units written.
size_t decodeUTF8(std::string_view utf8, char16_t* out)
{
    char16_t* const start = out;
    size_t i = 0;
    while (i < utf8.size())
    {
        auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80)
        {
            *out++ = lead;
            ++i;
            continue;
        }
        // The top bits of the lead byte tell how many continuation bytes follow; a stray
        // continuation byte or a lead from 0xF8 up gives -1.
        int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the text fails here, before any byte past the end is
        // read.
        if (extra < 0 || i + extra >= utf8.size())
        {
            *out++ = kReplacement;
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes.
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
        // The smallest code point each length may encode, which rejects overlong forms: C0 80
        // decodes to 0, below 0x80.
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMinimum[extra] || !isValidScalar(cp))
        {
            *out++ = kReplacement;
            // Only the lead is skipped, so a valid character right after it is still decoded; the
            // encoded surrogate ED A0 80 therefore gives three replacements.
            ++i;
            continue;
        }
        if (cp >= 0x10000)
        {
            cp -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        else
        {
            *out++ = static_cast<char16_t>(cp);
        }
        i += extra + 1;
    }
    return static_cast<size_t>(out - start);
}

} // namespace

// A short text is decoded on the stack and copied once at its exact length.
std::u16string utf8ToUTF16(std::string_view utf8)
{
    constexpr size_t kShort = 128;
    std::u16string out;
    if (utf8.size() <= kShort)
    {
        char16_t units[kShort];
        out.assign(units, decodeUTF8(utf8, units));
        return out;
    }
    out.resize(utf8.size());
    // The first resize makes room for the worst case, and this one cuts the string to the units
    // written.
    out.resize(decodeUTF8(utf8, out.data()));
    return out;
}

std::string utf16ToUTF8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i)
    {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF)
        {
            // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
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
        // Each wide character is taken as a whole code point, so surrogate values are replaced
        // even when they stand in pairs.
        auto cp = static_cast<char32_t>(w);
        appendUTF16(out, isValidScalar(cp) ? cp : kReplacement);
    }
    return out;
}

} // namespace zopCore
