#pragma once

#include <string>

namespace platform::system
{

// The proxy the system asks transfers to use, taken from the environment the way
// libcurl reads it: "http_proxy" for http (lower case only), "https_proxy" or
// "HTTPS_PROXY" for https, then "all_proxy"/"ALL_PROXY"; hosts listed in
// "no_proxy"/"NO_PROXY" go direct.
struct ProxySettings
{
    std::string mProxy;   // empty: no proxy
    std::string mNoProxy; // comma-separated host list, "*" for all
};

// The settings for a URL scheme ("http", "https", ...; compared without case).
ProxySettings systemProxyFor(std::string const& scheme);

} // namespace platform::system
