/*
 * Answers header lookups by scanning the list in arrival order, so the first match wins when a
 * header is repeated.
 */
#include "networking/cHTTPResponse.h"

#include <strings.h>

namespace zopNetworking
{

cHTTPResponse::cHTTPResponse(int statusNumber, std::vector<cHTTPHeader> headers)
    : mStatusNumber(statusNumber), mHeaders(std::move(headers))
{
}

// The pointer refers into mHeaders and is valid only as long as this response; null means no such
// header.
cHTTPHeader const* cHTTPResponse::find(HTTPHeaderType type) const
{
    for (cHTTPHeader const& header : mHeaders)
    {
        if (header.getType() == type)
        {
            return &header;
        }
    }
    return nullptr;
}

bool cHTTPResponse::hasHeader(HTTPHeaderType type) const
{
    return find(type) != nullptr;
}

zopCore::cString cHTTPResponse::getHeaderValue(HTTPHeaderType type) const
{
    cHTTPHeader const* header = find(type);
    return header != nullptr ? header->getValue() : zopCore::cString();
}

zopCore::cString cHTTPResponse::getHeaderValue(zopCore::cString const& name) const
{
    for (cHTTPHeader const& header : mHeaders)
    {
        // Comparing names rather than kinds also finds headers whose kind is kHeaderOther.
        if (::strcasecmp(header.getName().getUTF8(), name.getUTF8()) == 0)
        {
            return header.getValue();
        }
    }
    return {};
}

} // namespace zopNetworking
