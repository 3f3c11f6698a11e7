/*
 * Checks which links count as share links, how a search redirect is unwrapped, how an identifier
 * is cut from a link, and how the list of shared links is read from and written to JSON. The
 * functions under test are free functions, those that need the settings take them as an argument,
 * and so no fixture is used. One test swaps the process-wide log writer and puts the previous one
 * back.
 */
#include "app/sharing/ShareLinks.h"

#include "platform/foundation/SystemLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Quoravex::sShareLinkSettings;

sShareLinkSettings settings()
{
    sShareLinkSettings result;
    result.mSiteBase = zopIO::cURI("https://share.example.org/", true);
    result.mAPIBase = zopIO::cURI("https://api.example.org", true);
    result.mSearchHost = "www.search.example";
    return result;
}

zopIO::cURI link(char const* text)
{
    return zopIO::cURI(text, true);
}

// mShareLink is the expected answer, of isShareLink in the first test and of
// isAcceptableShareEntry in the one for typed text, where a bare identifier counts too.
struct sLinkCase
{
    char const* mLink;
    bool mShareLink;
};

TEST(ShareLinks, recognisesShareLinksAndRedirectsToThem)
{
    // The path compares without case, the site's host exactly. A redirect counts only when q is
    // its first parameter: /url?sa=t&q= fails although it names the same target. Its host, path
    // and parameter name may be in capitals, and its target may be percent-encoded or plain.
    sLinkCase const cases[] = {
        {"https://share.example.org/share/a1B2c3", true},
        {"https://share.example.org/SHARE/a1B2c3", true},
        {"https://share.example.org/share/a1B2c3?x=1#top", true},
        {"https://share.example.org/bookmarks/a1B2c3", false},
        {"https://share.example.org", false},
        {"http://share.example.org/share/a1B2c3", false},  // not https
        {"https://SHARE.example.org/share/a1B2c3", false}, // host compared exactly
        {"https://other.example.org/share/a1B2c3", false},
        {"https://www.search.example/url?q=https%3A%2F%2Fshare.example.org%2Fshare%2Fa1B2c3&sa=t", true},
        {"https://WWW.SEARCH.EXAMPLE/URL?Q=https://share.example.org/share/a1B2c3", true},
        {"https://www.search.example/url?sa=t&q=https://share.example.org/share/a1B2c3", false},
        {"https://www.search.example/url?q=https://other.example.org/share/a1B2c3", false},
        {"https://www.search.example/search?q=https://share.example.org/share/a1B2c3", false},
    };
    for (sLinkCase const& entry : cases)
        EXPECT_EQ(Quoravex::isShareLink(link(entry.mLink), settings()), entry.mShareLink) << entry.mLink;
}

// Redirects may wrap each other a few levels deep; a link of thousands of levels
// is no share link, and is answered at once.
TEST(ShareLinks, redirectsNestedPastTheirBoundAreNoShareLinks)
{
    // Puts the given number of redirects around one share link, each holding the next as its
    // unencoded q value, so wrapped(2) has url?q= twice before the link.
    auto const wrapped = [](int levels)
    {
        std::string text;
        for (int level = 0; level < levels; ++level)
            text += "https://www.search.example/url?q=";
        text += "https://share.example.org/share/a1B2c3";
        return link(text.c_str());
    };
    // Eight levels are the last that count and nine the first that do not. With 20000 levels, a
    // function that called itself for each one could run out of stack.
    EXPECT_TRUE(Quoravex::isShareLink(wrapped(8), settings()));
    EXPECT_FALSE(Quoravex::isShareLink(wrapped(9), settings()));
    EXPECT_FALSE(Quoravex::isShareLink(wrapped(20000), settings()));
    EXPECT_FALSE(Quoravex::isShareRedirectLink(wrapped(20000), settings()));
}

TEST(ShareLinks, nothingIsAShareLinkWithoutConfiguredAddresses)
{
    EXPECT_FALSE(Quoravex::isShareLink(link("https://share.example.org/share/a1B2c3"), sShareLinkSettings()));
}

