/*
 * Tests an HTML pane with a real WebKit view: script calls to a native function, link events, the
 * context menu, page dialogs, form posts, a login and web views whose creation is held back. The
 * suite shares one pane, one window and static records that the pane's listeners fill. A test that
 * uses the shared pane first waits for sLoaded, then acts and polls until the main loop has
 * brought the result. Local pages lie in a temporary resource folder, while pages of another
 * origin come from a loopback server.
 */
#include "TempFolder.h"
#include "cLoopbackServer.h"

#include "platform/foundation/SystemLog.h"
#include "platform/toolkit/Window.h"
#include "platform/web/WebView.h"
#include "ui/cHTMLPane.h"
#include "ui/cHyperlinkEvent.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeHTMLPane.h"

// Last: the X11 headers it brings define macros that clash with names above.
#include "MenuClicks.h"
#include "UiTest.h"

#include <webkit/webkit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

using namespace zopUI;

namespace
{

std::string fileText(std::filesystem::path const& path)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string
    // and no error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The page of the application: a big link on top, and a call of the native
// function whose answer it keeps in window.answer.
constexpr char const* kLocalPage = R"(<!DOCTYPE html><html><head><title>Local</title></head>
<body style="margin:0;font:20px sans-serif">
<a id="next" href="next.html" style="display:block;height:120px;background:#cde">Next page</a>
<p id="out">waiting</p>
<script>
function ask(text) {
  zopAPI.createPromise("echo", {text: text}).then(
    function (value) { window.answer = "ok:" + value; document.getElementById("out").textContent = window.answer; },
    function (error) { window.answer = "error:" + error.message; });
}
</script></body></html>)";

constexpr char const* kBrokenPage = "<!DOCTYPE html><html><body><script>\n\n"
                                    "throw new Error('page failure');</script></body></html>";

