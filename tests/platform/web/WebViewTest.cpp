/*
 * Runs WebView against WebKit, with pages given as strings and no outside server. Most answers
 * come back through callbacks, so the tests register them first, start the work and then run the
 * main loop until a flag, a count or a list changes. The fixture owns the window and the view and
 * counts finished loads; its evaluate turns an asynchronous script call into a plain return value.
 * One test follows a page through scripts, messages, dialogs, navigation and a snapshot, the other
 * covers failed loads, new windows, closing and a view that goes too early.
 */
#include "platform/web/WebView.h"
#include "platform/toolkit/Snapshot.h"
#include "platform/toolkit/Window.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace platform::web;

namespace
{
// Unlike a bare view, this one sits in a window that is already shown, so each test can load and
// evaluate at once.
class WebViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        window = std::make_unique<platform::toolkit::Window>();
        window->setContentSize({640, 400});
        view = std::make_unique<WebView>();
        window->setContentView(*view);
        // Captures this, so the view must not outlive the fixture; TearDown drops it while the
        // counter still exists.
        view->setOnLoadFinished([this] { ++finished; });
        window->show();
    }
    void TearDown() override
    {
        // The view goes while the window that holds it still exists. A test may have dropped it
        // already, in which case reset does nothing.
        view.reset();
        window.reset();
    }

    // Runs a script and waits for its JSON result.
    std::string evaluate(std::string const& script)
    {
        std::optional<std::string> answer;
        std::string error;
        bool done = false;
        // The completion writes to locals by reference and runs only while the wait below turns
        // the main loop, so this function must not return before done is set.
        view->evaluateJavaScript(script,
                                 [&](std::optional<std::string> const& result, std::string const& message)
                                 {
                                     answer = result;
                                     error = message;
                                     done = true;
                                 });
        EXPECT_TRUE(ui_test::waitUntil([&] { return done; }));
        // A script that fails has no result; its message then comes back behind "error: ", which
        // lets one string carry both outcomes.
        return answer.value_or("error: " + error);
    }

    std::unique_ptr<platform::toolkit::Window> window;
    std::unique_ptr<WebView> view;
    int finished = 0;
};

// While loading, the page posts one message that carries window.injected, which exists only if the
// user script ran before the page's own. onNative gives the test a function to call that both
// changes the page and returns a value.
std::string const kPage = R"(<html><head><title>First</title></head><body>
<h1>Web view</h1><p id="answer">waiting</p><a id="link" href="https://example.invalid/next">next</a>
<script>
  window.webkit.messageHandlers.native.postMessage({kind: "hello", injected: window.injected});
  window.onNative = function (text) { document.getElementById("answer").textContent = text; return "page got " + text; };
</script></body></html>)";
// A loopback port nothing listens on: one the system just handed out and took back.
int closedPort()
{
    int const fd = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system to choose one; getsockname then reads back which it was. The
    // port comes in network byte order, hence ntohs.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}
} // namespace

