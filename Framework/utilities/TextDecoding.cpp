#include "utilities/TextDecoding.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <array>
#include <regex>

namespace zopUtilities
{

namespace
{

struct sByteOrderMark
{
    std::string_view bytes;
    char const* encoding;
};

// Longest first: the UTF-32LE mark begins with the UTF-16LE one.
constexpr std::array<sByteOrderMark, 5> kMarks{{
    {{"\xFF\xFE\x00\x00", 4}, "UTF-32LE"},
    {{"\x00\x00\xFE\xFF", 4}, "UTF-32BE"},
    {{"\xEF\xBB\xBF", 3}, "UTF-8"},
    {{"\xFF\xFE", 2}, "UTF-16LE"},
    {{"\xFE\xFF", 2}, "UTF-16BE"},
}};

// The encoding named by an XML declaration at the start; empty when none.
std::string declaredEncoding(std::string_view bytes)
{
    if (!bytes.starts_with("<?xml"))
        return "";
    size_t end = bytes.find("?>");
    std::string declaration(bytes.substr(0, end));
    static std::regex const pattern(R"(encoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])");
    std::smatch match;
    return std::regex_search(declaration, match, pattern) ? match[1].str() : "";
}

// Decodes with an ICU converter; false when ICU does not know the encoding.
bool decodeWith(std::string_view bytes, std::string const& encoding, zopCore::cString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(encoding.c_str(), &status);
    if (U_FAILURE(status))
        return false;
    ucnv_close(converter);
    icu::UnicodeString decoded(bytes.data(), static_cast<int32_t>(bytes.size()), encoding.c_str());
    text = zopCore::cString(std::u16string(reinterpret_cast<char16_t const*>(decoded.getBuffer()),
                                           static_cast<size_t>(decoded.length())));
    return true;
}

} // namespace

zopCore::cString decodeText(std::string_view bytes, std::string* encoding)
{
    std::string used = "UTF-8";
    std::string_view body = bytes;
    for (auto const& mark : kMarks)
    {
        if (bytes.starts_with(mark.bytes))
        {
            used = mark.encoding;
            body = bytes.substr(mark.bytes.size());
            break;
        }
    }
    if (body.size() == bytes.size())
    {
        std::string declared = declaredEncoding(bytes);
        if (!declared.empty())
            used = declared;
    }
    zopCore::cString text;
    if (used == "UTF-8" || !decodeWith(body, used, text))
    {
        used = "UTF-8";
        text = zopCore::cString(std::string(body));
    }
    if (encoding)
        *encoding = used;
    return text;
}

} // namespace zopUtilities
