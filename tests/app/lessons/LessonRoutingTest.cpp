/*
 * Drives a lesson view with fake services and checks where an address ends up: shown in the pane,
 * handed to the share link service, applied as a lesson state file, or refused, in some cases with
 * a message. Addresses enter as routed pages, as typed text or as hyperlink events fired on the
 * pane. Share links are loaded from tasks posted to the main loop, so the tests run the loop until
 * it is idle before they look at the result. State sharing is a property in a static store that
 * many cases switch, and it is removed after each test.
 */
#include "TempFolder.h"
#include "app/base/QRXProperty.h"
#include "app/lessons/cLessonNavigationPanel.h"
#include "app/lessons/cLessonView.h"
#include "platform/foundation/MainLoop.h"
#include "ui/cHTMLAnchor.h"
#include "ui/cHTMLPane.h"
#include "ui/cImageButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Quoravex::cLessonView;
using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;
using zopIO::cURI;

namespace
{

// Share links of the test: https addresses of "share.test" under "/share/".
class cFakeShareLinks : public Quoravex::cShareLinkService
{
public:
    // Address and options of each request, in the order of the calls.
    std::vector<std::pair<std::string, int>> loaded;
    bool isShareLink(cURI const& uri) const override
    {
        return uri.getScheme() == "https" && uri.getHost() == "share.test" &&
               uri.getPath().toString().startsWith("/share/");
    }
    // Records the request without calling the completion, so the tests see the hand-over and not
    // the outcome of a load.
    void loadSharedState(cURI const& uri, int options, Completion) override
    {
        loaded.emplace_back(uri.text(), options);
    }
};

class cFakeFavorites : public Quoravex::cLessonFavorites
{
public:
    std::vector<Quoravex::sLessonFavorite> list;
    std::vector<std::string> applied;
    std::vector<Quoravex::sLessonFavorite> favorites() const override { return list; }
    void applyFavorite(zopCore::cString const& identifier) override
    {
        applied.push_back(identifier.toStdString());
    }
};

// Lesson state files of the test: the files asked for, and the problem to answer.
class cFakeLessonStates : public Quoravex::cLessonStates
{
public:
    std::vector<std::string> applied;
    // Passed to done on each call; a test sets it beforehand to choose the outcome.
    zopCore::cString problem;
    // Answers before it returns, so the view's reaction to the problem runs inside this call.
    void applyStateFile(zopIO::cFile const& file, Done done) override
    {
        applied.push_back(file.getPath().toString().toStdString());
        done(problem);
    }
};

constexpr char kOnlineHome[] = "https://lessons.test/index.html";

class LessonRouting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reports each host as unreachable, which makes the view start on its offline home page.
        view->setReachability([](zopCore::cString const&) { return false; });
        view->setShareLinkService(shareLinks);
        view->setFavorites(favorites);
        view->setLessonStates(states);
        // Title and message are joined as "title: message", so that a test compares one string per
        // notice.
        view->setNotice([this](zopCore::cString const& title, zopCore::cString const& message)
                        { told.push_back(title.toStdString() + ": " + message.toStdString()); });
        // Comes last, because it chooses the first page and by then needs the reachability answer
        // set above.
        view->initialize();
    }
    void TearDown() override
    {
        // Tasks still posted run while the view exists; only then is it released.
        platform::foundation::MainLoop::main().runUntilIdle();
        view.reset();
        // The property store outlives the fixture, so a value left here would carry over to the
        // next test.
        QRXPropertyStore::removeProperty(QRXProperty::kStateSharing);
    }
    static void setSharing(bool on) { QRXPropertyStore::setProperty(QRXProperty::kStateSharing, on); }
    std::string page() const { return view->getPane()->page().text(); }
    // The share links loaded once the posted tasks ran.
    std::vector<std::pair<std::string, int>> loadedLinks()
    {
        platform::foundation::MainLoop::main().runUntilIdle();
        return shareLinks->loaded;
    }

    std::shared_ptr<cFakeShareLinks> shareLinks = std::make_shared<cFakeShareLinks>();
    std::shared_ptr<cFakeFavorites> favorites = std::make_shared<cFakeFavorites>();
    std::shared_ptr<cFakeLessonStates> states = std::make_shared<cFakeLessonStates>();
    std::vector<std::string> told;
    std::shared_ptr<cLessonView> view =
        std::make_shared<cLessonView>(cURI(kOnlineHome), cURI("file:///lessons/index.html"));
};