TEST_F(WebViewTest, ScriptsMessagesEvaluationPolicyAndDialogs)
{
    // Has to be added before the load, as it runs at the start of a document.
    view->addUserScriptAtDocumentStart("window.injected = 'at ' + document.readyState;", true);
    std::vector<std::string> messages;
    view->addScriptMessageHandler("native", [&](std::string const& body) { messages.push_back(body); });
    std::vector<sNavigationAction> decisions;
    view->setDecidePolicy(
        [&](sNavigationAction const& action)
        {
            decisions.push_back(action);
            // Only clicked links are refused, so the test's own loadHtml still goes through.
            return action.mType != sNavigationAction::Type::kLinkActivated;
        });
    std::vector<std::string> titles;
    view->setOnTitleChanged([&](std::string const& title) { titles.push_back(title); });
    std::vector<sScriptDialog> dialogs;
    view->setOnScriptDialog(
        [&](sScriptDialog const& dialog)
        {
            dialogs.push_back(dialog);
            // One answer serves both kinds of dialog: confirm takes the true, prompt takes the
            // text.
            return sScriptDialogAnswer{true, "typed"};
        });

    view->loadHtml(kPage, "about:blank");
    // The title may change after the load finished.
    ASSERT_TRUE(ui_test::waitUntil([&] { return finished == 1 && !messages.empty() && !titles.empty(); }));
    // The body crosses to this process as a structured clone: key order may change.
    EXPECT_NE(messages.at(0).find(R"("kind":"hello")"), std::string::npos) << messages[0];
    // "loading" shows that the injected script ran before the document had been parsed.
    EXPECT_NE(messages.at(0).find(R"("injected":"at loading")"), std::string::npos) << messages[0];
    EXPECT_EQ(view->title(), "First");
    EXPECT_EQ(titles.back(), "First");

    // Results are JSON, so a string comes back with its quotes.
    EXPECT_EQ(evaluate("window.onNative('from C++')"), R"("page got from C++")");
    EXPECT_EQ(evaluate("document.getElementById('answer').textContent"), R"("from C++")");
    EXPECT_EQ(evaluate("({a: [1, 2]})"), R"({"a":[1,2]})");
    // rfind from position 0 can match only at the start, so 0 means the answer begins with "error:
    // ".
    EXPECT_EQ(evaluate("nope()").rfind("error: ", 0), 0u);

    // The list keeps the order of the calls: the confirm is dialog 0 and the prompt dialog 1,
    // whose default "x" is replaced by "typed".
    EXPECT_EQ(evaluate("[confirm('sure?'), prompt('name?', 'x')]"), R"([true,"typed"])");
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].mType, sScriptDialog::Type::kConfirm);
    EXPECT_EQ(dialogs[0].mMessage, "sure?");
    EXPECT_EQ(dialogs[1].mDefaultText, "x");

    // Loading the page may have asked for decisions too, so the wait looks for one more than there
    // are now.
    size_t const before = decisions.size();
    evaluate("document.getElementById('link').click()");
    ASSERT_TRUE(ui_test::waitUntil([&] { return decisions.size() > before; }));
    EXPECT_EQ(decisions.back().mType, sNavigationAction::Type::kLinkActivated);
    EXPECT_EQ(decisions.back().mUrl, "https://example.invalid/next");
    EXPECT_EQ(view->url(), "about:blank") << "the link was ignored";

    bool shot = false;
    view->snapshot(
        [&](platform::toolkit::ObjectRef<GdkTexture> const& texture)
        {
            // A failure here leaves only the lambda; shot stays false and the wait below fails as
            // well.
            ASSERT_TRUE(texture);
            std::filesystem::create_directories(QRX_SCREENSHOT_DIR);
            // The path is joined from adjacent literals, so the macro has to be a string literal.
            platform::toolkit::saveTexturePng(texture.get(), QRX_SCREENSHOT_DIR "/web-view.png");
            shot = true;
        });
    EXPECT_TRUE(ui_test::waitUntil([&] { return shot; }));
}

TEST_F(WebViewTest, FailuresNewWindowsAndCloseAreReported)
{
    std::vector<sLoadError> failures;
    view->setOnLoadFailed([&](sLoadError const& error) { failures.push_back(error); });
    std::vector<std::string> created;
    view->setOnCreateRequest([&](sNavigationAction const& action) { created.push_back(action.mUrl); });
    int closes = 0;
    view->setOnClose([&] { ++closes; });

    // Nothing answers on this port, so the load fails without leaving the machine. The final slash
    // matters, because the failing address is compared as a whole string.
    std::string const closed = "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
    view->loadUrl(closed);
    ASSERT_TRUE(ui_test::waitUntil([&] { return !failures.empty(); }));
    EXPECT_EQ(failures[0].mFailingUrl, closed);
    EXPECT_FALSE(failures[0].mMessage.empty());

    // The scripts below run in this page: wait until it has loaded, not for an
    // earlier load's end.
    int const loadsBefore = finished;
    view->loadHtml("<p>x</p>", "http://localhost/");
    ASSERT_TRUE(ui_test::waitUntil([&] { return finished > loadsBefore; }));
    WebKitSettings* settings = webkit_web_view_get_settings(view->webKitView());
    // The script opens its window without a click by the user, which WebKit does not allow by
    // default.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
    // The trailing 1 makes the script end in a plain number instead of the result of window.open.
    evaluate("window.open('http://localhost/other'); 1");
    ASSERT_TRUE(ui_test::waitUntil([&] { return !created.empty(); }));
    EXPECT_EQ(created[0], "http://localhost/other");
    evaluate("window.close(); 1");
    EXPECT_TRUE(ui_test::waitUntil([&] { return closes == 1; }));

    // A view that goes while a script runs drops the completion.
    bool called = false;
    view->evaluateJavaScript("1", [&](auto const&, auto const&) { called = true; });
    // Goes before the main loop has run again, so the script's completion is still outstanding.
    view.reset();
    // The condition is never true, so this runs the main loop for the full 200 ms and gives a late
    // completion time to show up.
    ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(called);
}
