#pragma once

#include "core/cString.h"
#include "networking/HTTPStatusCode.h"
#include "networking/cHTTPHeader.h"

#include <vector>

namespace zopNetworking
{

// The status and headers of one HTTP answer. The status is kept both as the
// listed code and as the number received, so that statuses outside the list
// (308, 429, ...) are not lost.
class cHTTPResponse
{
public:
    cHTTPResponse(int statusNumber, std::vector<cHTTPHeader> headers);

    HTTPStatusCode getStatusCode() const { return getStatusCodeForNumber(mStatusNumber); }
    int getStatusNumber() const { return mStatusNumber; }
    // Statuses below 400.
    bool isSuccess() const { return mStatusNumber > 0 && mStatusNumber < 400; }

    // In the order they arrived.
    std::vector<cHTTPHeader> const& getHeaders() const { return mHeaders; }
    bool hasHeader(HTTPHeaderType type) const;
    // The first header of the kind; empty when there is none.
    zopCore::cString getHeaderValue(HTTPHeaderType type) const;
    // The first header of that name, compared without case; empty when there is none.
    zopCore::cString getHeaderValue(zopCore::cString const& name) const;

private:
    cHTTPHeader const* find(HTTPHeaderType type) const;

    int mStatusNumber;
    std::vector<cHTTPHeader> mHeaders;
};

} // namespace zopNetworking