TEST_F(LessonRouting, AnUnreachableSiteShowsTheOfflineHomePage)
{
    EXPECT_EQ(page(), "file:///lessons/index.html");
    EXPECT_TRUE(view->isHomeShown());
    // The offline page counts as home too, so there is nowhere for the button to go.
    EXPECT_FALSE(view->getNavigationPanel()->getHomeButton()->isEnabled());
    // The view also publishes its pane in the property store, where other code can find it.
    EXPECT_EQ(QRXPropertyStore::getProperty<std::shared_ptr<zopUI::cHTMLPane>>(QRXProperty::kLessonHTMLPane),
              view->getPane());
}

TEST_F(LessonRouting, AddressesAreShownLoadedAsSharedStatesOrRefused)
{
    struct sCase
    {
        char const* address;
        bool sharing;
        // Typed addresses go through navigateToText, which accepts them without a scheme; the
        // others go through setPage.
        bool typed;
        bool shown;
        // The address the share service must receive, or null when it must receive none.
        char const* sharedState;
    } const cases[] = {
        {"x-qrx://https/share.test/share/abc", true, false, false, "https://share.test/share/abc"},
        {"x-qrx://share.test/share/abc", true, false, false, "https://share.test/share/abc"},
        {"x-qrx:https/share.test/share/abc#part", true, false, false, "https://share.test/share/abc#part"},
        {"x-qrx:http", true, false, false, nullptr},
        {"x-qrx://https/lessons.test/page.html", true, false, false, nullptr},
        {"x-qrx://https/share.test/share/abc", false, false, false, nullptr},
        {"https://share.test/share/abc", true, false, false, "https://share.test/share/abc"},
        {"https://share.test/share/abc", false, false, true, nullptr},
        {"https://lessons.test/bookmarks.QBM", true, false, false, nullptr},
        {"https://lessons.test/page.html", true, false, true, nullptr},
        {"lessons.test/page.html", true, true, true, nullptr},
        {"x-qlp://lesson/1", true, true, false, nullptr},
        {"share.test/share/abc", true, true, false, "https://share.test/share/abc"},
    };
    for (sCase const& c : cases)
    {
        setSharing(c.sharing);
        shareLinks->loaded.clear();
        // Set on the pane itself, past the view's routing, so a refused address can be told by
        // this page still being there.
        view->getPane()->setPage(cURI("https://lessons.test/before.html"));
        bool const shown = c.typed ? view->navigateToText(c.address) : view->setPage(cURI(c.address));
        EXPECT_EQ(shown, c.shown) << c.address;
        EXPECT_EQ(page() != "https://lessons.test/before.html", c.shown) << c.address;
        // Running the loop within each case keeps a late task from being counted for the next one.
        auto const loaded = loadedLinks();
        if (c.sharedState)
            EXPECT_EQ(loaded, (std::vector<std::pair<std::string, int>>{{c.sharedState, 1023}})) << c.address;
        else
            EXPECT_TRUE(loaded.empty()) << c.address;
    }
}

// A link past the length bound is refused at once with a message, typed or
// routed; one at the bound is routed as usual.
TEST_F(LessonRouting, OverlongLinksAreRefusedAtOnceWithAMessage)
{
    setSharing(true);
    std::string nested;
    // Each level is 33 characters and the share link at the end 28, so the address has 3,300,028
    // characters. It holds links nested in queries, 100,000 deep, which the view must refuse
    // without following them.
    for (int level = 0; level < 100000; ++level)
        nested += "https://www.search.example/url?q=";
    nested += "https://share.test/share/abc";
    // 16 << 20 is 16,777,216, so this link is well past the bound although its start is that of a
    // valid share link.
    std::string const longShareLink = "x-qrx://https/share.test/share/" + std::string(size_t(16) << 20, 'a');
    struct sCase
    {
        std::string mAddress;
        bool mTyped;
    };
    sCase const cases[] = {{longShareLink, false}, {nested, false}, {longShareLink, true}};
    for (sCase const& c : cases)
    {
        // Cleared per case, since the comparison below requires exactly one notice.
        told.clear();
        view->getPane()->setPage(cURI("https://lessons.test/before.html"));
        zopCore::cString const address(c.mAddress);
        EXPECT_FALSE(c.mTyped ? view->navigateToText(address) : view->setPage(cURI(address, true)));
        EXPECT_TRUE(loadedLinks().empty());
        EXPECT_EQ(page(), "https://lessons.test/before.html");
        EXPECT_EQ(told,
                  (std::vector<std::string>{"The link cannot be opened: It is longer than 65536 "
                                            "characters, the most a link that Quoravex opens may have."}));
    }

    // The text before the filler has 31 characters, so the total is exactly 65536. The bound
    // itself is still allowed, and the ASSERT below catches a miscount.
    std::string const atBound = "https://lessons.test/page.html?" + std::string(65536 - 31, 'q');
    ASSERT_EQ(atBound.size(), size_t(cLessonView::kMaximumLinkLength));
    EXPECT_TRUE(view->setPage(cURI(zopCore::cString(atBound), true)));
    EXPECT_EQ(page(), atBound);
}

