/*
 * Converts bytes to Base64 text and back, for the standard and the URL alphabet. Encoding takes
 * three bytes at a time and cuts them into 6-bit digits. Decoding first checks the length and
 * strips padding, then looks characters up in a reverse table and collects their 6-bit values
 * until a whole byte is ready. Malformed text gives an empty optional, not an exception.
 */
#include "crypto/Base64Text.h"

#include <algorithm>
#include <array>

namespace zopCrypto
{

namespace
{

char const* digitsOf(Base64Alphabet alphabet)
{
    return alphabet == Base64Alphabet::Standard
               ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
               : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
}

// Value of each character, -1 for characters outside the alphabet.
std::array<int, 256> valuesOf(Base64Alphabet alphabet)
{
    std::array<int, 256> values;
    values.fill(-1);
    char const* digits = digitsOf(alphabet);
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(digits[i])] = i;
    return values;
}

// Strips the standard form's padding; nothing when it is malformed.
std::optional<std::string_view> withoutPadding(std::string_view text, Base64Alphabet alphabet)
{
    // A remainder of 1 is refused because a lone last character carries 6 bits, too few for a
    // byte.
    if (alphabet == Base64Alphabet::URL)
        return text.size() % 4 == 1 ? std::nullopt : std::optional(text);
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    // At most two are stripped; a further "=" stays in the text and fails the table lookup in
    // decodeBase64.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    return text.substr(0, text.size() - padding);
}

} // namespace

std::string encodeBase64(ByteView bytes, Base64Alphabet alphabet)
{
    char const* digits = digitsOf(alphabet);
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3)
    {
        std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        unsigned group = bytes[i] << 16;
        if (count > 1)
            group |= bytes[i + 1] << 8;
        if (count > 2)
            group |= bytes[i + 2];
        // A group of count bytes needs count + 1 digits. The single byte 0x4D gives the group
        // 0x4D0000 and the digits 19 and 16, so "TQ", then "==" in the standard form.
        for (std::size_t k = 0; k <= count; ++k)
            out += digits[(group >> (18 - 6 * k)) & 63];
        if (alphabet == Base64Alphabet::Standard)
            out.append(3 - count, '=');
    }
    return out;
}

std::optional<Bytes> decodeBase64(std::string_view text, Base64Alphabet alphabet)
{
    static std::array<int, 256> const kStandard = valuesOf(Base64Alphabet::Standard);
    static std::array<int, 256> const kURL = valuesOf(Base64Alphabet::URL);
    std::array<int, 256> const& values = alphabet == Base64Alphabet::Standard ? kStandard : kURL;
    std::optional<std::string_view> body = withoutPadding(text, alphabet);
    if (!body || body->size() % 4 == 1)
        return std::nullopt;
    Bytes out;
    out.reserve(body->size() * 3 / 4);
    unsigned group = 0;
    int bits = 0;
    for (char c : *body)
    {
        int value = values[static_cast<unsigned char>(c)];
        if (value < 0)
            return std::nullopt;
        group = (group << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            out.push_back(static_cast<unsigned char>(group >> bits));
            // Dropping the bits already output leaves just the unused ones for the final check:
            // "TQ" ends with 0 and decodes to 0x4D, while "TR" ends with 1 and is refused.
            group &= (1u << bits) - 1;
        }
    }
    // Leftover bits must be zero, so that each byte string has one text.
    if (group != 0)
        return std::nullopt;
    return out;
}

} // namespace zopCrypto
