#pragma once

#include "core/cString.h"
#include "io/cURI.h"

namespace Quoravex
{

// The names and addresses under which the application presents itself: the
// application object takes its application and company names from here, the
// application menu its help and web-site addresses.
struct sProductIdentity
{
    zopCore::cString mMakerName;
    zopCore::cString mProductName;
    zopCore::cString mDisplayName; // the application name users read
    zopIO::cURI mMakerWebsite;
    zopIO::cURI mSupportPage;
};

// Filled once, on the first request.
sProductIdentity const& getProductIdentity();

} // namespace Quoravex