// The schemes a "-url" link may have; the others would run script or show
// content no lesson has.
TEST(LessonSchemes, OnlyTheSchemesOfLessonsAreAccepted)
{
    for (char const* address : {"https://lessons.test/a.html", "HTTP://lessons.test/",
                                "file:///lessons/index.html", "x-qrx://https/share.test/share/abc"})
        EXPECT_TRUE(cLessonView::isLessonScheme(cURI(address))) << address;
    for (char const* address :
         {"javascript:alert(1)", "JavaScript:alert(1)", "data:text/html,<script>x</script>", "about:blank",
          "ftp://host/x", "lessons.test/page.html", ""})
        EXPECT_FALSE(cLessonView::isLessonScheme(cURI(address))) << address;
}

TEST_F(LessonRouting, TypedAddressesGetHttpsUnlessTheirSchemeIsKnownInLowerCase)
{
    EXPECT_TRUE(view->navigateToText("lessons.test/a.html"));
    EXPECT_EQ(page(), "https://lessons.test/a.html");
    EXPECT_TRUE(view->navigateToText("HTTP://lessons.test/a.html"));
    // rfind with position 0 can match only at the start, which makes it a test for a prefix.
    EXPECT_EQ(page().rfind("https://HTTP", 0), 0u) << page();
}

TEST_F(LessonRouting, ClickedLinksAreCancelledFollowedOrRouted)
{
    setSharing(true);
    // Abort keeps the pane from following the link, because the view has dealt with it or drops
    // it; not handled lets the pane go on. An address that ends in a bare "#" or "?" is dropped,
    // and one that unwraps to a share link loads its state once.
    struct sCase
    {
        char const* anchor;
        zopUI::HyperlinkEventAction answer;
        bool sharedState;
    } const cases[] = {
        {"https://lessons.test/page.html#", zopUI::kHyperlinkAbort, false},
        {"https://lessons.test/page.html?", zopUI::kHyperlinkAbort, false},
        {"http://state.quoravex.org/script?state=12", zopUI::kHyperlinkAbort, false},
        {"https://share.test/share/abc", zopUI::kHyperlinkAbort, true},
        {"https://lessons.test/b.qbm", zopUI::kHyperlinkAbort, false},
        {"x-qrx://https/share.test/share/abc", zopUI::kHyperlinkAbort, true},
        {"x-qrx://https/lessons.test/page.html", zopUI::kHyperlinkAbort, false},
        {"https://lessons.test/next.html", zopUI::kHyperlinkNotHandled, false},
    };
    for (sCase const& c : cases)
    {
        shareLinks->loaded.clear();
        auto const anchor = std::make_shared<zopUI::cHTMLAnchor>(cURI(c.anchor));
        zopUI::cHyperlinkEvent const event(zopUI::kHyperlinkActivated, cURI(kOnlineHome), anchor);
        // Fired on the pane, so this also covers the connection from the pane to the view.
        EXPECT_EQ(view->getPane()->fireAbortableHyperlinkEvent(event), c.answer) << c.anchor;
        EXPECT_EQ(loadedLinks().size(), c.sharedState ? 1u : 0u) << c.anchor;
    }
    // An event may carry no anchor; the handler then leaves it to the pane and must not read an
    // address from it.
    zopUI::cHyperlinkEvent const noAnchor(zopUI::kHyperlinkActivated, cURI(kOnlineHome),
                                          zopUI::cHyperlinkEvent::AnchorPtr());
    EXPECT_EQ(view->onLinkActivated(noAnchor), zopUI::kHyperlinkNotHandled);
}

