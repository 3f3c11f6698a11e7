#pragma once

#include "core/cString.h"
#include "core/cVersion.h"

#include "json11.hpp"

namespace Quoravex
{

// The application that wrote a state: its platform (1 Windows, 2 Mac, 3 UWP,
// 4 Quest; others have no name), product name, identifier and version.
struct sStateProduct
{
    int mPlatform = 0;
    zopCore::cString mName;
    zopCore::cString mIdentifier;
    zopCore::cVersion mVersion;

    // {"platform", "name", "identifier", "version"}.
    json11::Json toJSON() const;
    static sStateProduct fromJSON(json11::Json const& json);
};

} // namespace Quoravex