// One pane and web view, in one window, for the whole suite: web views are heavy.
class NativeHTMLPaneTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Taken before the toolkit and the engine start, so the time printed by the first test
        // includes both.
        sStart = std::chrono::steady_clock::now();
        ui_test::initToolkit();
        platform::web::WebView::prepareEngine();
        sResources = new TempFolder();
        // Read before setenv below points the same variable at the temporary folder; afterwards
        // the installed files could no longer be found through it. The variable has to be set when
        // the suite starts.
        std::filesystem::path const installed = std::getenv("QRX_RESOURCES_DIR");
        // The page scripts, and the texts of the dialogs' buttons.
        for (char const* file : {"web/error-hook.js", "web/zopAPI.js", "strings/en.json"})
            sResources->write(file, fileText(installed / file));
        sResources->write("web/page.html", kLocalPage);
        sResources->write("web/next.html", "<!DOCTYPE html><html><body>Next</body></html>");
        // From here on, code that reads the variable gets the temporary folder, where the test
        // pages lie beside the copied scripts.
        setenv("QRX_RESOURCES_DIR", sResources->path().c_str(), 1);

        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
        // Held through a plain pointer so that the pane goes away in TearDownTestSuite and not
        // during the destruction of statics at exit.
        sPane = new std::shared_ptr<cHTMLPane>(std::make_shared<cHTMLPane>());
        cHTMLPane& pane = **sPane;
        // The count shows whether the native function ran at all. The added " back" shows that the
        // answer came from it and is not the page's own text.
        pane.registerJavaScriptFunction(
            "echo",
            [](json11::Json const& arguments, zopCore::cString&)
            {
                ++sCalls;
                return json11::Json(arguments["text"].string_value() + " back");
            },
            {}, false);
        // The listeners and the function are in place before initialize() and setPage(), so
        // nothing of the first load is missed.
        pane.loadedChanged.addListener([](bool loaded) { sLoaded = loaded; });
        // Both hyperlink signals write to the same list, which therefore keeps the order of events
        // across the two. The abortable listener leaves the action as it is, so links are
        // followed.
        pane.alwaysToldHyperlinkEvent.addListener([](cHyperlinkEvent const& event)
                                                  { sEvents.push_back(event.toString().toStdString()); });
        pane.abortableHyperlinkEvent.addListener([](cHyperlinkEvent const& event, HyperlinkEventAction&)
                                                 { sEvents.push_back(event.toString().toStdString()); });
        pane.initialize();
        pane.setPage(zopIO::cURI(std::string_view("file://" + sResources->path("web/page.html")), true));
        pane.setDisplayable(true);

        sWindow = new platform::toolkit::Window();
        sWindow->setContentSize({640, 400});
        // Comes after setDisplayable(true), because webView() has nothing to return until the pane
        // has made its web view.
        sWindow->setContentView(*webView());
        sWindow->show();
    }

    static void TearDownTestSuite()
    {
        delete sPane;
        delete sWindow;
        cNativeComponentFactory::set(nullptr);
        // The folder goes last, after the pane whose pages lie in it.
        delete sResources;
    }

    static platform::web::WebView* webView()
    {
        // Works with peers made by the GTK factory set above; with another kind the cast would
        // give null. The web view still belongs to the peer, so callers must not delete it.
        return std::dynamic_pointer_cast<cNativeHTMLPane>((*sPane)->getHTMLPanePeer())->getWebView();
    }

    static cHTMLPane& pane() { return **sPane; }

    // The shown entry under the window with that placeholder.
    static GtkWidget* entryWithPlaceholder(GtkWidget* window, std::string const& placeholder)
    {
        return ui_test::findWidget(window,
                                   [&](GtkWidget* widget)
                                   {
                                       // The type is tested first because the calls below are
                                       // meant for entries. The placeholder may be null, which
                                       // cannot be compared with a string.
                                       if (!GTK_IS_ENTRY(widget) || !gtk_widget_get_mapped(widget))
                                           return false;
                                       char const* text = gtk_entry_get_placeholder_text(GTK_ENTRY(widget));
                                       return text && placeholder == text;
                                   });
    }

    // Runs the script and waits for its result as text.
    static std::string evaluate(std::string const& script)
    {
        // The callback writes into this local by reference, so the function waits for it. A failed
        // script gives "(failed)" and a missing answer "(no result)"; both differ from the texts
        // the tests expect.
        std::optional<std::string> result;
        pane().callJavaScript(zopCore::cString(script),
                              [&](zopCore::cString const& text, zopCore::ExitStatus status) {
                                  result = status == zopCore::kExitStatusOK ? text.toStdString() : "(failed)";
                              });
        EXPECT_TRUE(ui_test::waitUntil([&] { return result.has_value(); }));
        return result.value_or("(no result)");
    }

    static bool loadPage(std::string const& url)
    {
        // Reset before the page is set; the true left by the previous load would end the wait at
        // once.
        sLoaded = false;
        pane().setPage(zopIO::cURI(std::string_view(url), true));
        return ui_test::waitUntil([] { return sLoaded; });
    }

    static void screenshot(std::string const& name)
    {
        bool saved = false;
        webView()->snapshot(
            [&](platform::toolkit::ObjectRef<GdkTexture> const& texture)
            {
                std::filesystem::create_directories(QRX_SCREENSHOT_DIR);
                if (texture)
                    platform::toolkit::saveTexturePng(texture.get(),
                                                      std::string(QRX_SCREENSHOT_DIR) + "/" + name + ".png");
                // Set even when there is no texture, so the wait ends either way. A missing
                // picture does not fail the test.
                saved = true;
            });
        EXPECT_TRUE(ui_test::waitUntil([&] { return saved; })) << name;
    }

    static inline std::chrono::steady_clock::time_point sStart;
    static inline TempFolder* sResources = nullptr;
    static inline std::shared_ptr<cHTMLPane>* sPane = nullptr;
    static inline platform::toolkit::Window* sWindow = nullptr;
    // Follows the pane's loadedChanged signal. Whoever starts a load and waits for it has to set
    // this to false first.
    static inline bool sLoaded = false;
    // Grows over the whole suite, so tests compare it with a value taken beforehand and not with a
    // fixed number.
    static inline int sCalls = 0;
    static inline std::vector<std::string> sEvents;
};

