/*
 * Registers native handlers by name on a JavaScript bridge and checks which pages may call them,
 * how the registry answers, and what script text goes out. Each handler is stored with a list of
 * allowed origins and an https-only flag, and the page's address is tested against both before the
 * handler is called. Outgoing calls end in one overridden method that records the script, so no
 * web view is needed.
 */
#include "ExceptionMessage.h"

#include "ui/cJavascriptInterface.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zopUI;

namespace
{

// Overriding one callJavaScript overload would hide the others; the using declaration brings back
// the call by name. The completion is dropped and never run.
class cScriptRecorder : public cJavascriptInterface
{
public:
    using cJavascriptInterface::callJavaScript;
    void callJavaScript(zopCore::cString const& script, Completion) override { mScripts.push_back(script); }
    std::vector<zopCore::cString> mScripts;
};

json11::Json answer(json11::Json const&, zopCore::cString&)
{
    return json11::Json("answer");
}

// Needs QRX_RESOURCES_DIR to be set in the environment, since the path is built straight from it.
std::string resourcePage(std::string const& name)
{
    return "file://" + std::string(std::getenv("QRX_RESOURCES_DIR")) + "/" + name;
}

TEST(JavascriptInterfaceTest, OriginRules)
{
    // A wildcard matches subdomains, even two levels deep, but neither example.org itself nor
    // badexample.org, and case does not matter. A named host needs https even when the flag is
    // off. An empty list still admits file pages inside the resource directory, judged after .. is
    // resolved, and the https-only flag refuses even those.
    struct sCase
    {
        std::vector<zopCore::cString> mOrigins;
        bool mHttpsOnly;
        std::string mPage;
        bool mAllowed;
    } const cases[] = {
        {{"*"}, false, "https://any.host.net/p", true},
        {{"*.example.org"}, false, "https://a.b.EXAMPLE.org/p", true},
        {{"*.example.org"}, false, "https://example.org/p", false},
        {{"*.example.org"}, false, "https://badexample.org/p", false},
        {{"Example.org"}, false, "https://example.ORG/p", true},
        {{"example.org"}, false, "https://www.example.org/p", false},
        {{"example.org"}, false, "http://example.org/p", false},
        {{"example.org"}, true, "HTTPS://example.org/p", true},
        {{}, false, "https://example.org/p", false},
        {{}, false, resourcePage("web/page.html"), true},
        {{}, false, resourcePage("web/../../outside.html"), false},
        {{}, false, "file:///etc/page.html", false},
        {{}, true, resourcePage("web/page.html"), false},
    };
    for (auto const& c : cases)
    {
        cScriptRecorder bridge;
        bridge.registerJavaScriptFunction("f", answer, c.mOrigins, c.mHttpsOnly);
        EXPECT_EQ(bridge.hasRegisteredJavascriptFunction("f", zopIO::cURI(std::string_view(c.mPage), true)),
                  c.mAllowed)
            << c.mPage << (c.mHttpsOnly ? " https only" : "");
    }
}

TEST(JavascriptInterfaceTest, RegistryReplacesRefusesAndRemoves)
{
    cScriptRecorder bridge;
    zopIO::cURI const page("https://example.org/", true);
    bridge.registerJavaScriptFunction("f", answer, {"example.org"}, false);
    // Registering f again replaces the handler: this one returns its arguments, so the 7 coming
    // back below shows the first one is gone.
    bridge.registerJavaScriptFunction(
        "f", [](json11::Json const& arguments, zopCore::cString&) { return arguments; }, {"example.org"},
        false);
    bridge.registerJavaScriptFunction("a", answer, {}, false);
    EXPECT_EQ(bridge.javascriptFunctionNames(), (std::vector<zopCore::cString>{"a", "f"}));
    zopCore::cString error;
    EXPECT_EQ(bridge.handleJavascriptFunction(page, "f", json11::Json(7), error), json11::Json(7));
    EXPECT_EQ(bridge.handleJavascriptFunction(page, "a", json11::Json(7), error), json11::Json(0))
        << "refused without calling";
    // An unknown name gets the same answer, 0, as a page that is not allowed.
    EXPECT_EQ(bridge.handleJavascriptFunction(page, "missing", json11::Json(7), error), json11::Json(0));

    EXPECT_EQ(messageOf([&] { bridge.registerJavaScriptFunction("logError", answer, {}, false); }),
              "'logError' cannot name a script function.");
    EXPECT_EQ(messageOf([&] { bridge.registerJavaScriptFunction("g", {}, {}, false); }),
              "The script function 'g' has no handler.");
    EXPECT_TRUE(bridge.removeJavascriptFunction("f"));
    EXPECT_FALSE(bridge.removeJavascriptFunction("f"));
}

TEST(JavascriptInterfaceTest, CallByNameJoinsTheArgumentTexts)
{
    cScriptRecorder bridge;
    bridge.callJavaScript("show", std::vector<zopCore::cString>{}, {});
    // Arguments are script text, pasted in unchanged with a comma and a space between; the quotes
    // around a are the caller's.
    bridge.callJavaScript("show", std::vector<zopCore::cString>{"'a'", "2"}, {});
    EXPECT_EQ(bridge.mScripts, (std::vector<zopCore::cString>{"show();", "show('a', 2);"}));
}

TEST(JavascriptInterfaceTest, StringLiteralEscapesWhatWouldEndOrBreakIt)
{
    // U+2028 and U+2029 end a line in older script engines, and a closing script tag would end the
    // surrounding HTML element, so its slash is escaped. Other UTF-8 text stays as it is.
    struct sCase
    {
        std::string mText;
        std::string mLiteral;
    } const cases[] = {
        {"plain", "'plain'"},
        {"it's \"quoted\"", R"('it\'s \"quoted\"')"},
        {"back\\slash", R"('back\\slash')"},
        {"line\r\nbreak", R"('line\r\nbreak')"},
        {"sep\xE2\x80\xA8par\xE2\x80\xA9", R"('sep\u2028par\u2029')"},
        {"</script><b>", R"('<\/script><b>')"},
        {"caf\xC3\xA9", "'caf\xC3\xA9'"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(javascriptStringLiteral(c.mText), c.mLiteral) << c.mText;
}

} // namespace
