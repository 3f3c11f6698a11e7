/*
 * Picks the proxy settings for a URL scheme out of environment variables. The scheme's own
 * variable comes first and the general one second, while the list of direct hosts is read
 * independently of both. An empty variable counts as unset, so the search goes on past it.
 */
#include "platform/system/Proxy.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <initializer_list>

namespace platform::system
{

namespace
{

std::string firstVariable(std::initializer_list<char const*> names)
{
    for (char const* name : names)
    {
        char const* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
        {
            return value;
        }
    }
    return {};
}

} // namespace

ProxySettings systemProxyFor(std::string const& scheme)
{
    std::string lower = scheme;
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });

    ProxySettings settings;
    if (lower == "http")
    {
        // The upper-case form is ignored: a web server's CGI environment lets a
        // client set HTTP_PROXY through its "Proxy" request header.
        settings.mProxy = firstVariable({"http_proxy"});
    }
    else if (!lower.empty())
    {
        // For "HTTPS" this tries "https_proxy", then "HTTPS_PROXY".
        std::string const name = lower + "_proxy";
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        settings.mProxy = firstVariable({name.c_str(), upper.c_str()});
    }
    // An empty scheme has no variable of its own and starts here.
    if (settings.mProxy.empty())
    {
        settings.mProxy = firstVariable({"all_proxy", "ALL_PROXY"});
    }
    settings.mNoProxy = firstVariable({"no_proxy", "NO_PROXY"});
    return settings;
}

} // namespace platform::system
