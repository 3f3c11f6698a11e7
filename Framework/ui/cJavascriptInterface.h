#pragma once

#include "core/ExitStatus.h"
#include "core/cString.h"
#include "io/cURI.h"
#include "json11.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zopUI
{

// The registry of the native functions that script in a page may call, by
// name, each with the hosts it answers.
//
// Access is denied by default: a function registered without origins answers
// only the application's own pages (files of its resource folder); a function
// with origins answers only https pages whose host matches one of them. A
// pattern "*<suffix>" matches hosts ending with the suffix ("*" alone every
// host), any other pattern one host; both ignore case.
class cJavascriptInterface
{
public:
    // Fills the error text to fail; the result is then ignored.
    using Handler = std::function<json11::Json(json11::Json const& arguments, zopCore::cString& error)>;
    // The script's result text and 1, or empty text and 2 when it failed.
    using Completion = std::function<void(zopCore::cString const& result, zopCore::ExitStatus status)>;

    struct sJavascriptFunction
    {
        Handler mHandler;
        std::vector<zopCore::cString> mOrigins;
        bool mHttpsOnly = false;
    };

    // The name under which pages report their script errors; no function may take it.
    static constexpr char const* kLogErrorHandlerName = "logError";

    cJavascriptInterface() = default;
    virtual ~cJavascriptInterface() = default;
    cJavascriptInterface(cJavascriptInterface const&) = delete;
    cJavascriptInterface& operator=(cJavascriptInterface const&) = delete;

    // Runs the script in the page; the completion may be empty.
    virtual void callJavaScript(zopCore::cString const& script, Completion completion) = 0;
    // Runs "name(arg1, arg2);" with the argument texts as they stand (the
    // caller writes them as script literals, see javascriptStringLiteral).
    void callJavaScript(zopCore::cString const& name, std::vector<zopCore::cString> const& arguments,
                        Completion completion);

    // Creates or replaces the entry of the name. Throws for an empty handler
    // or the reserved name.
    void registerJavaScriptFunction(zopCore::cString const& name, Handler handler,
                                    std::vector<zopCore::cString> origins, bool httpsOnly);
    bool removeJavascriptFunction(zopCore::cString const& name);
    std::vector<zopCore::cString> javascriptFunctionNames() const;

    // Whether the name is registered and the page passes its origin rules.
    bool hasRegisteredJavascriptFunction(zopCore::cString const& name, zopIO::cURI const& page) const;
    // The handler's result when the call is allowed; otherwise the number 0,
    // and the handler is not called.
    json11::Json handleJavascriptFunction(zopIO::cURI const& page, zopCore::cString const& name,
                                          json11::Json const& arguments, zopCore::cString& error);
    bool isDomainAllowed(zopIO::cURI const& page, sJavascriptFunction const& function) const;

private:
    std::map<zopCore::cString, sJavascriptFunction> mFunctions;
};

// Whether the address is a file of the application's resource folder.
bool isApplicationPage(zopIO::cURI const& page);

// The text as a single-quoted script string literal that gives back exactly
// the text: backslashes, quotes, line terminators and "</" are escaped.
std::string javascriptStringLiteral(std::string_view text);

} // namespace zopUI
