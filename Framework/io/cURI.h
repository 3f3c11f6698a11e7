#pragma once

#include "core/cString.h"
#include "io/cPath.h"

#include <optional>
#include <string>
#include <string_view>

namespace zopIO
{

// Percent-decoding ("%41" -> "A"); a "%" not followed by two hex digits stays.
std::string percentDecode(std::string_view text);
// Percent-encodes every byte outside the unreserved set and `allowed`.
std::string percentEncode(std::string_view text, std::string_view allowed);

// A URI reference split into scheme, authority, path, query and fragment
// (RFC 3986, appendix B; lenient: anything that does not start with a valid
// scheme name is a path).
//
// The flag: with it set, authority, path, query and fragment are held
// percent-decoded (so `getPath` gives the real name, and a name made of
// "%2e%2e%2f" is seen as "../"), and `toString` percent-encodes them again.
// Without it the parts are kept and written exactly as given.
//
// Encoding writes every byte outside the unreserved characters, the sub-delims
// and the characters each part allows (":" "@" everywhere, "/" in paths, "/" "?"
// in queries and fragments, "[" "]" in the authority) as "%XX" of its UTF-8
// byte, so spaces and non-ASCII names survive a round trip.
//
// Resolution of a reference against a base follows RFC 3986 section 5.2; an
// empty reference copies the base. The host of an IPv6 literal is given
// without its brackets.
class cURI
{
public:
    cURI() = default;
    explicit cURI(zopCore::cString const& text, bool decode = false);
    explicit cURI(char const* text, bool decode = false) : cURI(std::string_view(text), decode) {}
    explicit cURI(std::string_view text, bool decode = false);
    cURI(cURI const& base, zopCore::cString const& reference, bool decode = false);

    zopCore::cString getScheme() const { return zopCore::cString(mScheme.value_or("")); }
    zopCore::cString scheme() const { return getScheme(); }
    zopCore::cString getAuthority() const { return zopCore::cString(mAuthority.value_or("")); }
    bool hasAuthority() const { return mAuthority.has_value(); }
    // After the last "@" of the authority, before the port's ":".
    zopCore::cString getHost() const;
    zopCore::cString host() const { return getHost(); }
    cPath getPath() const { return cPath(mPath); }
    // The path with its percent-encoding removed, whatever the flag.
    cPath getDecodedPath() const;
    zopCore::cString getQuery() const { return zopCore::cString(mQuery.value_or("")); }
    // The fragment with its "#"; empty when there is none.
    zopCore::cString getFragment() const;
    // The text between the scheme's ":" and the fragment.
    zopCore::cString getSchemeSpecificPart() const;
    bool isDecoded() const { return mDecoded; }

    // True when the query holds the parameter with a non-empty value.
    bool hasQueryParameter(zopCore::cString const& name) const;
    // The parameter's value, percent-decoded; empty when missing. With the flag
    // set the query is held decoded, so a "&" or "=" that was encoded inside a
    // value splits it: read such queries from a URI parsed without the flag.
    zopCore::cString getQueryParameter(zopCore::cString const& name) const;

    zopCore::cString toString() const { return zopCore::cString(text()); }
    // The bytes of its parts as held, read without building the text: never
    // more than the text's length (a decoded part is no longer than its
    // encoded form), so a bound on it is checked at once.
    size_t heldSize() const;
    std::string text() const;
    bool isEmpty() const { return text().empty(); }

    // Scheme, authority and path equal ignoring ASCII case.
    bool equalsWithoutQuery(cURI const& other) const;
    // Equal texts; when lenient also equal apart from one scheme "http" and the
    // other "https". Not for trust decisions.
    bool equals(cURI const& other, bool lenient = false) const;
    bool operator==(cURI const& other) const { return equals(other); }
    bool operator!=(cURI const& other) const { return !equals(other); }

private:
    void parse(std::string_view text);
    void resolve(cURI const& base, cURI const& reference);
    cURI inMode(bool decoded) const;
    std::string rawQuery() const;
    std::string afterScheme() const;

    std::optional<std::string> mScheme;
    std::optional<std::string> mAuthority;
    std::string mPath;
    std::optional<std::string> mQuery;
    std::optional<std::string> mFragment;
    bool mDecoded = false;
};

} // namespace zopIO
