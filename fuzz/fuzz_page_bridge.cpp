// Messages a lesson page posts to the native functions: any body, under a
// registered function's name or the error log's, from an allowed page. An
// answer is one call of zopAPI.resolvePromise whose texts stay string literals:
// nothing of the page's input may end the literal and run as script.

#include "HTMLPaneTestSupport.h"
#include "ui/cHTMLPaneScriptMessageHandler.h"
#include "ui/cJavascriptInterface.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

struct sBridge
{
    sBridge()
    {
        mPane->registerJavaScriptFunction(
            "echo",
            [](json11::Json const& arguments, zopCore::cString& error)
            {
                if (arguments["fail"].is_string())
                    error = arguments["fail"].string_value();
                return arguments["result"];
            },
            {"example.org"}, true);
    }
    uitest::sRecordingFactoryScope mFactory;
    std::shared_ptr<zopUI::cHTMLPane> mPane = std::make_shared<zopUI::cHTMLPane>();
    zopUI::cHTMLPaneScriptMessageHandler mHandler{uitest::initializedPeer(mPane)};
    std::shared_ptr<uitest::cRecordingHTMLPanePeer> mPeer = uitest::recordingPeer(*mPane);
};

// Walks a single-quoted script literal from its opening quote; answers the
// index after its closing quote, or npos when it does not close.
size_t literalEnd(std::string const& script, size_t open)
{
    for (size_t i = open + 1; i < script.size(); ++i)
    {
        if (script[i] == '\\')
            ++i;
        else if (script[i] == '\'')
            return i + 1;
        else if (script[i] == '\n' || script[i] == '\r')
            return std::string::npos;
    }
    return std::string::npos;
}

// zopAPI.resolvePromise('id', 'data' or null, 'error' or null);
void checkAnswer(std::string const& script)
{
    std::string const start = "zopAPI.resolvePromise(";
    size_t at = start.size();
    bool fine = script.compare(0, at, start) == 0 && at < script.size() && script[at] == '\'';
    for (int argument = 0; fine && argument < 3; ++argument)
    {
        if (script.compare(at, 4, "null") == 0)
            at += 4;
        else if (script[at] == '\'' && (at = literalEnd(script, at)) != std::string::npos)
            ;
        else
            fine = false;
        std::string const separator = argument < 2 ? ", " : ");";
        fine = fine && script.compare(at, separator.size(), separator) == 0;
        at += separator.size();
    }
    if (!fine || at != script.size())
    {
        std::fprintf(stderr, "an answer that is not one call of string literals: %s\n", script.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    static sBridge bridge;
    if (size == 0)
        return 0;
    std::string const body(reinterpret_cast<char const*>(data + 1), size - 1);
    zopCore::cString const name = data[0] % 2 == 0
                                      ? zopCore::cString("echo")
                                      : zopCore::cString(zopUI::cJavascriptInterface::kLogErrorHandlerName);
    bridge.mPeer->mScripts.clear();
    bridge.mHandler.didReceiveScriptMessage(name, body, zopIO::cURI("https://example.org/lesson", true));
    for (std::string const& script : bridge.mPeer->mScripts)
        checkAnswer(script);
    return 0;
}
