#pragma once

#include "core/cString.h"
#include "io/cURI.h"
#include "json11.hpp"

#include <vector>

namespace Quoravex
{

// The addresses of the sharing web service, one deployment of it. They are
// settings (the keys below, read from the user's preferences first and then from
// the installation's configuration store); without them nothing is a share link
// and no request is made.
struct sShareLinkSettings
{
    zopIO::cURI mSiteBase;        // "https://host/": share links are mSiteBase + "share/" + identifier
    zopIO::cURI mAPIBase;         // "https://api-host": requests go to mAPIBase + "/bookmarks"
    zopCore::cString mSearchHost; // host of the search engine whose "/url?q=" links lead to share links

    static constexpr char kSiteBaseKey[] = "sharingSiteAddress";
    static constexpr char kAPIBaseKey[] = "sharingServiceAddress";
    static constexpr char kSearchHostKey[] = "sharingSearchEngineHost";

    // The share prefix: the site base followed by "share/".
    zopIO::cURI sharePrefix() const;
    bool isConfigured() const { return !mSiteBase.isEmpty() && !mAPIBase.isEmpty(); }
};

// The configured addresses (read at each call).
sShareLinkSettings getShareLinkSettings();

// Whether the link is a share link (https, the site's host, first path component
// "share") or a search-engine redirect to one.
bool isShareLink(zopIO::cURI const& link, sShareLinkSettings const& settings);
bool isShareLink(zopIO::cURI const& link);
// Whether the link is one the site itself hands out: https, the site's host
// (compared exactly, as isShareLink does),
// "/share/" and an identifier of one path segment (no redirect, no other host).
bool isSiteShareLink(zopIO::cURI const& link, sShareLinkSettings const& settings);
// Whether the link is an https redirect on the search engine's host ("/url",
// query "q=" + a share link).
bool isShareRedirectLink(zopIO::cURI const& link, sShareLinkSettings const& settings);
// The redirect's target without further parameters, or the link itself.
zopIO::cURI unwrapShareRedirectLink(zopIO::cURI const& link, sShareLinkSettings const& settings);

// The state identifier of a share link: the last path component, a trailing "/"
// ignored.
zopCore::cString shareLinkIdentifier(zopIO::cURI const& link);
// Whether a text typed into the link dialog is acceptable: a share link with an
// identifier after "/share/", or six ASCII letters and digits.
bool isAcceptableShareEntry(zopCore::cString const& text, sShareLinkSettings const& settings);
// Whether the text is a bare identifier: exactly six ASCII letters and digits.
bool isBareShareIdentifier(zopCore::cString const& text);

// The preference "sharedStates": an array of link texts. Any other value reads
// as no links; a non-text element as an empty link. At most
// kMaximumSharedStates links are read, the newest (last) ones, with a line in
// the system log: a state is shared by hand, so that is far more than any
// installation shares, and a million links took a gigabyte.
inline constexpr size_t kMaximumSharedStates = 10000;
std::vector<zopIO::cURI> sharedStatesFromJSON(json11::Json const& value);
json11::Json sharedStatesToJSON(std::vector<zopIO::cURI> const& links);

} // namespace Quoravex
