/*
 * Feeds hand-written JSON bodies to the script message handler and checks the script text that
 * comes back to the page. A message goes from post() through the handler into the function
 * registered on the pane, and its outcome returns as a zopAPI.resolvePromise call that the
 * recording peer stores. The registered function echoes "result" or fails with the text under
 * "fail", so a test picks its answer through the body alone. Messages named "logError" take
 * another path: they end in the system log and answer nothing.
 */
#include "HTMLPaneTestSupport.h"

#include "platform/foundation/SystemLog.h"
#include "ui/cHTMLPaneScriptMessageHandler.h"

#include <gtest/gtest.h>

using namespace zopUI;

namespace
{

class ScriptMessageHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mPane->registerJavaScriptFunction(
            "echo",
            [this](json11::Json const& arguments, zopCore::cString& error)
            {
                ++mCalls;
                mArguments = arguments;
                // Indexing a json11 value that is null or lacks the key yields a null value, so
                // the function also copes with calls that bring no arguments.
                if (arguments["fail"].is_string())
                    error = arguments["fail"].string_value();
                return arguments["result"];
            },
            {"example.org"}, true);
        mPane->initialize();
        mPeer = uitest::recordingPeer(*mPane);
    }

    void post(std::string const& body, std::string const& page = "https://example.org/lesson")
    {
        mHandler.didReceiveScriptMessage("echo", body, zopIO::cURI(std::string_view(page), true));
    }

    // The order of these members matters: initializedPeer() already initialises the pane while
    // mHandler is being constructed, so the factory must be installed and the pane created before
    // it. The initialize() in SetUp is then a repeated call.
    uitest::sRecordingFactoryScope mFactory;
    std::shared_ptr<cHTMLPane> mPane = std::make_shared<cHTMLPane>();
    std::shared_ptr<uitest::cRecordingHTMLPanePeer> mPeer;
    cHTMLPaneScriptMessageHandler mHandler{uitest::initializedPeer(mPane)};
    int mCalls = 0;
    json11::Json mArguments;
};

TEST_F(ScriptMessageHandlerTest, AnswersCarryQuotesAndLineBreaksIntact)
{
    // "args" is itself JSON text, so the body is decoded twice, giving it's "here", a line break
    // and next. The result is written as JSON again and then escaped for a single-quoted script
    // string, hence the three backslashes before the inner quotes.
    post(R"({"promiseId":"p-1","args":"{\"result\":\"it's \\\"here\\\"\\nnext\"}"})");
    ASSERT_EQ(mPeer->mScripts.size(), 1u);
    EXPECT_EQ(mPeer->mScripts[0], R"(zopAPI.resolvePromise('p-1', '\"it\'s \\\"here\\\"\\nnext\"', null);)");

    // An error is sent as plain text, not as JSON, so its line break carries one backslash where
    // the result's carries two.
    post(R"({"promiseId":"p-2","args":"{\"fail\":\"can't\\nwork\"}"})");
    EXPECT_EQ(mPeer->mScripts[1], R"(zopAPI.resolvePromise('p-2', null, 'can\'t\nwork');)");
}

TEST_F(ScriptMessageHandlerTest, NoArgumentsGiveNullAndANullResultAnswersNull)
{
    post(R"({"promiseId":"p-1"})");
    post(R"({"promiseId":"p-2","args":null})");
    EXPECT_EQ(mCalls, 2);
    EXPECT_TRUE(mArguments.is_null());
    // The quoted 'null' is the result as JSON text; the bare null after it means that there was no
    // error.
    EXPECT_EQ(mPeer->mScripts[1], "zopAPI.resolvePromise('p-2', 'null', null);");
}

TEST_F(ScriptMessageHandlerTest, BadArgumentsAreRefusedWithoutCallingTheFunction)
{
    post(R"({"promiseId":"p-1","args":"{not json"})");
    // Arguments given as an object are refused like broken text: "args" has to be a string that
    // holds JSON.
    post(R"({"promiseId":"p-2","args":{"result":1}})");
    EXPECT_EQ(mCalls, 0);
    EXPECT_EQ(mPeer->mScripts,
              (std::vector<std::string>{
                  "zopAPI.resolvePromise('p-1', null, 'The arguments are not valid JSON.');",
                  "zopAPI.resolvePromise('p-2', null, 'The arguments are not valid JSON.');"}));
    post("[1, 2]");
    post("not json at all");
    // Without a promiseId there is no promise to settle, so even an error cannot be reported to
    // the page.
    post(R"({"args":"1"})");
    EXPECT_EQ(mPeer->mScripts.size(), 2u) << "a body that is no call gets no answer";
}

TEST_F(ScriptMessageHandlerTest, RefusedCallsGetNoAnswer)
{
    // Three separate reasons to refuse: a page over plain http, a host that was not registered,
    // and a function name the pane does not know.
    post(R"({"promiseId":"p-1"})", "http://example.org/lesson");
    post(R"({"promiseId":"p-1"})", "https://elsewhere.org/lesson");
    mHandler.didReceiveScriptMessage("unknown", R"({"promiseId":"p-1"})",
                                     zopIO::cURI("https://example.org/", true));
    EXPECT_EQ(mCalls, 0);
    EXPECT_TRUE(mPeer->mScripts.empty());
}

TEST_F(ScriptMessageHandlerTest, ScriptErrorsBecomeOneCleanLogLine)
{
    std::vector<std::string> lines;
    auto const previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { lines.push_back(line); });
    // The \n is a JSON escape and becomes a real line break once parsed, which would split the log
    // entry; it is logged as a space. The column arrives as a string and is still read as a
    // number.
    mHandler.didReceiveScriptMessage(
        "logError",
        R"({"msg":"boom\nforged line","url":"https://example.org/a.js","lineNo":12,"columnNo":"7","error":"{}"})",
        zopIO::cURI("https://example.org/", true));
    mHandler.didReceiveScriptMessage("logError", "[]", zopIO::cURI("https://example.org/", true));
    mHandler.didReceiveScriptMessage("logError", R"({"msg":")" + std::string(5000, 'x') + R"("})",
                                     zopIO::cURI("https://example.org/", true));
    // Numbers no line can have are 0, not a conversion out of range.
    mHandler.didReceiveScriptMessage("logError", R"({"msg":"far","url":"u","lineNo":1e300,"columnNo":-1e19})",
                                     zopIO::cURI("https://example.org/", true));
    // The writer refers to the local vector, so it has to be replaced before the test can end.
    // ASSERT_EQ leaves the test at once, so this must come first.
    platform::foundation::setSystemLogWriter(previous);

    // Four messages give three lines, because the array body logs nothing.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "https://example.org/a.js: boom forged line - 12:7");
    EXPECT_LT(lines[1].size(), 1100u);
    EXPECT_EQ(lines[2], "u: far - 0:0");
    EXPECT_EQ(mCalls, 0);
    EXPECT_TRUE(mPeer->mScripts.empty());
}

} // namespace
