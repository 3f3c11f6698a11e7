#pragma once

#include "core/cString.h"
#include "io/cURI.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The rules the HTML pane's peer follows, apart from the web engine.
namespace zopUI
{

// The web view's user agent: the default one, a blank and the suffix, in which
// "<WebKitVersion>" becomes the version of the default's last "AppleWebKit/"
// piece and "<SafariVersion>" the browser version given (empty when unknown).
zopCore::cString fullUserAgent(zopCore::cString const& defaultAgent, zopCore::cString const& suffix,
                               zopCore::cString const& browserVersion);

// The body of a form POST ("application/x-www-form-urlencoded"): the fields in
// name order, names and values encoded, joined by "&".
std::string formPostBody(std::map<zopCore::cString, zopCore::cString> const& fields);

// One step of clearing stored website data, in the order they run.
enum class WebsiteDataClearStep
{
    kCredentials,
    kCookies,
    kDiskCache,
    kAllWebsiteData,
};
std::vector<WebsiteDataClearStep> websiteDataClearSteps(uint32_t mask);

// Whether a cookie's domain belongs to the server: the server's host itself or
// a host below it (a leading dot of the domain is ignored; letter case too).
bool cookieDomainMatches(std::string_view cookieDomain, std::string_view host);

// Text from a page made fit for one line of the system log: control
// characters become blanks, and it is cut to at most `limit` bytes without
// splitting a character.
std::string logSafeText(std::string_view text, size_t limit);

// An address for the navigation log: without its query and fragment.
std::string addressForLog(zopIO::cURI const& uri);

} // namespace zopUI
