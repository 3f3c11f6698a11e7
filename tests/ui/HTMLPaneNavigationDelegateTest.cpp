/*
 * Tests how a web pane's navigation delegate decides on page changes, failures and logins, and
 * which events it fires on the way. The fixture stands in for the web view: it calls the delegate
 * as a browser engine would, first decidePolicy and then the start and finish of the load. A
 * recording peer notes what the delegate asks of the platform, and listeners on the pane write the
 * events into one list, so that their order can be checked. The delegate's current address moves
 * on when a navigation is allowed, even before the page has loaded, and several tests rely on
 * that.
 */
#include "HTMLPaneTestSupport.h"

#include "platform/foundation/SystemLog.h"
#include "ui/cHTMLPaneNavigationDelegate.h"
#include "ui/cHyperlinkEvent.h"

#include <gtest/gtest.h>

using namespace zopUI;

namespace
{

// A pane with a recording peer and its delegate; the pane's hyperlink events
// are written down as "<action text>", its loaded event as "loaded <flag>".
class NavigationDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mPeer = uitest::recordingPeer(*mPane);
        mPane->alwaysToldHyperlinkEvent.addListener([this](cHyperlinkEvent const& event)
                                                    { mEvents.push_back(event.toString().toStdString()); });
        mPane->abortableHyperlinkEvent.addListener(
            [this](cHyperlinkEvent const& event, HyperlinkEventAction& action)
            {
                // Written down before the decision, so an event that aborts the navigation is
                // still in the list.
                mEvents.push_back(event.toString().toStdString());
                if (event.getAction() == mAbortOn)
                    action = kHyperlinkAbort;
            });
        mPane->loadedChanged.addListener([this](bool loaded)
                                         { mEvents.push_back(loaded ? "loaded true" : "loaded false"); });
    }

    // Gives back the delegate's decision: true lets the navigation go on in this view, false stops
    // it. It loads nothing; finishLoad does that part.
    bool link(std::string const& url, NavigationType type = NavigationType::kLinkActivated,
              bool newWindow = false)
    {
        return mDelegate.decidePolicy({type, url, newWindow});
    }

    void finishLoad(std::string const& url)
    {
        // The peer must report the new address before the load callbacks run, since the pane's
        // page is expected to be that address once the load has finished.
        mPeer->mViewURL = url;
        mDelegate.loadStarted();
        mDelegate.loadFinished();
    }

    // The order of these members matters, as they are built from top to bottom: the factory scope
    // must exist before the pane, and the pane before the delegate, which takes its peer from it.
    uitest::sRecordingFactoryScope mFactory;
    std::shared_ptr<cHTMLPane> mPane = std::make_shared<cHTMLPane>();
    std::shared_ptr<uitest::cRecordingHTMLPanePeer> mPeer;
    cHTMLPaneNavigationDelegate mDelegate{uitest::initializedPeer(mPane)};
    std::vector<std::string> mEvents;
    // With -1, no navigation in these tests is aborted; a test sets the action at which it wants
    // the listener to stop one.
    int mAbortOn = -1;
};

// Activated and Exiting come while a navigation can still be refused, Exited once it is certain,
// and Entered after the load. Leaving the loaded page also turns its loaded state to false,
// between Exiting and Exited.
TEST_F(NavigationDelegateTest, EventsComeInTheOrderActivatedExitingExitedEntered)
{
    EXPECT_TRUE(link("https://example.org/a")) << "the first navigation has nothing to leave";
    finishLoad("https://example.org/a");
    EXPECT_TRUE(link("https://example.org/b"));
    finishLoad("https://example.org/b");

    EXPECT_EQ(mEvents, (std::vector<std::string>{
                           "Activated - URI: https://example.org/a Anchor: https://example.org/a",
                           "loaded true",
                           "Entered - URI: https://example.org/a",
                           "Activated - URI: https://example.org/b Anchor: https://example.org/b",
                           "Exiting - URI: https://example.org/a",
                           "loaded false",
                           "Exited - URI: https://example.org/a",
                           "loaded true",
                           "Entered - URI: https://example.org/b",
                       }));
    EXPECT_EQ(mPane->page().text(), "https://example.org/b");
    EXPECT_TRUE(mPeer->canGoBack());
    // The last script asks for the page's HTML, so the source is fetched after the load and not
    // before it.
    EXPECT_EQ(mPeer->mScripts.back(), "document.documentElement.outerHTML.toString()");
}

