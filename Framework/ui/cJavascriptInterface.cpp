#include "ui/cJavascriptInterface.h"

#include "core/cExceptionBase.h"
#include "io/cSystemLocation.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace zopUI
{

namespace
{
bool hostMatches(zopCore::cString const& host, zopCore::cString const& pattern)
{
    if (pattern.startsWith("*"))
        return host.endsWithIgnoreCase(zopCore::cString(pattern.toStdString().substr(1)));
    return host.equalsIgnoreCase(pattern);
}
} // namespace

void cJavascriptInterface::callJavaScript(zopCore::cString const& name,
                                          std::vector<zopCore::cString> const& arguments,
                                          Completion completion)
{
    zopCore::cString script = name + "(";
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        if (i > 0)
            script += ", ";
        script += arguments[i];
    }
    script += ");";
    callJavaScript(script, std::move(completion));
}

void cJavascriptInterface::registerJavaScriptFunction(zopCore::cString const& name, Handler handler,
                                                      std::vector<zopCore::cString> origins, bool httpsOnly)
{
    if (!handler)
        throw zopCore::cExceptionBase("The script function '" + name + "' has no handler.");
    if (name.isEmpty() || name == kLogErrorHandlerName)
        throw zopCore::cExceptionBase("'" + name + "' cannot name a script function.");
    mFunctions[name] = sJavascriptFunction{std::move(handler), std::move(origins), httpsOnly};
}

bool cJavascriptInterface::removeJavascriptFunction(zopCore::cString const& name)
{
    return mFunctions.erase(name) > 0;
}

std::vector<zopCore::cString> cJavascriptInterface::javascriptFunctionNames() const
{
    std::vector<zopCore::cString> names;
    names.reserve(mFunctions.size());
    for (auto const& [name, function] : mFunctions)
        names.push_back(name);
    return names;
}

bool cJavascriptInterface::hasRegisteredJavascriptFunction(zopCore::cString const& name,
                                                           zopIO::cURI const& page) const
{
    auto const found = mFunctions.find(name);
    return found != mFunctions.end() && isDomainAllowed(page, found->second);
}

json11::Json cJavascriptInterface::handleJavascriptFunction(zopIO::cURI const& page,
                                                            zopCore::cString const& name,
                                                            json11::Json const& arguments,
                                                            zopCore::cString& error)
{
    auto const found = mFunctions.find(name);
    if (found == mFunctions.end() || !isDomainAllowed(page, found->second))
        return json11::Json(0);
    // A copy: the handler may register or remove functions.
    Handler const handler = found->second.mHandler;
    return handler(arguments, error);
}

bool cJavascriptInterface::isDomainAllowed(zopIO::cURI const& page, sJavascriptFunction const& function) const
{
    bool const https = page.getScheme().equalsIgnoreCase("https");
    if (function.mHttpsOnly && !https)
        return false;
    if (function.mOrigins.empty())
        return isApplicationPage(page);
    if (!https)
        return false;
    zopCore::cString const host = page.getHost();
    for (zopCore::cString const& pattern : function.mOrigins)
        if (hostMatches(host, pattern))
            return true;
    return false;
}

bool isApplicationPage(zopIO::cURI const& page)
{
    if (!page.getScheme().equalsIgnoreCase("file") || !page.getHost().isEmpty())
        return false;
    std::filesystem::path const folder =
        std::filesystem::path(
            zopIO::cSystemLocation::getLocation(zopIO::cSystemLocation::kResourceFolder).text())
            .lexically_normal();
    std::filesystem::path const file = std::filesystem::path(page.getDecodedPath().text()).lexically_normal();
    if (folder.empty() || !folder.is_absolute() || !file.is_absolute())
        return false;
    auto const [folderEnd, fileAt] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    // A folder path ending in "/" has an empty last element.
    return folderEnd == folder.end() || (folderEnd->empty() && std::next(folderEnd) == folder.end());
}

std::string javascriptStringLiteral(std::string_view text)
{
    std::string literal = "'";
    literal.reserve(text.size() + 2);
    for (size_t i = 0; i < text.size(); ++i)
    {
        char const c = text[i];
        switch (c)
        {
        case '\\':
            literal += "\\\\";
            break;
        case '\'':
            literal += "\\'";
            break;
        case '"':
            literal += "\\\"";
            break;
        case '\n':
            literal += "\\n";
            break;
        case '\r':
            literal += "\\r";
            break;
        case '<':
            literal += i + 1 < text.size() && text[i + 1] == '/' ? "<\\" : "<";
            break;
        default:
            // U+2028 and U+2029 end lines in script: E2 80 A8 and E2 80 A9.
            if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
                (text[i + 2] == '\xA8' || text[i + 2] == '\xA9'))
            {
                literal += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
                i += 2;
            }
            else
                literal += c;
        }
    }
    literal += "'";
    return literal;
}

} // namespace zopUI