TEST_F(NativeHTMLPaneTest, LocalPageCallsAFunctionAndScriptErrorsReachTheLog)
{
    ASSERT_TRUE(ui_test::waitUntil([] { return sLoaded; }));
    auto const firstLoad =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sStart);
    std::cout << "[ figure ] start to first finished load: " << firstLoad.count() << " ms" << std::endl;
    EXPECT_EQ(pane().page().getDecodedPath().text(), sResources->path("web/page.html"));

    // Quotes, a line break and a closing script tag would end a string or the script early if the
    // text were put into script code unescaped. The final 0 gives the script a plain result.
    evaluate(R"(ask("it's \"quoted\"\nand </script> too"); 0)");
    // The answer arrives through a promise, after the script itself has returned. Until then
    // window.answer is missing and String() turns that into "undefined".
    ASSERT_TRUE(ui_test::waitUntil([] { return evaluate("String(window.answer)") != "undefined"; }));
    EXPECT_EQ(evaluate("window.answer"), "ok:it's \"quoted\"\nand </script> too back");
    screenshot("html-pane-local-page");

    // The engine hides the details of errors in file pages ("Script error."): a served page shows them.
    qrxTest::cLoopbackServer server;
    server.getServer().Get("/broken.html", [](httplib::Request const&, httplib::Response& response)
                           { response.set_content(kBrokenPage, "text/html"); });
    server.start();
    std::vector<std::string> lines;
    // The writer refers to the local list, so the previous one is put back before the list goes
    // away. This happens ahead of the assertion, which could leave the test early.
    auto const previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { lines.push_back(line); });
    EXPECT_TRUE(loadPage(server.url("/broken.html")));
    EXPECT_TRUE(ui_test::waitUntil([&] { return !lines.empty(); }));
    platform::foundation::setSystemLogWriter(previous);
    ASSERT_FALSE(lines.empty());
    // The log line holds the page's address, the message, and the line and column of the error.
    EXPECT_EQ(lines[0], server.url("/broken.html") + ": Error: page failure - 3:32");
}

// The actions of the context menu about to open, which it then keeps closed.
std::vector<WebKitContextMenuAction> contextMenuActions(GtkWidget* view, double x, double y)
{
    std::vector<WebKitContextMenuAction> actions;
    bool opened = false;
    auto watch = [&](WebKitContextMenu* menu)
    {
        for (GList* item = webkit_context_menu_get_items(menu); item; item = item->next)
            actions.push_back(
                webkit_context_menu_item_get_stock_action(static_cast<WebKitContextMenuItem*>(item->data)));
        opened = true;
    };
    using Watch = decltype(watch);
    // Connecting "after" puts this handler behind those connected the usual way, so it reads the
    // menu as they left it. GObject needs a plain function, hence the lambda without captures and
    // the pointer to watch as user data. Returning TRUE tells WebKit not to show the menu.
    gulong const handler = g_signal_connect_after(
        view, "context-menu",
        G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult*, Watch* w) -> gboolean
                   {
                       (*w)(menu);
                       return TRUE;
                   }),
        &watch);
    ui_test::XInput input;
    input.moveTo(view, x, y);
    // Button 3 is the right mouse button, which asks for the context menu.
    input.button(3, true);
    input.button(3, false);
    EXPECT_TRUE(ui_test::waitUntil([&] { return opened; }));
    // The handler points at a local of this function, so it must be gone before the function
    // returns.
    g_signal_handler_disconnect(view, handler);
    return actions;
}