TEST_F(LessonRouting, NewWindowsStayInThePaneOnlyForShareLinks)
{
    // The last field is true when the address is to open outside the pane. A share link also
    // counts when it is the percent-encoded value of a query:
    // "https%3A%2F%2Fshare.test%2Fshare%2Fabc" decodes to one, while the same path on "other.test"
    // does not. With sharing off, even a direct share link goes outside.
    struct sCase
    {
        char const* address;
        bool sharing;
        bool outside;
    } const cases[] = {
        {"https://share.test/share/abc", false, true},
        {"https://share.test/share/abc", true, false},
        {"https://lessons.test/go?target=https%3A%2F%2Fshare.test%2Fshare%2Fabc", true, false},
        {"https://lessons.test/go?target=https%3A%2F%2Fother.test%2Fshare%2Fabc", true, true},
        {"https://lessons.test/page.html", true, true},
    };
    for (sCase const& c : cases)
    {
        setSharing(c.sharing);
        EXPECT_EQ(view->getPane()->fireOpenURIInNewWindowCheck(cURI(c.address)), c.outside) << c.address;
    }
}

TEST_F(LessonRouting, OnlyTheOnlineHomePageFallsBackToTheOfflineOne)
{
    auto const pane = view->getPane();
    // The home address is configured with https, yet its http form is recognised as the same page.
    EXPECT_EQ(pane->fireHyperlinkError(cURI("http://lessons.test/index.html"), zopUI::kHyperlinkErrorGeneral)
                  .text(),
              "file:///lessons/index.html");
    // The failed address is percent-encoded, so its own colons and slashes stay inside the one
    // query value.
    EXPECT_EQ(pane->fireHyperlinkError(cURI("https://lessons.test/other.html"), zopUI::kHyperlinkErrorGeneral)
                  .text(),
              "file:///lessons/unavailable.html?address=https%3A%2F%2Flessons.test%2Fother.html")
        << "any other page that fails shows why";
    EXPECT_TRUE(pane->fireHyperlinkError(cURI("file:///lessons/unavailable.html?address=x"),
                                         zopUI::kHyperlinkErrorGeneral)
                    .isEmpty())
        << "that page itself is not replaced";
    // A security error gets no replacement, not even for the home page; an empty address stands
    // for none.
    EXPECT_TRUE(pane->fireHyperlinkError(cURI(kOnlineHome), zopUI::kHyperlinkErrorSecurity).isEmpty());
}

TEST_F(LessonRouting, TheHomeButtonFollowsWhetherTheOnlineHomeIsShown)
{
    auto const pane = view->getPane();
    auto const home = view->getNavigationPanel()->getHomeButton();
    // Leaving the home page is enough to enable the button, before another page has arrived.
    pane->fireHyperlinkEvent(zopUI::cHyperlinkEvent(zopUI::kHyperlinkExited, cURI(kOnlineHome)));
    EXPECT_TRUE(home->isEnabled());
    // Still home: the capitals in the host, the query and the fragment are left out of the
    // comparison.
    pane->setPage(cURI("https://LESSONS.test/index.html?week=2#top"));
    // The test fires the entered event itself, as the button is brought up to date from the pane's
    // events.
    pane->fireHyperlinkEvent(zopUI::cHyperlinkEvent(zopUI::kHyperlinkEntered, pane->page()));
    EXPECT_FALSE(home->isEnabled());
    pane->setPage(cURI("https://elsewhere.test/index.html"));
    pane->fireHyperlinkEvent(zopUI::cHyperlinkEvent(zopUI::kHyperlinkEntered, pane->page()));
    EXPECT_TRUE(home->isEnabled());
    // The offline home disables the button just as the online one does.
    pane->setPage(view->getOfflineHome());
    pane->fireHyperlinkEvent(zopUI::cHyperlinkEvent(zopUI::kHyperlinkEntered, pane->page()));
    EXPECT_FALSE(home->isEnabled());
}

