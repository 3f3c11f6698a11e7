/*
 * Checks the HTML pane's state around the creation of its peer, the way hyperlink events are put
 * to listeners, and the rule functions for user agents, form bodies, data clearing, cookies and
 * log text. The pane tests rely on the recording factory being installed before initialize() asks
 * for a peer, and then read what that peer noted. The producer tests depend on listeners being
 * asked in the order they were added. The rule tests need neither pane nor peer and compare plain
 * values.
 */
#include "HTMLPaneTestSupport.h"

#include "ui/HTMLPaneRules.h"
#include "ui/cHTMLAnchor.h"
#include "ui/cHyperlinkEvent.h"

#include <gtest/gtest.h>

using namespace zopUI;

namespace
{

class HTMLPaneTest : public ::testing::Test
{
protected:
    // Declared before the pane so that the factory is there when a test initialises it, and taken
    // away only after the pane is destroyed.
    uitest::sRecordingFactoryScope mFactory;
    std::shared_ptr<cHTMLPane> mPane = std::make_shared<cHTMLPane>();
};

TEST_F(HTMLPaneTest, AddressSetBeforeInitializeReachesThePeerOnce)
{
    // Without a peer the address merely waits in the pane, and page() stays empty until the peer
    // has taken it over.
    mPane->setPage(zopIO::cURI("https://example.org/a.html"));
    EXPECT_TRUE(mPane->page().isEmpty()) << "no peer yet";
    std::vector<std::pair<cHTMLPane::NavigationHandlerPtr, cHTMLPane::NavigationHandlerPtr>> handlers;
    mPane->navigationHandlerChanged.addListener([&](auto const& now, auto const& old)
                                                { handlers.emplace_back(now, old); });
    mPane->initialize();
    // A second initialize() must change nothing: one load and one handler event are expected below
    // for both calls together.
    mPane->initialize();

    auto peer = uitest::recordingPeer(*mPane);
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->mLoads, std::vector<std::string>{"https://example.org/a.html"});
    EXPECT_EQ(mPane->page().text(), "https://example.org/a.html");
    ASSERT_EQ(handlers.size(), 1u) << "the peer becomes the navigation handler";
    EXPECT_EQ(handlers[0].first.get(), static_cast<cNavigationHandler*>(peer.get()));
    // The old handler in the event is null because none was set before the peer.
    EXPECT_FALSE(handlers[0].second);

    mPane->setNavigationHandler(mPane->navigationHandler());
    EXPECT_EQ(handlers.size(), 1u) << "the same handler fires nothing";
}

TEST_F(HTMLPaneTest, WithoutAWaitingAddressNothingLoads)
{
    mPane->initialize();
    EXPECT_TRUE(uitest::recordingPeer(*mPane)->mLoads.empty());
}

TEST_F(HTMLPaneTest, SettersFireOnlyOnChangeAndPostParametersKeepTheFirstValue)
{
    int userAgentEvents = 0;
    mPane->userAgentChanged.addListener([&](zopCore::cString const&) { ++userAgentEvents; });
    mPane->setUserAgent("Quoravex/1");
    mPane->setUserAgent("Quoravex/1");
    EXPECT_EQ(userAgentEvents, 1);

    mPane->addPostParameter("b", "first");
    // A name that is already present is ignored, not overwritten, so a value cannot be corrected
    // by adding it again.
    mPane->addPostParameter("b", "second");
    EXPECT_EQ(mPane->postParameters().at("b"), "first");
}

