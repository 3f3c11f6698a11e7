/*
 * Recognises the share links of a configured site, bare or wrapped in search redirects, takes out
 * their identifiers, and reads and writes the list of shared links as JSON. Recognition is a
 * mutual recursion: isShareLinkWithin tests the link itself and then asks
 * isShareRedirectLinkWithin, which unwraps one level and calls back with a raised count.
 * isShareLink and isShareRedirectLink start it at 0. An empty host setting matches no link.
 */
#include "app/sharing/ShareLinks.h"

#include "app/datasets/DatasetPreferences.h"
#include "platform/foundation/SystemLog.h"

#include <string>

namespace Quoravex
{

namespace
{

zopCore::cString setting(char const* key)
{
    // A key present in the user's preferences wins, even with an empty text; the installation's
    // configuration is then not asked. A configuration value that is not a text reads as empty,
    // the same as a missing one.
    if (auto const user = datasetUserPreferences(); user && user->has(key))
        return user->getString(key, zopCore::cString());
    json11::Json const value = configurationValue(key);
    return value.is_string() ? zopCore::cString(value.string_value()) : zopCore::cString();
}

bool isHttps(zopIO::cURI const& link)
{
    return link.getScheme().equalsIgnoreCase("https");
}

// The path's first component, without the leading "/".
zopCore::cString firstPathComponent(zopIO::cURI const& link)
{
    zopCore::cString path = link.getPath().toString();
    if (path.startsWith("/"))
        path = path.substring(1);
    int const slash = path.indexOf(u'/');
    // The second argument of substring is the index of the last character kept: in "share/abc" the
    // slash is at 5, and substring(0, 4) gives "share".
    return slash < 0 ? path : path.substring(0, slash - 1);
}

// The query of a redirect after its "q=", decoded.
zopCore::cString redirectTarget(zopIO::cURI const& link)
{
    // Drops two characters without looking at them, so the caller must have found "q=" first.
    // Parameters after the target stay attached.
    return link.getQuery().substring(2);
}

// How deep redirects may wrap each other: one wraps a share link in practice;
// each level is read anew, so a link of thousands of levels took time and
// memory quadratic in its length.
constexpr int kMaximumRedirectNesting = 8;

// Declared ahead because this function and the next call each other.
bool isShareLinkWithin(zopIO::cURI const& link, sShareLinkSettings const& settings, int nesting);

bool isShareRedirectLinkWithin(zopIO::cURI const& link, sShareLinkSettings const& settings, int nesting)
{
    // Counting starts at 0, so a share link inside eight redirects is still found: the eighth is
    // unwrapped at nesting 7, and its target gets the direct test at nesting 8. A ninth redirect
    // is refused here.
    if (nesting >= kMaximumRedirectNesting || settings.mSearchHost.isEmpty() || !isHttps(link) ||
        !link.getHost().equalsIgnoreCase(settings.mSearchHost))
        return false;
    if (!link.getPath().toString().equalsIgnoreCase("/url") || !link.getQuery().startsWithIgnoreCase("q="))
        return false;
    return isShareLinkWithin(zopIO::cURI(redirectTarget(link), true), settings, nesting + 1);
}

bool isShareLinkWithin(zopIO::cURI const& link, sShareLinkSettings const& settings, int nesting)
{
    zopCore::cString const siteHost = settings.mSiteBase.getHost();
    // The host must match exactly but "share" in any case, so "/Share/abc123" passes here while
    // isSiteShareLink refuses it.
    if (!siteHost.isEmpty() && isHttps(link) && link.getHost().equals(siteHost) &&
        !link.getPath().isEmpty() && firstPathComponent(link).equalsIgnoreCase("share"))
        return true;
    return isShareRedirectLinkWithin(link, settings, nesting);
}

} // namespace

zopIO::cURI sShareLinkSettings::sharePrefix() const
{
    return zopIO::cURI(mSiteBase.toString() + "share/", true);
}

sShareLinkSettings getShareLinkSettings()
{
    sShareLinkSettings settings;
    settings.mSiteBase = zopIO::cURI(setting(sShareLinkSettings::kSiteBaseKey), true);
    settings.mAPIBase = zopIO::cURI(setting(sShareLinkSettings::kAPIBaseKey), true);
    settings.mSearchHost = setting(sShareLinkSettings::kSearchHostKey);
    return settings;
}

bool isShareLink(zopIO::cURI const& link, sShareLinkSettings const& settings)
{
    return isShareLinkWithin(link, settings, 0);
}

bool isSiteShareLink(zopIO::cURI const& link, sShareLinkSettings const& settings)
{
    zopCore::cString const siteHost = settings.mSiteBase.getHost();
    zopCore::cString const path = link.getPath().toString();
    if (siteHost.isEmpty() || !isHttps(link) || !link.getHost().equals(siteHost) ||
        !path.startsWith("/share/"))
        return false;
    // Skips the seven characters of "/share/". From "/share/abc/" this leaves "abc/", refused for
    // its slash. "." and ".." are refused because, as relative path segments, they would resolve
    // to another path than one below "/share/".
    zopCore::cString const identifier = path.substring(7);
    return !identifier.isEmpty() && identifier.indexOf(u'/') < 0 && identifier != "." && identifier != "..";
}

bool isShareLink(zopIO::cURI const& link)
{
    return isShareLink(link, getShareLinkSettings());
}

bool isShareRedirectLink(zopIO::cURI const& link, sShareLinkSettings const& settings)
{
    return isShareRedirectLinkWithin(link, settings, 0);
}

zopIO::cURI unwrapShareRedirectLink(zopIO::cURI const& link, sShareLinkSettings const& settings)
{
    if (!isShareRedirectLink(link, settings))
        return link;
    zopCore::cString target = redirectTarget(link);
    // Cuts before the first "&": "abc123&x=1" has it at 6, and substring(0, 5) leaves "abc123".
    // One level is taken off, so a redirect to another redirect gives the inner one.
    if (int const ampersand = target.indexOf(u'&'); ampersand >= 0)
        target = target.substring(0, ampersand - 1);
    return zopIO::cURI(target, true);
}

zopCore::cString shareLinkIdentifier(zopIO::cURI const& link)
{
    zopCore::cString path = link.getPath().toString();
    // Each round drops one trailing slash: "/share/abc123/" has 14 characters, and substring(0,
    // 12) keeps the first 13. Without this the component after the last slash would be empty.
    while (path.endsWith("/"))
        path = path.substring(0, path.length() - 2);
    return path.substring(path.lastIndexOf("/") + 1);
}

bool isBareShareIdentifier(zopCore::cString const& text)
{
    if (text.length() != 6)
        return false;
    for (int i = 0; i < text.length(); ++i)
    {
        char16_t const unit = text[i];
        bool const alphanumeric = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                                  (unit >= u'0' && unit <= u'9');
        if (!alphanumeric)
            return false;
    }
    return true;
}

bool isAcceptableShareEntry(zopCore::cString const& text, sShareLinkSettings const& settings)
{
    zopIO::cURI const link(text, true);
    if (isShareLink(link, settings))
    {
        zopCore::cString const path = link.getPath().toString();
        // Decides for direct links. A redirect passes isShareLink too, but its own path is "/url",
        // so the second test judges it.
        if (path.startsWithIgnoreCase("/share/"))
            return !path.endsWithIgnoreCase("/share/");
        return !path.isEmpty() && !path.endsWith("/");
    }
    return isBareShareIdentifier(text);
}

std::vector<zopIO::cURI> sharedStatesFromJSON(json11::Json const& value)
{
    std::vector<zopIO::cURI> links;
    if (!value.is_array())
        return links;
    json11::Json::array const& elements = value.array_items();
    // Skips the oldest links: with 10003 elements first is 3, and 3 to 10002 are read. The sizes
    // are compared before subtracting because size_t would wrap around for a shorter list.
    size_t const first = elements.size() > kMaximumSharedStates ? elements.size() - kMaximumSharedStates : 0;
    if (first > 0)
        platform::foundation::writeSystemLog("The preference \"sharedStates\" holds " +
                                             std::to_string(elements.size()) + " links; the newest " +
                                             std::to_string(kMaximumSharedStates) + " are kept.");
    links.reserve(elements.size() - first);
    for (size_t i = first; i < elements.size(); ++i)
        links.emplace_back(zopCore::cString(elements[i].string_value()), true);
    return links;
}

json11::Json sharedStatesToJSON(std::vector<zopIO::cURI> const& links)
{
    json11::Json::array texts;
    for (zopIO::cURI const& link : links)
        texts.emplace_back(link.toString().toStdString());
    return texts;
}

} // namespace Quoravex
