/*
 * Decodes Base64 strictly: the length and the padding are checked first, then each symbol adds six
 * bits to an accumulator that gives off a byte whenever eight are ready. Any violation throws, so
 * no partial result is returned.
 */
#include "core/base64Decode.h"

#include <stdexcept>

namespace zopCore
{

namespace
{

int sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// The number of trailing "=" after checking that "=" appears nowhere else.
size_t paddingLength(std::string_view text)
{
    size_t padding = 0;
    // Counting stops at two, so a third trailing "=" is found by the search below and rejected.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    if (text.substr(0, text.size() - padding).find('=') != std::string_view::npos)
        throw std::runtime_error("Invalid padding in base64!");
    return padding;
}

} // namespace

cBuffer<unsigned char, int> base64Decode(std::string_view utf8)
{
    if (utf8.size() % 4 != 0)
        throw std::runtime_error("Invalid base64 length!");
    size_t const padding = paddingLength(utf8);
    std::string_view const symbols = utf8.substr(0, utf8.size() - padding);
    // "TWE=" has one padding sign and gives 4 / 4 * 3 - 1 = 2 bytes.
    cBuffer<unsigned char, int> bytes(static_cast<int>(utf8.size() / 4 * 3 - padding));
    unsigned int bits = 0;
    int bitCount = 0;
    int written = 0;
    for (char c : symbols)
    {
        int const value = sextet(c);
        if (value < 0)
            throw std::runtime_error("Invalid character in base64!");
        bits = (bits << 6) | static_cast<unsigned int>(value);
        bitCount += 6;
        // With padding, 4 or 2 bits remain after the last symbol and are not written.
        if (bitCount >= 8)
        {
            bitCount -= 8;
            bytes.getData()[written++] = static_cast<unsigned char>(bits >> bitCount);
        }
    }
    return bytes;
}

} // namespace zopCore