// Needs page.html in the view. Its link is a block 120 pixels high at the top of a page without
// margins, so the point 60, 40 lies inside it.
TEST_F(NativeHTMLPaneTest, ClickedLinkRaisesTheHyperlinkEvent)
{
    ASSERT_TRUE(ui_test::waitUntil([] { return sLoaded; }));
    ASSERT_TRUE(ui_test::waitUntilDrawn(webView()->widget()));
    auto const actions = contextMenuActions(webView()->widget(), 60, 40);
    EXPECT_FALSE(actions.empty());
    EXPECT_EQ(std::count(actions.begin(), actions.end(), WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK), 0)
        << "the link menu offers no download";
    EXPECT_NE(std::count(actions.begin(), actions.end(), WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK), 0);
    // Emptied right before the click, so that index 0 is the first event the click causes. The
    // load flag is reset for the same reason.
    sEvents.clear();
    sLoaded = false;
    ui_test::XInput().click(webView()->widget(), 60, 40);
    ASSERT_TRUE(ui_test::waitUntil([] { return sLoaded; }));
    std::string const next = "file://" + sResources->path("web/next.html");
    // The first three events have fixed places: the link is activated, then the old page is about
    // to be left, then it has been left. The new page's entry is checked at the end of the list,
    // which leaves room for others in between.
    ASSERT_GE(sEvents.size(), 4u);
    EXPECT_EQ(sEvents[0], "Activated - URI: " + next + " Anchor: " + next);
    // Searching backwards from position 0 can match at the start alone, so this tests for a
    // prefix. The rest of the old page's address is left open.
    EXPECT_EQ(sEvents[1].rfind("Exiting - URI: file://", 0), 0u) << sEvents[1];
    EXPECT_EQ(sEvents[2].rfind("Exited - URI: file://", 0), 0u) << sEvents[2];
    EXPECT_EQ(sEvents.back(), "Entered - URI: " + next);
    screenshot("html-pane-next-page");
}

// Checks both ends of the call: neither of the page's callbacks may run, and the native function
// may not be entered.
TEST_F(NativeHTMLPaneTest, PageOfAnotherOriginGetsNoAnswer)
{
    qrxTest::cLoopbackServer server;
    server.getServer().Get("/remote.html",
                           [](httplib::Request const&, httplib::Response& response)
                           {
                               // Success and failure set the same flag, so even a refusal sent
                               // back to the page would be noticed.
                               response.set_content(R"(<!DOCTYPE html><html><body><script>
zopAPI.createPromise("echo", {text: "x"}).then(function () { window.answered = true; },
                                               function () { window.answered = true; });
</script></body></html>)",
                                                    "text/html");
                           });
    server.start();
    ASSERT_TRUE(ui_test::waitUntil([] { return sLoaded; }));
    // Earlier calls of the suite are already counted, so the difference is what matters.
    int const callsBefore = sCalls;
    ASSERT_TRUE(loadPage(server.url("/remote.html")));

    // Messages are handled in order: once a later script error is logged, the call was seen.
    std::vector<std::string> lines;
    auto const previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { lines.push_back(line); });
    // The error is thrown from a timer, after the evaluated script has returned its 0, so it
    // reaches the log as an error of the page and not as a failure of evaluate.
    evaluate("setTimeout(function () { throw new Error('after the call'); }, 0); 0");
    EXPECT_TRUE(ui_test::waitUntil([&] { return !lines.empty(); }));
    platform::foundation::setSystemLogWriter(previous);

    // The flag was never set, so String() gives "undefined". Waiting for the logged error first
    // keeps this from passing merely because the call had not arrived yet.
    EXPECT_EQ(evaluate("String(window.answered)"), "undefined");
    EXPECT_EQ(sCalls, callsBefore);
}