TEST_F(HTMLPaneTest, PeerlessCallsAnswerEmpty)
{
    bool called = false;
    // With no peer the completion is dropped, not called with a failure, so callers must not
    // depend on it to finish their own work.
    mPane->callJavaScript("1", [&](zopCore::cString const&, zopCore::ExitStatus) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(mPane->isLoaded());
    EXPECT_TRUE(mPane->text().isEmpty());
}

TEST(HyperlinkEventTest, TextNamesTheActionTheAddressAndTheAnchor)
{
    zopIO::cURI const page("https://example.org/p");
    EXPECT_EQ(cHyperlinkEvent(kHyperlinkExited, page).toString(), "Exited - URI: https://example.org/p");
    // An empty address leaves out the whole "URI:" part, but the dash after the action stays.
    EXPECT_EQ(cHyperlinkEvent(kHyperlinkEntered, zopIO::cURI()).toString(), "Entered -");
    // The second address does not show up in the text.
    EXPECT_EQ(cHyperlinkEvent(kHyperlinkExiting, page, zopIO::cURI("https://example.org/q")).toString(),
              "Exiting - URI: https://example.org/p");
    EXPECT_EQ(cHyperlinkEvent(kHyperlinkActivated, page, std::make_shared<cHTMLAnchor>(page)).toString(),
              "Activated - URI: https://example.org/p Anchor: https://example.org/p");
    // An anchor without an address still prints its label, followed by nothing. Leaving the anchor
    // out altogether, as in the first case, drops the label too.
    EXPECT_EQ(cHyperlinkEvent(kHyperlinkActivated, page, std::make_shared<cHTMLAnchor>()).toString(),
              "Activated - URI: https://example.org/p Anchor: ");
}

// The asking events stop at the first answer that ends the question.
TEST(HyperlinkEventProducerTest, AskingStopsAtTheFirstDecidingAnswer)
{
    cHyperlinkEventProducer producer;
    cHyperlinkEvent const event(kHyperlinkActivated, zopIO::cURI("https://example.org/"));
    zopIO::cURI const uri("https://example.org/");
    std::vector<int> asked;
    // The first listener captures this by reference, so changing it below gives the same listener
    // another answer without registering it again.
    HyperlinkNewWindowAction firstAnswer = kHyperlinkOpenOutside;
    producer.newWindowEvent.addListener(
        [&](zopIO::cURI const&, HyperlinkNewWindowAction& action)
        {
            asked.push_back(1);
            action = firstAnswer;
        });
    producer.newWindowEvent.addListener(
        [&](zopIO::cURI const&, HyperlinkNewWindowAction& action)
        {
            asked.push_back(2);
            action = kHyperlinkKeep;
        });
    // True means that the address is to be opened outside. The first listener says so, and that
    // decides the question before the second one is reached.
    EXPECT_TRUE(producer.fireOpenURIInNewWindowCheck(uri));
    EXPECT_EQ(asked, std::vector<int>{1});
    firstAnswer = kHyperlinkKeepAndAskNext;
    asked.clear();
    // kHyperlinkKeepAndAskNext passes the question on, and the second listener's kHyperlinkKeep
    // then turns the result to false.
    EXPECT_FALSE(producer.fireOpenURIInNewWindowCheck(uri));
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));

    // The first listener leaves the action untouched, which does not count as an answer. The
    // second aborts, so the third is not asked.
    std::vector<int> abortAsked;
    producer.abortableHyperlinkEvent.addListener([&](cHyperlinkEvent const&, HyperlinkEventAction&)
                                                 { abortAsked.push_back(1); });
    producer.abortableHyperlinkEvent.addListener(
        [&](cHyperlinkEvent const&, HyperlinkEventAction& action)
        {
            abortAsked.push_back(2);
            action = kHyperlinkAbort;
        });
    producer.abortableHyperlinkEvent.addListener([&](cHyperlinkEvent const&, HyperlinkEventAction&)
                                                 { abortAsked.push_back(3); });
    EXPECT_EQ(producer.fireAbortableHyperlinkEvent(event), kHyperlinkAbort);
    EXPECT_EQ(abortAsked, (std::vector<int>{1, 2}));

    // This listener leaves the replacement empty, so the next one is still asked and its address
    // is returned.
    producer.hyperlinkErrorEvent.addListener([](zopIO::cURI const&, HyperlinkErrorType, zopIO::cURI&) {});
    producer.hyperlinkErrorEvent.addListener(
        [](zopIO::cURI const&, HyperlinkErrorType, zopIO::cURI& replacement)
        { replacement = zopIO::cURI("https://example.org/offline"); });
    EXPECT_EQ(producer.fireHyperlinkError(uri, kHyperlinkErrorGeneral).text(), "https://example.org/offline");
}

TEST(HyperlinkEventProducerTest, DisabledEventsAnswerTheirDefaultsWithoutAsking)
{
    cHyperlinkEventProducer producer;
    // The listeners give answers that differ from the defaults checked below (abort, keep and a
    // replacement address), so a default cannot have come from one of them by chance.
    int asked = 0, told = 0, alwaysTold = 0;
    producer.abortableHyperlinkEvent.addListener(
        [&](cHyperlinkEvent const&, HyperlinkEventAction& action)
        {
            ++asked;
            action = kHyperlinkAbort;
        });
    producer.newWindowEvent.addListener(
        [&](zopIO::cURI const&, HyperlinkNewWindowAction& action)
        {
            ++asked;
            action = kHyperlinkKeep;
        });
    producer.hyperlinkErrorEvent.addListener(
        [&](zopIO::cURI const&, HyperlinkErrorType, zopIO::cURI& replacement)
        {
            ++asked;
            replacement = zopIO::cURI("https://example.org/");
        });
    producer.hyperlinkEvent.addListener([&](cHyperlinkEvent const&) { ++told; });
    producer.alwaysToldHyperlinkEvent.addListener([&](cHyperlinkEvent const&) { ++alwaysTold; });
    producer.setHyperlinkEventsEnabled(false);

    cHyperlinkEvent const event(kHyperlinkEntered, zopIO::cURI("https://example.org/"));
    // With events disabled the answers are "not handled", "open outside" and an empty replacement.
    EXPECT_EQ(producer.fireAbortableHyperlinkEvent(event), kHyperlinkNotHandled);
    EXPECT_TRUE(producer.fireOpenURIInNewWindowCheck(zopIO::cURI("https://example.org/")));
    EXPECT_TRUE(
        producer.fireHyperlinkError(zopIO::cURI("https://example.org/"), kHyperlinkErrorGeneral).isEmpty());
    producer.fireHyperlinkEvent(event);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(told, 0);
    // Listeners of alwaysToldHyperlinkEvent are still told, which makes it the one to use for work
    // that must not stop when events are switched off.
    EXPECT_EQ(alwaysTold, 1);
}

