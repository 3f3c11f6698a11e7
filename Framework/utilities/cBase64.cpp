#include "utilities/cBase64.h"

#include "core/base64Decode.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace zopUtilities
{

namespace
{

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLineLength = 60;

std::string encodeBlocks(unsigned char const* bytes, size_t count)
{
    std::string text;
    text.reserve((count + 2) / 3 * 4);
    for (size_t i = 0; i < count; i += 3)
    {
        size_t const remaining = std::min<size_t>(3, count - i);
        unsigned int block = static_cast<unsigned int>(bytes[i]) << 16;
        if (remaining > 1)
            block |= static_cast<unsigned int>(bytes[i + 1]) << 8;
        if (remaining > 2)
            block |= bytes[i + 2];
        text.push_back(kAlphabet[(block >> 18) & 63]);
        text.push_back(kAlphabet[(block >> 12) & 63]);
        text.push_back(remaining > 1 ? kAlphabet[(block >> 6) & 63] : '=');
        text.push_back(remaining > 2 ? kAlphabet[block & 63] : '=');
    }
    return text;
}

std::string breakLines(std::string const& text)
{
    std::string lines;
    for (size_t start = 0; start < text.size(); start += kLineLength)
    {
        lines.append(text, start, kLineLength);
        lines.push_back('\n');
    }
    return lines;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

bool cBase64::encode(unsigned char const* bytes, size_t count, int options)
{
    if (count == 0)
    {
        mText = zopCore::cString();
        return false;
    }
    std::string const text = encodeBlocks(bytes, count);
    mText = zopCore::cString((options & kLineBreaks) ? breakLines(text) : text);
    return true;
}

bool cBase64::encode(zopCore::cBuffer<unsigned char, int> const& bytes, int options)
{
    return encode(bytes.getData(), static_cast<size_t>(bytes.getSize()), options);
}

bool cBase64::decode(zopCore::cString const& text)
{
    std::string symbols = text.toStdString();
    std::erase_if(symbols, isBlank);
    mData = zopCore::cBuffer<unsigned char, int>();
    if (symbols.empty())
        return false;
    try
    {
        mData = zopCore::base64Decode(symbols);
    }
    catch (std::runtime_error const&)
    {
        return false;
    }
    return true;
}

} // namespace zopUtilities
