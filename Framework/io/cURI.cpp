/*
 * Parses, resolves, converts and compares URIs, held as a path plus an optional scheme, authority,
 * query and fragment. The parts other than the scheme are either all percent-decoded or all in
 * encoded form, and mDecoded tells which. Parsing splits the text before decoding it, so an
 * escaped delimiter can't move the border of a part. Text output, query lookup and comparison
 * first go through inMode(false), so they work on encoded parts whichever way the URI is held.
 */
#include "io/cURI.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace zopIO
{

namespace
{

constexpr std::string_view kSubDelims = "!$&'()*+,;=";

// Gives 0 to 15, or -1 for a character that is no hex digit, which percentDecode uses as its
// validity test.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The unsigned parameter matters: std::isalnum is undefined for negative values, which a plain
// char may have above 127.
bool isUnreserved(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Tells a scheme from a colon further on: "a/b:c" has no scheme, since "/" can't be part of one.
bool isSchemeName(std::string_view text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front())))
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' ||
                                  c == '.';
                       });
}

std::string lowerASCII(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An absent part stays absent and an empty one stays empty, so "x?" and "x" remain different
// texts.
std::optional<std::string> mapPart(std::optional<std::string> const& part,
                                   std::string (*map)(std::string const&))
{
    return part ? std::optional<std::string>(map(*part)) : std::nullopt;
}

std::string decodePart(std::string const& text)
{
    return percentDecode(text);
}

// Brackets are kept for IPv6 hosts, ":" for the port and "@" for the user part.
std::string encodeAuthority(std::string const& text)
{
    return percentEncode(text, std::string(kSubDelims) + ":@[]");
}

std::string encodePath(std::string const& text)
{
    return percentEncode(text, std::string(kSubDelims) + ":@/");
}

// Also used for fragments. "#" is escaped here, while "/" and "?" may stand as they are.
std::string encodeQuery(std::string const& text)
{
    return percentEncode(text, std::string(kSubDelims) + ":@/?");
}

// RFC 3986 section 5.2.4, in one pass: the input is consumed from the front
// through a view (erasing from the front of a string would make a path of many
// ".." segments quadratic) and a removed output segment is cut from the end.
std::string removeDotSegments(std::string const& path)
{
    std::string_view input(path);
    std::string output;
    output.reserve(path.size());
    // Cuts the last slash and what follows it, "/a/b" to "/a". On empty output it does nothing, so
    // surplus ".." segments can't climb above the root.
    auto dropLastSegment = [&output]
    {
        auto slash = output.rfind('/');
        output.erase(slash == std::string::npos ? 0 : slash);
    };
    // For "/a/b/../c" the output grows to "/a/b"; then "/../c" shrinks the input to "/c" and the
    // output to "/a", which ends as "/a/c".
    while (!input.empty())
    {
        if (input.starts_with("../"))
            input.remove_prefix(3);
        else if (input.starts_with("./") || input.starts_with("/./"))
            input.remove_prefix(2);
        else if (input == "/.")
        {
            output += '/';
            input = {};
        }
        else if (input.starts_with("/../"))
        {
            input.remove_prefix(3);
            dropLastSegment();
        }
        else if (input == "/..")
        {
            dropLastSegment();
            output += '/';
            input = {};
        }
        else if (input == "." || input == "..")
            input = {};
        else
        {
            // The search skips a leading slash, as that belongs to the segment; finding it at 0
            // would consume nothing and loop forever.
            auto next = input.find('/', input.front() == '/' ? 1 : 0);
            if (next == std::string_view::npos)
                next = input.size();
            output += input.substr(0, next);
            input.remove_prefix(next);
        }
    }
    return output;
}

} // namespace

std::string percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A "%" without two hex digits after it is copied unchanged, so "50%" stays "50%".
        // Decoding is a single pass: "%2541" gives "%41", not "A".
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0)
        {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        }
        else
            out.push_back(text[i]);
    }
    return out;
}

