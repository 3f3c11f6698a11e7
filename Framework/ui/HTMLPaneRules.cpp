/*
 * Computes strings, a list of steps and yes-or-no answers from the arguments alone, without shared
 * state or a required order of calls. The private helpers serve the user agent, the form body and
 * the cutting of log text, while the other rules stand by themselves.
 */
#include "ui/HTMLPaneRules.h"

#include "ui/cHTMLPane.h"

#include <sstream>

namespace zopUI
{

namespace
{
void replaceAll(std::string& text, std::string_view placeholder, std::string const& value)
{
    // The search resumes behind the inserted value, so a value that contains the placeholder can't
    // cause an endless loop.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

std::string webKitVersion(std::string const& agent)
{
    std::istringstream pieces(agent);
    std::string piece, version;
    while (pieces >> piece)
        if (zopCore::cString(piece).startsWithIgnoreCase("AppleWebKit/"))
            version = piece.substr(piece.find('/') + 1);
    return version;
}

// Form encoding: unreserved characters stay, a blank becomes "+", the rest "%XX".
std::string formEncode(std::string const& text)
{
    // Blanks are exempted here so that the loop can turn them into "+"; a plus sign in the text is
    // already "%2B" by then and can't be confused with them.
    std::string const encoded = zopIO::percentEncode(text, " ");
    std::string result;
    for (char c : encoded)
        result += c == ' ' ? '+' : c;
    return result;
}

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

zopCore::cString fullUserAgent(zopCore::cString const& defaultAgent, zopCore::cString const& suffix,
                               zopCore::cString const& browserVersion)
{
    std::string const agent = defaultAgent.toStdString();
    std::string text = suffix.toStdString();
    replaceAll(text, "<WebKitVersion>", webKitVersion(agent));
    replaceAll(text, "<SafariVersion>", browserVersion.toStdString());
    return zopCore::cString(agent + " " + text);
}

std::string formPostBody(std::map<zopCore::cString, zopCore::cString> const& fields)
{
    std::string body;
    for (auto const& [name, value] : fields)
    {
        if (!body.empty())
            body += '&';
        body += formEncode(name.toStdString()) + "=" + formEncode(value.toStdString());
    }
    return body;
}

std::vector<WebsiteDataClearStep> websiteDataClearSteps(uint32_t mask)
{
    std::vector<WebsiteDataClearStep> steps;
    if (mask & kHttpUserInfoCredentials)
        steps.push_back(WebsiteDataClearStep::kCredentials);
    if (mask & kHttpUserInfoCookies)
        steps.push_back(WebsiteDataClearStep::kCookies);
    // Clearing all website data replaces the separate disk cache step, so a mask with both bits
    // yields kAllWebsiteData without kDiskCache.
    if ((mask & kHttpUserInfoDiskCache) && !(mask & kHttpUserInfoAllWebsiteData))
        steps.push_back(WebsiteDataClearStep::kDiskCache);
    if (mask & kHttpUserInfoAllWebsiteData)
        steps.push_back(WebsiteDataClearStep::kAllWebsiteData);
    return steps;
}

bool cookieDomainMatches(std::string_view cookieDomain, std::string_view host)
{
    if (!cookieDomain.empty() && cookieDomain.front() == '.')
        cookieDomain.remove_prefix(1);
    if (host.empty() || cookieDomain.empty())
        return false;
    zopCore::cString const domain{std::string(cookieDomain)};
    zopCore::cString const server{std::string(host)};
    return domain.equalsIgnoreCase(server) || domain.endsWithIgnoreCase("." + server);
}

std::string logSafeText(std::string_view text, size_t limit)
{
    std::string line;
    for (char c : text)
        line += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? ' ' : c;
    if (line.size() > limit)
    {
        size_t end = limit;
        // With a limit of 2, "aé" in UTF-8 (61 C3 A9) has a continuation byte at index 2, so the
        // cut moves back to 1 and leaves "a".
        while (end > 0 && isContinuationByte(line[end]))
            --end;
        line.resize(end);
    }
    return line;
}

std::string addressForLog(zopIO::cURI const& uri)
{
    std::string text = uri.text();
    size_t const end = text.find_first_of("?#");
    return end == std::string::npos ? text : text.substr(0, end);
}

} // namespace zopUI