TEST_F(NavigationDelegateTest, AbortedExitKeepsThePageAndLogsWithoutTheQuery)
{
    std::vector<std::string> lines;
    auto const previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { lines.push_back(line); });
    mPane->setLogNavigation(true);
    link("https://example.org/a");
    // Set after the first link, since that one has to succeed: without a current page there would
    // be nothing to leave and no Exiting event to abort.
    mAbortOn = kHyperlinkExiting;
    EXPECT_FALSE(link("https://example.org/b?token=secret"));
    // The writer is global and refers to the local list, so it is put back before the checks
    // below, of which one can end the test early.
    platform::foundation::setSystemLogWriter(previous);

    EXPECT_EQ(mDelegate.currentURI().text(), "https://example.org/a");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("cHTMLPaneNavigationDelegate.cpp:("), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find("> Canceled navigation: https://example.org/b"), std::string::npos)
        << lines.back();
    // Goes through all the lines, as the query must not appear in the entry of an allowed
    // navigation or of a cancelled one.
    for (auto const& line : lines)
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(NavigationDelegateTest, AbortedActivationIsNotRecorded)
{
    mAbortOn = kHyperlinkActivated;
    EXPECT_FALSE(link("https://example.org/a"));
    // An address refused at its activation must not become current, or the next link would fire
    // Exiting for a page that was never shown.
    EXPECT_TRUE(mDelegate.currentURI().isEmpty());
}

TEST_F(NavigationDelegateTest, OtherNavigationTypesSkipTheActivation)
{
    link("https://example.org/a");
    // Drops the Activated event of the first link, which would otherwise break the check below.
    mEvents.clear();
    for (auto type : {NavigationType::kBackForward, NavigationType::kReload, NavigationType::kFormSubmitted,
                      NavigationType::kFormResubmitted})
        EXPECT_TRUE(link("https://example.org/a", type));
    for (auto const& event : mEvents)
        EXPECT_EQ(event.find("Activated"), std::string::npos) << event;
    // Four types with two events each make 8. No load was finished here, so no "loaded false" or
    // Entered event joins them.
    EXPECT_EQ(mEvents.size(), 4u * 2u) << "Exiting and Exited each time";
}

TEST_F(NavigationDelegateTest, MailtoAndNewWindowsLeaveOnlyForWebAndMailSchemes)
{
    link("https://example.org/a");
    mEvents.clear();
    // The capitals check that the scheme is recognised whatever its case. The answer is false
    // because the address goes to the system and not into this view.
    EXPECT_FALSE(link("MAILTO:someone@example.org"));
    EXPECT_TRUE(mEvents.empty()) << "a mail link fires no hyperlink event";

    EXPECT_FALSE(link("https://example.org/new", NavigationType::kLinkActivated, true));
    // A local file is refused altogether: it is not loaded here, and it is absent from the
    // addresses opened outside.
    EXPECT_FALSE(link("file:///usr/bin/tool", NavigationType::kLinkActivated, true));
    EXPECT_EQ(mPeer->mOpenedOutside,
              (std::vector<std::string>{"MAILTO:someone@example.org", "https://example.org/new"}));
    EXPECT_EQ(mDelegate.currentURI().text(), "https://example.org/a");

    // From here on a listener keeps new windows in this view. decidePolicy then allows them, and
    // createWebView, which would otherwise need a second view, loads the address into this one.
    mPane->newWindowEvent.addListener([](zopIO::cURI const&, HyperlinkNewWindowAction& action)
                                      { action = kHyperlinkKeep; });
    EXPECT_TRUE(link("https://example.org/kept", NavigationType::kLinkActivated, true));
    mDelegate.createWebView({NavigationType::kOther, "https://example.org/popup", true});
    EXPECT_EQ(mPeer->mLoads.back(), "https://example.org/popup") << "kept in this view";
    // Still the two from before, so neither of the kept addresses was opened outside as well.
    EXPECT_EQ(mPeer->mOpenedOutside.size(), 2u);
}