// A frame inside an allowed page is not that page: a frame of another origin
// and a "data:" frame post calls every way a script can (the handler itself,
// the relay's message to the top window) and none of them runs the function.
TEST_F(NativeHTMLPaneTest, FramesInsideAnAllowedPageGetNoAnswer)
{
    // Each way a frame's script may try, then a word to the top page that it is done.
    std::string const attempts = R"(<script>
var handlers = window.webkit && window.webkit.messageHandlers;
if (handlers && handlers.echo) { handlers.echo.postMessage({promiseId: "frame", args: "{\"text\": \"f\"}"}); }
parent.postMessage({zopBridgeCall: "echo", body: {promiseId: "frame", args: "{\"text\": \"f\"}"}}, "*");
try { top.zopAPI.createPromise("echo", {text: "f"}); } catch (e) {}
parent.postMessage({frameDone: true}, "*");
</script>)";
    qrxTest::cLoopbackServer server;
    server.getServer().Get(
        "/third.html", [&](httplib::Request const&, httplib::Response& response)
        { response.set_content("<!DOCTYPE html><html><body>" + attempts + "</body></html>", "text/html"); });
    server.start();
    std::string dataFrame = "data:text/html,";
    // Letters and digits stay and other bytes become a percent sign with two hex digits, so "<"
    // turns into %3C. This also removes the quotes that would end the iframe's src attribute.
    for (char c : attempts)
        dataFrame += std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c)
                                                                 : [&]
        {
            // Room for the percent sign, two digits and the terminating zero. The cast to unsigned
            // char keeps bytes above 127 from becoming negative numbers, which would print as more
            // than two digits.
            char encoded[4];
            std::snprintf(encoded, sizeof encoded, "%%%02X", static_cast<unsigned char>(c));
            return std::string(encoded);
        }();
    // Replacing zero characters inserts the text before the paragraph. The listener's script
    // stands ahead of the iframes, so no frame can report before someone listens.
    sResources->write("web/framed.html",
                      std::string(kLocalPage)
                          .replace(std::string(kLocalPage).find("<p id=\"out\">"), 0,
                                   "<script>window.framesDone = 0; window.addEventListener("
                                   "\"message\", function (e) { if (e.data && e.data.frameDone) "
                                   "{ window.framesDone++; } });</script><iframe src=\"" +
                                       server.url("/third.html") + "\"></iframe><iframe src=\"" + dataFrame +
                                       "\"></iframe>"));
    ASSERT_TRUE(ui_test::waitUntil([] { return sLoaded; }));
    int const callsBefore = sCalls;
    ASSERT_TRUE(loadPage("file://" + sResources->path("web/framed.html")));
    // One report comes from each of the two frames, sent as the last statement of its script.
    // Reaching into the top page from another origin throws; the try around that attempt lets the
    // script get as far as the report.
    ASSERT_TRUE(ui_test::waitUntil([] { return evaluate("String(window.framesDone)") == "2"; }));
    screenshot("html-pane-framed-page");

    // The page's own call comes after the frames' attempts and is answered.
    evaluate("ask(\"main\"); 0");
    ASSERT_TRUE(ui_test::waitUntil([] { return evaluate("String(window.answer)") != "undefined"; }));
    EXPECT_EQ(evaluate("window.answer"), "ok:main back");
    // Exactly one more call, the page's own. A call let through from a frame would make the
    // difference larger.
    EXPECT_EQ(sCalls, callsBefore + 1) << "a frame's call ran the function";
}

// The fields to post go as the body of the load's request, form-encoded in
// name order, and with that load only.
TEST_F(NativeHTMLPaneTest, PostFieldsLeaveAsTheFormBodyOfThatLoadOnly)
{
    struct sSeen
    {
        std::string method, type, body;
    };
    // The server answers on threads of its own, so the list is guarded wherever the handler and
    // the test touch it.
    std::mutex mutex;
    std::vector<sSeen> seen;
    qrxTest::cLoopbackServer server;
    auto const record = [&](httplib::Request const& request, httplib::Response& response)
    {
        std::lock_guard lock(mutex);
        seen.push_back({request.method, request.get_header_value("Content-Type"), request.body});
        response.set_content("<!DOCTYPE html><html><body>form</body></html>", "text/html");
    };
    // One handler serves both methods, so the recorded method tells how the request was sent, and
    // neither kind fails for want of a route.
    server.getServer().Post("/form", record);
    server.getServer().Get("/form", record);
    server.start();
    ASSERT_TRUE(ui_test::waitUntil([] { return sLoaded; }));

    // Added as user, then key; the body expected below has key first, which shows the sorting by
    // name.
    pane().addPostParameter("user", "Ana María");
    // Holds the characters that separate form fields and a line break. Encoded, "&" becomes %26,
    // "=" becomes %3D and the break %0D%0A, so the value stays one field.
    pane().addPostParameter("key", "a&b=c\r\nX-Injected: 1");
    ASSERT_TRUE(loadPage(server.url("/form")));
    ASSERT_TRUE(ui_test::waitUntil(
        [&]
        {
            // Locked for the length of one poll; a lock held across the whole wait would keep the
            // handler from recording the request.
            std::lock_guard lock(mutex);
            return !seen.empty();
        }));
    // The same address again without new fields: the earlier ones must be used up, so this request
    // is a GET with an empty body.
    ASSERT_TRUE(loadPage(server.url("/form")));
    ASSERT_TRUE(ui_test::waitUntil(
        [&]
        {
            std::lock_guard lock(mutex);
            return seen.size() == 2;
        }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].type, "application/x-www-form-urlencoded");
    // Spaces become plus signs, and the accented letter becomes two escapes because it takes two
    // bytes in UTF-8.
    EXPECT_EQ(seen[0].body, "key=a%26b%3Dc%0D%0AX-Injected%3A+1&user=Ana+Mar%C3%ADa");
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[1].body, "");
}