TEST(HTMLPaneRulesTest, UserAgentReplacesBothPlaceholders)
{
    zopCore::cString const engine =
        "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)";
    // The WebKit version is taken from the engine string, here the 605.1.15 after "AppleWebKit/",
    // while the Safari version is passed in.
    EXPECT_EQ(fullUserAgent(engine, "Quoravex/2 WebKit/<WebKitVersion> Browser/<SafariVersion>", "2.50.6"),
              engine + " Quoravex/2 WebKit/605.1.15 Browser/2.50.6");
    EXPECT_EQ(fullUserAgent(engine, "Quoravex/2", ""), engine + " Quoravex/2");
    // An engine string without a WebKit version and an empty Safari version turn both placeholders
    // into nothing, so just the bar between them is left.
    EXPECT_EQ(fullUserAgent("Mozilla/5.0", "<WebKitVersion>|<SafariVersion>", ""), "Mozilla/5.0 |");
    // The joining space is added even when there is nothing to append.
    EXPECT_EQ(fullUserAgent(engine, "", ""), engine + " ");
}

TEST(HTMLPaneRulesTest, FormBodyIsInNameOrderAndEncoded)
{
    // The map sorts by name, so "key" comes first although it was added second.
    std::map<zopCore::cString, zopCore::cString> fields;
    fields.emplace("user", "Ana María");
    fields.emplace("key", "a&b=c");
    std::string const body = formPostBody(fields);
    // "&" and "=" inside a value must be encoded, or they would read as field separators. A space
    // becomes "+", and the í becomes its two UTF-8 bytes, %C3%AD.
    EXPECT_EQ(body, "key=a%26b%3Dc&user=Ana+Mar%C3%ADa");
    // A line break at the end would be taken as part of the last field's value.
    EXPECT_EQ(body.find("\r\n"), std::string::npos);
    EXPECT_EQ(formPostBody({}), "");
}

TEST(HTMLPaneRulesTest, ClearStepsRunInOrderAndAllDataSupersedesTheCache)
{
    using Step = WebsiteDataClearStep;
    // 15 sets the four lowest bits, among them 4 for the disk cache. No cache step appears,
    // because clearing all website data covers it; 4 alone does give that step.
    EXPECT_EQ(websiteDataClearSteps(15),
              (std::vector<Step>{Step::kCredentials, Step::kCookies, Step::kAllWebsiteData}));
    EXPECT_EQ(websiteDataClearSteps(4), std::vector<Step>{Step::kDiskCache});
    EXPECT_TRUE(websiteDataClearSteps(0).empty());
}

TEST(HTMLPaneRulesTest, CookiesBelongToTheServerByDomainSuffix)
{
    // A leading dot and letter case do not matter, and subdomains of the server match. The suffix
    // has to start at a dot, so "eviltest.example.org" fails although it ends in the same letters,
    // and the parent "example.org" does not belong to the server either.
    struct sCase
    {
        char const* mDomain;
        bool mMatches;
    } const cases[] = {
        {"test.example.org", true}, {".test.example.org", true},     {"a.TEST.example.org", true},
        {"example.org", false},     {"eviltest.example.org", false}, {"test.example.org.evil", false},
    };
    for (auto const& c : cases)
        EXPECT_EQ(cookieDomainMatches(c.mDomain, "test.example.org"), c.mMatches) << c.mDomain;
}

TEST(HTMLPaneRulesTest, LogTextHasNoControlsAndKeepsWholeCharacters)
{
    // Line breaks and the escape character each become one space; the printable rest of the colour
    // sequence stays as text.
    EXPECT_EQ(logSafeText("a\nb\rc\x1b[31m", 100), "a b c [31m");
    // The limit counts bytes. The é takes the third and fourth, so a cut at 3 would leave half of
    // it, and the text ends after 2 instead.
    EXPECT_EQ(logSafeText("ab\xC3\xA9", 3), "ab") << "the cut does not split the character";
    // Query and fragment are left out, since a query can carry a token that must not reach the
    // log.
    EXPECT_EQ(addressForLog(zopIO::cURI("https://example.org/p?token=secret#top")), "https://example.org/p");
}

} // namespace