TEST_F(NavigationDelegateTest, FailedLoadsOfferAReplacementExceptAfterSecurityFailures)
{
    std::vector<HyperlinkErrorType> types;
    // The listener offers a replacement for every failure, so the recorded loads show which offers
    // the delegate accepts.
    mPane->hyperlinkErrorEvent.addListener(
        [&](zopIO::cURI const&, HyperlinkErrorType type, zopIO::cURI& replacement)
        {
            types.push_back(type);
            replacement = zopIO::cURI("https://example.org/offline.html");
        });
    // These three are dropped without an event: two because of their codes and the third because
    // it has no address. The last uses the code -1001, which is reported further down once an
    // address comes with it.
    mDelegate.loadFailed(-999, "https://example.org/a", "cancelled");
    mDelegate.loadFailed(102, "https://example.org/a", "interrupted");
    mDelegate.loadFailed(-1001, "", "no address");
    EXPECT_TRUE(types.empty());

    mDelegate.loadFailed(-1202, "https://example.org/a", "untrusted");
    // An unfamiliar code is treated like a security failure, so it too gets no replacement; -1001
    // is a general failure and does.
    mDelegate.loadFailed(-2000, "https://example.org/a", "not from the network");
    EXPECT_TRUE(mPeer->mLoads.empty()) << "no replacement after a security failure";
    mDelegate.loadFailed(-1001, "https://example.org/a", "timed out");
    EXPECT_EQ(types, (std::vector<HyperlinkErrorType>{kHyperlinkErrorSecurity, kHyperlinkErrorSecurity,
                                                      kHyperlinkErrorGeneral}));
    EXPECT_EQ(mPeer->mLoads, std::vector<std::string>{"https://example.org/offline.html"});
}

TEST_F(NavigationDelegateTest, LoginsAreAskedOnlyOverSecureConnections)
{
    using Answer = cHTMLPaneNavigationDelegate::AuthenticationAnswer;
    // These two kinds are left to the platform's default handling, and that holds even before
    // there is a current page.
    EXPECT_EQ(mDelegate.authenticate("example.org", "server-trust").mAnswer, Answer::kDefault);
    EXPECT_EQ(mDelegate.authenticate("example.org", "client-certificate").mAnswer, Answer::kDefault);

    // The current page decides, not the host passed in: the host stays the same below, and with an
    // https page the user is asked.
    link("http://example.org/a");
    EXPECT_EQ(mDelegate.authenticate("example.org", "basic").mAnswer, Answer::kCancel);
    EXPECT_TRUE(mPeer->mLoginHosts.empty()) << "no password asked for a plain connection";

    link("https://example.org/b");
    EXPECT_EQ(mDelegate.authenticate("example.org", "digest").mAnswer, Answer::kCancel)
        << "the user cancelled";
    mPeer->mLogin = cHTMLPanePeer::sLogin{"ana", "pw"};
    auto const login = mDelegate.authenticate("example.org", "basic");
    EXPECT_EQ(login.mAnswer, Answer::kUseCredential);
    EXPECT_EQ(login.mLogin.mUser, "ana");
    // The two requests on the https page, one cancelled and one answered; the plain connection
    // added none.
    EXPECT_EQ(mPeer->mLoginHosts.size(), 2u);
}

TEST_F(NavigationDelegateTest, WithoutThePaneEveryNavigationIsCancelled)
{
    cHTMLPanePeer orphan(*mPane);
    cHTMLPaneNavigationDelegate delegate(orphan);
    // The delegate outlives the pane here and has to notice that by itself. The two calls after
    // the refusal have no result to check; they pass by returning without the pane.
    mPane.reset();
    EXPECT_FALSE(delegate.decidePolicy({NavigationType::kLinkActivated, "https://example.org/", false}));
    delegate.loadFinished();
    delegate.titleChanged("gone");
}

} // namespace