TEST_F(NativeHTMLPaneTest, PageDialogsAreAskedInTheToolkitsDialogs)
{
    ASSERT_TRUE(ui_test::waitUntil([] { return sLoaded; }));
    ui_test::XInput input;
    bool asked = false;
    // Set up before the script runs, because prompt() halts the page until the dialog is answered
    // and evaluate waits for the page.
    ui_test::whenWindowShown(GTK_TYPE_WINDOW, "Your name?",
                             [&](GtkWidget* window)
                             {
                                 asked = true;
                                 ui_test::saveScreenshot(window, "html-pane-prompt");
                                 ui_test::clickLabel(input, window, "Cancel");
                                 // If the click failed, the dialog would stay open and the script
                                 // would hang; closing the window lets the evaluation end.
                                 if (::testing::Test::HasFailure())
                                     gtk_window_close(GTK_WINDOW(window));
                             });
    // A cancelled prompt gives null in JavaScript, not an empty text, and String() makes that
    // readable as "null".
    EXPECT_EQ(evaluate("String(prompt('Your name?', 'Ana'))"), "null");
    EXPECT_TRUE(asked);

    ui_test::whenWindowShown(GTK_TYPE_WINDOW, "Your name?",
                             [](GtkWidget*) { ui_test::XInput().key(XK_Return); });
    // Return accepts the dialog without any typing, so the result is the default text that the
    // script passed.
    EXPECT_EQ(evaluate("prompt('Your name?', 'Ana')"), "Ana");

    ui_test::whenWindowShown(GTK_TYPE_MESSAGE_DIALOG, "",
                             [&](GtkWidget* window)
                             {
                                 ui_test::saveScreenshot(window, "html-pane-confirm");
                                 ui_test::clickLabel(input, window, "OK");
                                 if (::testing::Test::HasFailure())
                                     gtk_window_close(GTK_WINDOW(window));
                             });
    EXPECT_EQ(evaluate("String(confirm('Sure?'))"), "true");
}