TEST(ShareLinks, unwrapsRedirectsWithoutTheirFurtherParameters)
{
    zopIO::cURI const redirect =
        link("https://www.search.example/url?q=https%3A%2F%2Fshare.example.org%2Fshare%2Fa1B2c3&sa=t&u=2");
    EXPECT_EQ(Quoravex::unwrapShareRedirectLink(redirect, settings()).toString(),
              "https://share.example.org/share/a1B2c3");
    zopIO::cURI const plain = link("https://share.example.org/share/a1B2c3");
    EXPECT_EQ(Quoravex::unwrapShareRedirectLink(plain, settings()), plain);
}

TEST(ShareLinks, identifierIsTheLastPathComponent)
{
    EXPECT_EQ(Quoravex::shareLinkIdentifier(link("https://share.example.org/share/a1B2c3")), "a1B2c3");
    EXPECT_EQ(Quoravex::shareLinkIdentifier(link("https://share.example.org/share/a1B2c3/")), "a1B2c3");
    // The identifier comes back decoded, %3F as a question mark, so it has to be encoded again
    // before it goes into a path.
    EXPECT_EQ(Quoravex::shareLinkIdentifier(link("https://share.example.org/share/a%3Fb")), "a?b");
}

TEST(ShareLinks, checksTheTextTypedIntoTheLinkDialog)
{
    // Besides a whole share link, six ASCII letters and digits are accepted; five, seven or a
    // hyphen fail. The last literal is split because its hex escape would otherwise take in the
    // characters after it as further digits.
    sLinkCase const cases[] = {
        {"https://share.example.org/share/", false},
        {"https://share.example.org/share/a1B2c3", true},
        {"a1B2c3", true},
        {"a1B2c", false},
        {"a1-2c3", false},
        {"a1B2c3d", false},
        {"\xc3\xa4"
         "1B2c3",
         false}, // six units, one of them not ASCII
    };
    for (sLinkCase const& entry : cases)
        EXPECT_EQ(Quoravex::isAcceptableShareEntry(entry.mLink, settings()), entry.mShareLink) << entry.mLink;
}

TEST(ShareLinks, sharedStatesPreferenceReadsOnlyArraysOfTexts)
{
    EXPECT_TRUE(Quoravex::sharedStatesFromJSON(json11::Json("text")).empty());
    auto const links = Quoravex::sharedStatesFromJSON(json11::Json::array{
        "https://share.example.org/share/a1B2c3", 5, "https://share.example.org/share/a1B2c3"});
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].toString(), "https://share.example.org/share/a1B2c3");
    // The number 5 gives an empty link instead of being dropped, so the other entries keep their
    // positions, and it is written back as an empty text.
    EXPECT_TRUE(links[1].isEmpty());
    EXPECT_EQ(Quoravex::sharedStatesToJSON(links).dump(),
              R"(["https://share.example.org/share/a1B2c3", "", "https://share.example.org/share/a1B2c3"])");
}

// A preference of more links than the bound gives the newest ones, with a log
// line (a million links once took a gigabyte).
TEST(ShareLinks, sharedStatesPreferenceReadsAtMostItsBound)
{
    // With 10002 texts the first two must go, which leaves the ordinary link in front and the
    // newest at the back.
    json11::Json::array texts(Quoravex::kMaximumSharedStates + 2, "https://share.example.org/share/a1B2c3");
    texts.front() = "https://share.example.org/share/oldest";
    texts.back() = "https://share.example.org/share/newest";
    std::vector<std::string> log;
    auto const previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { log.push_back(line); });
    auto const links = Quoravex::sharedStatesFromJSON(texts);
    // The writer refers to the local log, so it is taken out before the assertion below, which may
    // leave the test early.
    platform::foundation::setSystemLogWriter(previous);
    ASSERT_EQ(links.size(), Quoravex::kMaximumSharedStates);
    EXPECT_EQ(links.back().toString(), "https://share.example.org/share/newest");
    EXPECT_EQ(links.front().toString(), "https://share.example.org/share/a1B2c3");
    EXPECT_EQ(log, (std::vector<std::string>{
                       "The preference \"sharedStates\" holds 10002 links; the newest 10000 are kept."}));
}

} // namespace
