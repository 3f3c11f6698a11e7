/*
 * Builds a header from a kind or a name, deriving the other through lookup.
 */
#include "networking/cHTTPHeader.h"

namespace zopNetworking
{

cHTTPHeader::cHTTPHeader(HTTPHeaderType type, zopCore::cString value)
    : mType(type), mName(getHeaderName(type)), mValue(std::move(value))
{
}

// mType is declared before mName, so name is read before it is moved from.
cHTTPHeader::cHTTPHeader(zopCore::cString name, zopCore::cString value)
    : mType(getHeaderType(name)), mName(std::move(name)), mValue(std::move(value))
{
}

} // namespace zopNetworking