// A page over https that asks for a login gets what the user types into the
// one login dialog.
TEST_F(NativeHTMLPaneTest, LoginTypedIntoTheDialogReachesTheSecureServer)
{
    char const* const kTypedLogin = "Basic YW5hOnMzY3JldA=="; // ana:s3cret
    qrxTest::cLoopbackServer server(qrxTest::cLoopbackServer::Security::kTLS);
    std::mutex mutex;
    std::vector<std::string> authorizations;
    server.getServer().Get("/private.html",
                           [&](httplib::Request const& request, httplib::Response& response)
                           {
                               // A request without the expected login gets status 401 and a Basic
                               // challenge, which is what makes the engine ask for one. The lock
                               // covers just the recording.
                               std::string const authorization = request.get_header_value("Authorization");
                               {
                                   std::lock_guard const lock(mutex);
                                   authorizations.push_back(authorization);
                               }
                               if (authorization != kTypedLogin)
                               {
                                   response.status = 401;
                                   response.set_header("WWW-Authenticate", "Basic realm=\"Atlas\"");
                               }
                               response.set_content("<!DOCTYPE html><html><body>Atlas</body></html>",
                                                    "text/html");
                           });
    server.start();
    // The engine trusts the test server's own certificate.
    GError* error = nullptr;
    GTlsCertificate* const certificate =
        g_tls_certificate_new_from_file(server.getCertificateFile().c_str(), &error);
    ASSERT_TRUE(certificate) << (error ? error->message : "");
    // Has to be done before the page is loaded, since WebKit by default refuses a certificate it
    // cannot verify. The permission holds for this host in the network session of the suite's
    // view.
    webkit_network_session_allow_tls_certificate_for_host(
        webkit_web_view_get_network_session(WEBKIT_WEB_VIEW(webView()->widget())), certificate, "127.0.0.1");
    g_object_unref(certificate);
    ASSERT_TRUE(ui_test::waitUntil([] { return sLoaded; }));

    ui_test::XInput input;
    bool asked = false;
    ui_test::whenWindowShown(
        GTK_TYPE_WINDOW, "Log in to 127.0.0.1",
        [&](GtkWidget* window)
        {
            asked = true;
            GtkWidget* const user = entryWithPlaceholder(window, "Username");
            GtkWidget* const password = entryWithPlaceholder(window, "Password");
            EXPECT_TRUE(ui_test::findLabel(window, "Your login information will be sent securely."));
            if (user && password)
            {
                input.click(user, 20, 10);
                input.type("ana");
                input.click(password, 20, 10);
                input.type("s3cret");
                // Simulated keys are handled later by the main loop. Without this wait, the click
                // on "Login" could come before the last letters.
                EXPECT_TRUE(ui_test::waitUntil(
                    [&] { return std::string(gtk_editable_get_text(GTK_EDITABLE(password))) == "s3cret"; }));
                ui_test::saveScreenshot(window, "html-pane-login");
            }
            ui_test::clickLabel(input, window, "Login");
            if (::testing::Test::HasFailure())
                gtk_window_close(GTK_WINDOW(window));
        });
    // The load finishes after the dialog has been answered, so the handler above runs while
    // loadPage is still waiting.
    ASSERT_TRUE(loadPage(server.url("/private.html")));
    EXPECT_TRUE(asked);
    std::lock_guard const lock(mutex);
    ASSERT_FALSE(authorizations.empty());
    // The last request counts: an earlier one may have gone out without a login and been turned
    // down with 401.
    EXPECT_EQ(authorizations.back(), kTypedLogin);
}

} // namespace

// A pane made displayable while web views are held shows an empty view and has
// no web view; the web view comes when they are let go, or once the hold's
// bound has passed, and loads the page the pane was given.
TEST_F(NativeHTMLPaneTest, AHeldPaneMakesItsWebViewWhenLetGoAndLoadsItsPage)
{
    // The first round ends the hold by a call. The second makes no such call and relies on the
    // time limit alone.
    for (bool const letGo : {true, false})
    {
        SCOPED_TRACE(letGo ? "let go" : "the bound passed");
        // The hold has to begin before setDisplayable(true), which would otherwise make the web
        // view straight away.
        cNativeHTMLPane::holdWebViews();
        auto const held = std::make_shared<cHTMLPane>();
        bool loaded = false;
        held->loadedChanged.addListener([&loaded](bool now) { loaded = now; });
        held->initialize();
        held->setPage(zopIO::cURI(std::string_view("file://" + sResources->path("web/next.html")), true));
        held->setDisplayable(true);
        auto const peer = std::dynamic_pointer_cast<cNativeHTMLPane>(held->getHTMLPanePeer());
        // The view exists even during the hold, so a window has something to show, while the web
        // view is still null.
        ASSERT_TRUE(peer && peer->getView());
        EXPECT_EQ(peer->getWebView(), nullptr);
        if (letGo)
        {
            cNativeHTMLPane::releaseWebViews();
            // Checked without a wait: the web view has to be there when releaseWebViews() returns.
            EXPECT_NE(peer->getWebView(), nullptr);
        }
        else
            EXPECT_TRUE(ui_test::waitUntil([&] { return peer->getWebView() != nullptr; },
                                           std::chrono::seconds(cNativeHTMLPane::kHoldBoundSeconds + 5)));
        // The page was set before there was a web view, so the pane must have kept it and passed
        // it on. The address check confirms that this page was loaded and not an empty one.
        EXPECT_TRUE(ui_test::waitUntil([&] { return loaded; }));
        EXPECT_EQ(peer->webViewURI().getDecodedPath().text(), sResources->path("web/next.html"));
        held->setDisplayable(false);
    }
}
