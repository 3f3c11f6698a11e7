/*
 * Maps between HTTP numbers, the dense HTTPStatusCode values and reason phrases by means of two
 * parallel tables. A status value is the position of its number in kNumbers and of its phrase in
 * kPhrases, so the enum and both tables must change together and in the same order. Position 0
 * stands for unknown: getStatusCodeForNumber falls back to it, and getStatusPhrase then finds the
 * empty phrase there.
 */
#include "networking/HTTPStatusCode.h"

#include <algorithm>
#include <array>

namespace zopNetworking
{

namespace
{

// The position is the status value: 404 stands at 21, which is kStatusNotFound. Inserting a number
// shifts all later ones, so the enum and the phrases have to shift with it. The numbers have gaps,
// as between 305 at 15 and 307 at 16, so a position cannot be computed from a number.
constexpr std::array<int, 40> kNumbers = {
    0,   100, 101, 200, 201, 202, 203, 204, 205, 206, 300, 301, 302, 303, 304, 305, 307, 400, 401, 402,
    403, 404, 405, 406, 407, 408, 409, 410, 411, 412, 413, 414, 415, 416, 500, 501, 502, 503, 504, 505};

// The standard reason phrases of the listed numbers, in the same order.
constexpr std::array<char const*, 40> kPhrases = {"",
                                                  "Continue",
                                                  "Switching Protocols",
                                                  "OK",
                                                  "Created",
                                                  "Accepted",
                                                  "Non-Authoritative Information",
                                                  "No Content",
                                                  "Reset Content",
                                                  "Partial Content",
                                                  "Multiple Choices",
                                                  "Moved Permanently",
                                                  "Found",
                                                  "See Other",
                                                  "Not Modified",
                                                  "Use Proxy",
                                                  "Temporary Redirect",
                                                  "Bad Request",
                                                  "Unauthorized",
                                                  "Payment Required",
                                                  "Forbidden",
                                                  "Not Found",
                                                  "Method Not Allowed",
                                                  "Not Acceptable",
                                                  "Proxy Authentication Required",
                                                  "Request Timeout",
                                                  "Conflict",
                                                  "Gone",
                                                  "Length Required",
                                                  "Precondition Failed",
                                                  "Content Too Large",
                                                  "URI Too Long",
                                                  "Unsupported Media Type",
                                                  "Range Not Satisfiable",
                                                  "Internal Server Error",
                                                  "Not Implemented",
                                                  "Bad Gateway",
                                                  "Service Unavailable",
                                                  "Gateway Timeout",
                                                  "HTTP Version Not Supported"};

} // namespace

char const* getStatusPhrase(int number)
{
    // The lookup returns a position from 0 to 39, so no bounds check is needed: 404 gives 21 and
    // "Not Found", while 299 gives 0 and the empty text.
    return kPhrases[getStatusCodeForNumber(number)];
}

HTTPStatusCode getStatusCodeForNumber(int number)
{
    if (number <= 0)
    {
        return kStatusUnknown;
    }
    // The search skips the placeholder at position 0, but the distance is still measured from
    // begin(), so 200 at offset 3 becomes kStatusOK.
    auto const found = std::find(kNumbers.begin() + 1, kNumbers.end(), number);
    return found == kNumbers.end() ? kStatusUnknown : static_cast<HTTPStatusCode>(found - kNumbers.begin());
}

// An unlisted number cannot be recovered from its status: 299 becomes kStatusUnknown, and that
// gives 0 here.
int getStatusNumber(HTTPStatusCode code)
{
    // An enum value cast from an integer may lie outside the table, hence both bounds. The size is
    // cast to int so that the comparison stays signed.
    return code >= 1 && code < static_cast<int>(kNumbers.size()) ? kNumbers[code] : 0;
}

} // namespace zopNetworking
