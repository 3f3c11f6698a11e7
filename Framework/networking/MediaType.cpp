/*
 * Turns a header value into a media type by reading it once from front to back. The helpers take
 * the remaining text by reference and cut off what they consumed, so parseMediaType continues at
 * the next unread character. A departure from the form gives up the whole value, not just the
 * parameter at fault.
 */
#include "networking/MediaType.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace zopNetworking
{

namespace
{

bool isTokenCharacter(char c)
{
    static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
    // The cast matters: isalnum is undefined for negative values, which a byte above 127 gives
    // where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) || kSymbols.find(c) != std::string_view::npos;
}

// Reads the characters of a token at the front of the text; empty when there is none.
std::string takeToken(std::string_view& text)
{
    size_t const end = std::find_if_not(text.begin(), text.end(), isTokenCharacter) - text.begin();
    std::string token(text.substr(0, end));
    text.remove_prefix(end);
    return token;
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void skipBlanks(std::string_view& text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
}

// A quoted string at the front of the text (after its opening quote), with its
// escapes undone; none when it does not end.
std::optional<std::string> takeQuoted(std::string_view& text)
{
    std::string value;
    while (!text.empty())
    {
        char const c = text.front();
        text.remove_prefix(1);
        if (c == '"')
            return value;
        if (c == '\\')
        {
            if (text.empty())
                return std::nullopt;
            // Taken as it stands, so an escaped quote does not end the string and an escaped
            // backslash escapes nothing further.
            value += text.front();
            text.remove_prefix(1);
        }
        else
            value += c;
    }
    return std::nullopt;
}

} // namespace

bool sMediaType::is(std::string_view type, std::string_view subtype) const
{
    // Lengths go first because the views need not end in a null; with them equal, neither
    // comparison reads past its text, and "text/htm" does not match "text/html".
    return type.size() == mType.size() && subtype.size() == mSubtype.size() &&
           ::strncasecmp(type.data(), mType.data(), type.size()) == 0 &&
           ::strncasecmp(subtype.data(), mSubtype.data(), subtype.size()) == 0;
}

std::optional<sMediaType> parseMediaType(std::string_view text)
{
    sMediaType media;
    skipBlanks(text);
    media.mType = lowerCase(takeToken(text));
    if (media.mType.empty() || text.empty() || text.front() != '/')
        return std::nullopt;
    text.remove_prefix(1);
    media.mSubtype = lowerCase(takeToken(text));
    if (media.mSubtype.empty())
        return std::nullopt;
    while (true)
    {
        skipBlanks(text);
        if (text.empty())
            return media;
        if (text.front() != ';')
            return std::nullopt;
        text.remove_prefix(1);
        skipBlanks(text);
        if (text.empty())
            return media; // a trailing ";"
        std::string name = lowerCase(takeToken(text));
        // A blank before "=" is refused, and so is an empty parameter ahead of another one, as in
        // "a/b;;c=d".
        if (name.empty() || text.empty() || text.front() != '=')
            return std::nullopt;
        text.remove_prefix(1);
        std::optional<std::string> value;
        if (!text.empty() && text.front() == '"')
        {
            text.remove_prefix(1);
            value = takeQuoted(text);
        }
        else if (std::string token = takeToken(text); !token.empty())
            value = std::move(token);
        // An empty quoted value passes, since takeQuoted then returns an empty string rather than
        // none; an empty token leaves the value unset.
        if (!value)
            return std::nullopt;
        media.mParameters.emplace_back(std::move(name), std::move(*value));
    }
}

} // namespace zopNetworking
