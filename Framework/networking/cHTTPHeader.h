#pragma once

#include "core/cString.h"
#include "networking/HTTPHeaderType.h"

namespace zopNetworking
{

// One request or response header: its kind (or kHeaderOther), its name and value.
// An empty value is sent as a header that is present but empty.
class cHTTPHeader
{
public:
    cHTTPHeader(HTTPHeaderType type, zopCore::cString value);
    cHTTPHeader(zopCore::cString name, zopCore::cString value);

    HTTPHeaderType getType() const { return mType; }
    zopCore::cString const& getName() const { return mName; }
    zopCore::cString const& getValue() const { return mValue; }

private:
    HTTPHeaderType mType;
    zopCore::cString mName;
    zopCore::cString mValue;
};

} // namespace zopNetworking
