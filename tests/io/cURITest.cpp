/*
 * Checks how a URI is split, decoded, resolved against a base and compared. The text is kept as
 * given unless the decoding flag is set; with the flag, the parts hold real names and are encoded
 * again on output. The last test carries a URI over into a host-aware path, where the path is
 * decoded even without the flag.
 */
#include "io/cURI.h"
#include "io/cUNCPath.h"

#include <gtest/gtest.h>

using zopIO::cURI;

namespace
{
std::string text(zopCore::cString const& s)
{
    return s.toStdString();
}
} // namespace

TEST(cURI, SplitsAndRoundTrips)
{
    // The query comes back without its "?", but the fragment keeps its "#". The scheme-specific
    // part includes the query and stops before the fragment.
    cURI uri("https://user:pw@example.com:8080/a/b.json?x=1&y=#frag");
    EXPECT_EQ(text(uri.scheme()), "https");
    EXPECT_EQ(text(uri.getAuthority()), "user:pw@example.com:8080");
    EXPECT_EQ(text(uri.host()), "example.com");
    EXPECT_EQ(uri.getPath().text(), "/a/b.json");
    EXPECT_EQ(text(uri.getQuery()), "x=1&y=");
    EXPECT_EQ(text(uri.getFragment()), "#frag");
    EXPECT_EQ(text(uri.getSchemeSpecificPart()), "//user:pw@example.com:8080/a/b.json?x=1&y=");
    EXPECT_EQ(text(uri.toString()), "https://user:pw@example.com:8080/a/b.json?x=1&y=#frag");

    for (char const* t :
         {"mailto:someone@example.com", "resource:///strings/en.json", "a/b c", "", "file:///x"})
        EXPECT_EQ(cURI(t).text(), t);
    EXPECT_TRUE(cURI().isEmpty());
    EXPECT_EQ(text(cURI("x").getFragment()), "");
}

TEST(cURI, HostOfIPv6LiteralsAndUserInfo)
{
    // The brackets are removed, and the colons inside them are not taken for the start of a port.
    EXPECT_EQ(text(cURI("http://[::1]:8080/x").getHost()), "::1");
    // User information runs to the last "@", so "a@b" is the user part and "host" the host.
    EXPECT_EQ(text(cURI("http://a@b@host:1/").getHost()), "host");
    EXPECT_EQ(text(cURI("http://host").getHost()), "host");
}

TEST(cURI, DecodingFlagHoldsRealNamesAndEncodesOnOutput)
{
    // Decoding turns "%2e%2e%2fx" into "../x" without normalising it, so code that opens such a
    // path has to confine it first.
    cURI decoded("file:///a%20b/%2e%2e%2fx?q=%41#f%20g", true);
    EXPECT_EQ(decoded.getPath().text(), "/a b/../x");
    EXPECT_EQ(text(decoded.getQuery()), "q=A");
    EXPECT_EQ(text(decoded.getFragment()), "#f g");
    // Only what needs escaping is encoded again: the space returns as "%20", while the dots, the
    // slash and the A stay plain. The output can therefore differ from the input.
    EXPECT_EQ(decoded.text(), "file:///a%20b/../x?q=A#f%20g");
    cURI plain("file:///a%20b");
    EXPECT_EQ(plain.getPath().text(), "/a%20b");
    EXPECT_EQ(plain.getDecodedPath().text(), "/a b");
    EXPECT_EQ(cURI("textures/a b.png", true).text(), "textures/a%20b.png");
}

TEST(cURI, ResolvesReferencesAsRFC3986Does)
{
    // Relative names replace the base's last segment: "d;p" is dropped, so "g" gives "/b/c/g".
    // "?y" keeps the whole path and replaces the query, "#s" keeps both, and surplus ".." parts
    // stop at the root.
    cURI base("http://a/b/c/d;p?q");
    struct
    {
        char const* reference;
        char const* resolved;
    } const cases[] = {
        {"g:h", "g:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"},
        {"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {".", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"g/../h", "http://a/b/c/h"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(cURI(base, zopCore::cString(c.reference)).text(), c.resolved) << c.reference;
    EXPECT_EQ(cURI(base, zopCore::cString()).text(), base.text());
}

TEST(cURI, QueryParametersAndComparisons)
{
    cURI uri("http://h/p?empty=&name=a%20b&flag");
    // A parameter with an empty value or no value answers like a missing one, so the caller cannot
    // tell these three apart.
    EXPECT_FALSE(uri.hasQueryParameter("empty"));
    EXPECT_FALSE(uri.hasQueryParameter("flag"));
    EXPECT_FALSE(uri.hasQueryParameter("missing"));
    EXPECT_TRUE(uri.hasQueryParameter("name"));
    EXPECT_EQ(text(uri.getQueryParameter("name")), "a b");

    // Case is ignored in the path too, not just in the scheme and host.
    EXPECT_TRUE(cURI("HTTP://Host/P?a=1").equalsWithoutQuery(cURI("http://host/p?b=2")));
    EXPECT_FALSE(cURI("http://host/p").equalsWithoutQuery(cURI("http://host/q")));
    // The flag makes http and https interchangeable but no other pair, as the ftp case shows.
    EXPECT_TRUE(cURI("http://h/x").equals(cURI("https://h/x"), true));
    EXPECT_FALSE(cURI("http://h/x").equals(cURI("https://h/x"), false));
    EXPECT_FALSE(cURI("ftp://h/x").equals(cURI("https://h/x"), true));
}

TEST(cURI, UNCPathFromURITakesHostAndDecodedPath)
{
    zopIO::cUNCPath path(cURI("file://server/a%20b"));
    EXPECT_EQ(path.getHostText(), "server");
    EXPECT_EQ(path.getPath().text(), "/a b");
    // "localhost" is this machine, however the address reaches the path.
    EXPECT_EQ(zopIO::cUNCPath(cURI("file://localhost/tmp/x")).toString().toStdString(), "/tmp/x");
    EXPECT_EQ(zopIO::cUNCPath("file://localhost/tmp/x").toString().toStdString(), "/tmp/x");
}