TEST_F(LessonRouting, PagesSeeTheBookmarksAndApplyThemByIdentifier)
{
    TempFolder folder;
    folder.write("thumb.png", "png");
    // The first thumbnail file exists and the second does not. The page gets a file address for
    // the one and null for the other, and both entries stay in the list.
    favorites->list = {{"A-1", "Heart", zopIO::cFile(folder.path("thumb.png"))},
                       {"B-2", "Lungs", zopIO::cFile(folder.path("none.png"))}};
    zopCore::cString error;
    json11::Json const list = view->getFavorites(nullptr, error);
    ASSERT_EQ(list.array_items().size(), 2u);
    EXPECT_EQ(list[0]["id"].string_value(), "A-1");
    EXPECT_EQ(list[0]["thumbnail"].string_value(), "file://" + folder.path("thumb.png"));
    EXPECT_EQ(list[1]["name"].string_value(), "Lungs");
    EXPECT_TRUE(list[1]["thumbnail"].is_null());

    // An identifier that is not a string is ignored without an error, so the list checked below
    // holds "B-2" alone.
    EXPECT_TRUE(view->applyFavorite(json11::Json(7), error).is_null());
    EXPECT_TRUE(view->applyFavorite(json11::Json("B-2"), error).is_null());
    EXPECT_EQ(favorites->applied, std::vector<std::string>{"B-2"});
    EXPECT_TRUE(error.isEmpty());

    // Pages outside the application's own folder cannot call them.
    EXPECT_FALSE(
        view->getPane()->hasRegisteredJavascriptFunction("getFavorites", cURI("file:///tmp/x.html")));
    EXPECT_FALSE(
        view->getPane()->hasRegisteredJavascriptFunction("applyFavorite", cURI("https://evil.test/")));
}

} // namespace

// Lesson state files beside the pages are applied instead of shown; what cannot
// be followed is told: a state that does not apply, one that is not on this
// computer, an application link that names no shared state.
TEST_F(LessonRouting, LessonStatesAreAppliedAndWhatCannotBeFollowedIsTold)
{
    setSharing(true);
    // A local state file is passed on by its path, whatever the case of its extension. One on a
    // web site is refused before the state service is asked, so nothing is applied. Where a
    // message is expected, only its beginning is given.
    struct sCase
    {
        char const* anchor;
        char const* problem;
        char const* applied;
        char const* told;
    } const cases[] = {
        {"file:///lessons/states/heart-only.qst", "", "/lessons/states/heart-only.qst", nullptr},
        {"file:///lessons/states/missing.QST", "There is no such file.", "/lessons/states/missing.QST",
         "The lesson state \u201Cmissing.QST\u201D cannot be shown: There is no such file."},
        {"https://lessons.test/states/a.qst", "", nullptr,
         "The lesson state \u201Ca.qst\u201D cannot be shown: Only lesson states held on this computer"},
        {"x-qrx://https/share.example.invalid/share/abc", "", nullptr,
         "The link x-qrx://https/share.example.invalid/share/abc cannot be opened: It names no shared state"},
    };
    for (sCase const& c : cases)
    {
        states->applied.clear();
        states->problem = c.problem;
        told.clear();
        view->getPane()->setPage(cURI("https://lessons.test/before.html"));
        auto const anchor = std::make_shared<zopUI::cHTMLAnchor>(cURI(c.anchor));
        zopUI::cHyperlinkEvent const event(zopUI::kHyperlinkActivated, cURI(kOnlineHome), anchor);
        // Followed or not, the link is aborted in each case, so the pane keeps its page.
        EXPECT_EQ(view->getPane()->fireAbortableHyperlinkEvent(event), zopUI::kHyperlinkAbort) << c.anchor;
        platform::foundation::MainLoop::main().runUntilIdle();
        EXPECT_EQ(page(), "https://lessons.test/before.html") << c.anchor;
        EXPECT_EQ(states->applied,
                  c.applied ? std::vector<std::string>{c.applied} : std::vector<std::string>{})
            << c.anchor;
        if (c.told)
        {
            // ASSERT, because front() on an empty vector is undefined.
            ASSERT_EQ(told.size(), 1u) << c.anchor;
            EXPECT_EQ(told.front().rfind(c.told, 0), 0u) << told.front();
        }
        else
            EXPECT_TRUE(told.empty()) << c.anchor;
    }
}