std::string percentEncode(std::string_view text, std::string_view allowed)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text)
    {
        // "%" is escaped even if the allowed set lists it; otherwise a literal "%41" would decode
        // to "A" later.
        if (isUnreserved(c) || (c != '%' && allowed.find(static_cast<char>(c)) != std::string_view::npos))
            out.push_back(static_cast<char>(c));
        else
        {
            out.push_back('%');
            // High four bits first: a space, 0x20, becomes "%20".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

cURI::cURI(zopCore::cString const& text, bool decode) : cURI(std::string_view(text.toStdString()), decode) {}

cURI::cURI(std::string_view text, bool decode) : mDecoded(decode)
{
    parse(text);
    if (!decode)
        return;
    // Decoding waits until parse is done, so the "%3F" in "a%3Fb" becomes a "?" inside the path
    // instead of starting a query.
    mAuthority = mapPart(mAuthority, decodePart);
    mPath = percentDecode(mPath);
    mQuery = mapPart(mQuery, decodePart);
    mFragment = mapPart(mFragment, decodePart);
}

cURI::cURI(cURI const& base, zopCore::cString const& reference, bool decode)
{
    // An empty reference yields the base whole, including its fragment and its own mode, whatever
    // decode says.
    if (reference.isEmpty())
    {
        *this = base;
        return;
    }
    // Both sides must be in the same mode, because resolve mixes their parts under a single
    // mDecoded.
    resolve(base.inMode(decode), cURI(reference, decode));
}

void cURI::parse(std::string_view text)
{
    // The order of the cuts matters. A fragment may hold "?", so it goes first; a query may hold
    // ":" or "/", so it goes before the scheme and authority are looked for.
    auto fragment = text.find('#');
    if (fragment != std::string_view::npos)
    {
        mFragment = std::string(text.substr(fragment + 1));
        text = text.substr(0, fragment);
    }
    auto query = text.find('?');
    if (query != std::string_view::npos)
    {
        mQuery = std::string(text.substr(query + 1));
        text = text.substr(0, query);
    }
    auto colon = text.find(':');
    if (colon != std::string_view::npos && isSchemeName(text.substr(0, colon)))
    {
        mScheme = std::string(text.substr(0, colon));
        text = text.substr(colon + 1);
    }
    if (text.starts_with("//"))
    {
        // The slash that ends the authority stays with the path: "//h:80/a" gives "h:80" and "/a".
        auto end = text.find('/', 2);
        mAuthority =
            std::string(text.substr(2, end == std::string_view::npos ? std::string_view::npos : end - 2));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end);
    }
    mPath = std::string(text);
}

// RFC 3986 section 5.2.2, strict.
void cURI::resolve(cURI const& base, cURI const& reference)
{
    mDecoded = reference.mDecoded;
    // The base's fragment is not inherited, even when the reference has none.
    mFragment = reference.mFragment;
    if (reference.mScheme)
    {
        mScheme = reference.mScheme;
        mAuthority = reference.mAuthority;
        mPath = removeDotSegments(reference.mPath);
        mQuery = reference.mQuery;
        return;
    }
    mScheme = base.mScheme;
    if (reference.mAuthority)
    {
        mAuthority = reference.mAuthority;
        mPath = removeDotSegments(reference.mPath);
        mQuery = reference.mQuery;
        return;
    }
    mAuthority = base.mAuthority;
    // References such as "?q" or "#f" keep the base's path as it stands. The base's query survives
    // only if the reference has none; a bare "?" counts as an empty query and replaces it.
    if (reference.mPath.empty())
    {
        mPath = base.mPath;
        mQuery = reference.mQuery ? reference.mQuery : base.mQuery;
        return;
    }
    mQuery = reference.mQuery;
    if (reference.mPath.front() == '/')
    {
        mPath = removeDotSegments(reference.mPath);
        return;
    }
    std::string merged;
    if (base.mAuthority && base.mPath.empty())
        merged = "/" + reference.mPath;
    else
    {
        // The reference replaces what follows the base's last slash: "/a/b" and "c" give "/a/c".
        auto slash = base.mPath.rfind('/');
        merged =
            (slash == std::string::npos ? std::string() : base.mPath.substr(0, slash + 1)) + reference.mPath;
    }
    mPath = removeDotSegments(merged);
}

// Decoding forgets which characters were escaped, so "%2F" in a path comes back as "/" after a
// round trip through both modes.
cURI cURI::inMode(bool decoded) const
{
    if (decoded == mDecoded)
        return *this;
    cURI copy = *this;
    copy.mDecoded = decoded;
    if (decoded)
    {
        copy.mAuthority = mapPart(mAuthority, decodePart);
        copy.mPath = percentDecode(mPath);
        copy.mQuery = mapPart(mQuery, decodePart);
        copy.mFragment = mapPart(mFragment, decodePart);
    }
    else
    {
        copy.mAuthority = mapPart(mAuthority, encodeAuthority);
        copy.mPath = encodePath(mPath);
        copy.mQuery = mapPart(mQuery, encodeQuery);
        copy.mFragment = mapPart(mFragment, encodeQuery);
    }
    return copy;
}

zopCore::cString cURI::getHost() const
{
    std::string authority = mAuthority.value_or("");
    // The last "@" ends the user part, so "u@h:80" leaves "h:80".
    auto at = authority.rfind('@');
    if (at != std::string::npos)
        authority.erase(0, at + 1);
    // A bracketed host holds colons itself, so it is handled before the port is cut off:
    // "[::1]:80" gives "::1".
    if (authority.starts_with("["))
    {
        auto close = authority.find(']');
        return zopCore::cString(
            authority.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    }
    return zopCore::cString(authority.substr(0, authority.find(':')));
}

cPath cURI::getDecodedPath() const
{
    return cPath(mDecoded ? mPath : percentDecode(mPath));
}

// The text keeps the mode the URI is held in, unlike text(), which encodes it. A present but empty
// fragment gives "#", an absent one gives empty text.
zopCore::cString cURI::getFragment() const
{
    return mFragment ? zopCore::cString("#" + *mFragment) : zopCore::cString();
}

// The fragment is left out; text() appends it.
std::string cURI::afterScheme() const
{
    auto encoded = inMode(false);
    std::string out;
    if (encoded.mAuthority)
        out += "//" + *encoded.mAuthority;
    out += encoded.mPath;
    if (encoded.mQuery)
        out += "?" + *encoded.mQuery;
    return out;
}

zopCore::cString cURI::getSchemeSpecificPart() const
{
    return zopCore::cString(afterScheme());
}

// Counts the bytes of the parts as held, without delimiters such as ":" or "?".
size_t cURI::heldSize() const
{
    size_t size = mPath.size();
    for (auto const* part : {&mScheme, &mAuthority, &mQuery, &mFragment})
        size += part->value_or(std::string()).size();
    return size;
}

std::string cURI::text() const
{
    std::string out = mScheme ? *mScheme + ":" : std::string();
    out += afterScheme();
    if (mFragment)
    {
        out += '#';
        out += *inMode(false).mFragment;
    }
    return out;
}

std::string cURI::rawQuery() const
{
    return inMode(false).mQuery.value_or("");
}

zopCore::cString cURI::getQueryParameter(zopCore::cString const& name) const
{
    std::string wanted = name.toStdString();
    std::string query = rawQuery();
    size_t start = 0;
    // When the last pair has been tried, start becomes size + 1 and the loop ends.
    while (start <= query.size())
    {
        auto end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        // Pairs are split before they are decoded, so a "%26" in the encoded query doesn't end a
        // value. The first matching name wins, and a name without "=" gives empty text.
        std::string pair = query.substr(start, end - start);
        auto equals = pair.find('=');
        if (percentDecode(pair.substr(0, equals)) == wanted)
            return zopCore::cString(equals == std::string::npos ? std::string()
                                                                : percentDecode(pair.substr(equals + 1)));
        start = end + 1;
    }
    return zopCore::cString();
}

// A parameter with an empty value counts as absent, since getQueryParameter returns empty text for
// both.
bool cURI::hasQueryParameter(zopCore::cString const& name) const
{
    return !getQueryParameter(name).isEmpty();
}

// Case is ignored in the path too, the fragment is left out like the query, and an absent
// authority equals an empty one.
bool cURI::equalsWithoutQuery(cURI const& other) const
{
    auto a = inMode(false);
    auto b = other.inMode(false);
    return lowerASCII(a.mScheme.value_or("")) == lowerASCII(b.mScheme.value_or("")) &&
           lowerASCII(a.mAuthority.value_or("")) == lowerASCII(b.mAuthority.value_or("")) &&
           lowerASCII(a.mPath) == lowerASCII(b.mPath);
}

// Compares the encoded texts exactly, case included. With lenient, "http" and "https" also match
// each other if the rest is identical.
bool cURI::equals(cURI const& other, bool lenient) const
{
    if (text() == other.text())
        return true;
    if (!lenient || !mScheme || !other.mScheme)
        return false;
    auto schemes = lowerASCII(*mScheme) + "," + lowerASCII(*other.mScheme);
    if (schemes != "http,https" && schemes != "https,http")
        return false;
    cURI a = *this;
    cURI b = other;
    // Giving both copies the same scheme leaves the decision to the remaining parts.
    a.mScheme = b.mScheme = "http";
    return a.text() == b.text();
}

} // namespace zopIO
