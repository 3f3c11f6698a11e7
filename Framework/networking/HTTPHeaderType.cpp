/*
 * Translates between header kinds and names through one table whose positions are the enum values:
 * getHeaderName indexes it, and getHeaderType scans it and returns the position found.
 */
#include "networking/HTTPHeaderType.h"

#include <array>
#include <strings.h>

namespace zopNetworking
{

namespace
{

// The order must match HTTPHeaderType: "Age" at index 6 is kHeaderAge. A name too many does not
// compile, but one too few leaves a null pointer at the end, which strcasecmp must not receive.
constexpr std::array<char const*, kHeaderOther> kNames = {
    "Accept",
    "Accept-Charset",
    "Accept-Encoding",
    "Accept-Language",
    "Accept-Ranges",
    "Access-Control-Allow-Origin",
    "Age",
    "Allow",
    "Authorization",
    "Cache-Control",
    "Connection",
    "Content-Disposition",
    "Content-Encoding",
    "Content-Language",
    "Content-Length",
    "Content-Location",
    "Content-MD5",
    "Content-Range",
    "Content-Type",
    "Cookie",
    "Date",
    "ETag",
    "Expect",
    "Expires",
    "From",
    "Host",
    "If-Match",
    "If-Modified-Since",
    "If-None-Match",
    "If-Range",
    "If-Unmodified-Since",
    "Last-Modified",
    "Location",
    "Max-Forwards",
    "Pragma",
    "Proxy-Authenticate",
    "Proxy-Authorization",
    "Range",
    "Referer",
    "Retry-After",
    "Server",
    "Set-Cookie",
    "TE",
    "Trailer",
    "Transfer-Encoding",
    "Upgrade",
    "User-Agent",
    "Vary",
    "Via",
    "Warning",
    "WWW-Authenticate",
};

} // namespace

zopCore::cString getHeaderName(HTTPHeaderType type)
{
    // kHeaderOther has no table entry, and a value cast from an integer may lie outside the table.
    if (type < 0 || type >= kHeaderOther)
    {
        return {};
    }
    return kNames[type];
}

HTTPHeaderType getHeaderType(zopCore::cString const& name)
{
    char const* text = name.getUTF8();
    for (size_t i = 0; i < kNames.size(); ++i)
    {
        // Whole names are compared, so "content-type" matches index 18 while "Accept" does not
        // match "Accept-Charset".
        if (::strcasecmp(kNames[i], text) == 0)
        {
            return static_cast<HTTPHeaderType>(i);
        }
    }
    return kHeaderOther;
}

} // namespace zopNetworking
