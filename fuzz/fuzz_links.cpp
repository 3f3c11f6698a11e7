// Links from outside: "x-qrx" and share links, search redirects and "-url"
// arguments, in any form (hostile hosts, percent-encoding, very long links).
// Each is parsed as given and decoded; what a link is taken for must hold up:
// a site share link names one path segment, the identifier sent to the service
// stays one path segment, and a lesson link has a lesson's scheme.

#include "app/lessons/cLessonView.h"
#include "app/sharing/ShareLinks.h"
#include "core/cExceptionBase.h"
#include "webservices/cRESTClient.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

Quoravex::sShareLinkSettings settings()
{
    Quoravex::sShareLinkSettings settings;
    settings.mSiteBase = zopIO::cURI("https://share.example.org/", true);
    settings.mAPIBase = zopIO::cURI("https://api.example.org/", true);
    settings.mSearchHost = "www.search.example";
    return settings;
}

void fail(char const* what, std::string const& text)
{
    std::fprintf(stderr, "%s: %s\n", what, text.c_str());
    std::abort();
}

void check(zopIO::cURI const& link, std::string const& text)
{
    static Quoravex::sShareLinkSettings const site = settings();
    bool const share = Quoravex::isShareLink(link, site);
    if (Quoravex::isShareRedirectLink(link, site))
        Quoravex::unwrapShareRedirectLink(link, site);
    zopCore::cString const identifier = Quoravex::shareLinkIdentifier(link);
    std::string const segment = zopWebServices::cRESTClient::encodePathSegment(identifier).toStdString();
    if (segment.find('/') != std::string::npos || segment == "." || segment == "..")
        fail("an identifier leaves its path segment", text);
    if (Quoravex::isSiteShareLink(link, site) &&
        (!share || identifier.isEmpty() || identifier.indexOf(u'/') >= 0))
        fail("a site share link of no single identifier", text);
    Quoravex::isAcceptableShareEntry(zopCore::cString(text), site);
    if (Quoravex::cLessonView::isLessonScheme(link))
    {
        std::string scheme = link.getScheme().toLowerCase().toStdString();
        if (scheme != "http" && scheme != "https" && scheme != "file" && scheme != "x-qrx")
            fail("a lesson link of another scheme", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    std::string const text(reinterpret_cast<char const*>(data), size);
    try
    {
        check(zopIO::cURI(std::string_view(text)), text);
        check(zopIO::cURI(std::string_view(text), true), text);
        check(zopIO::cURI(std::string_view("x-qrx://https/" + text), true), text);
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
