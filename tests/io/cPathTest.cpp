/*
 * Checks path handling as operations on text; the tested calls here name paths without reading any
 * of them. A trailing slash marks a folder, and that form decides how joins, parents and
 * comparisons come out. Plain joins may leave the base folder, while confined joins refuse any
 * name that would. The host-aware path type is then held to the same join rules, with an added
 * rule for which host wins.
 */
#include "io/cPath.h"
#include "io/cUNCPath.h"

#include <gtest/gtest.h>

using zopIO::cFilename;
using zopIO::cPath;
using zopIO::cUNCPath;

namespace
{
std::string text(zopCore::cString const& s)
{
    return s.toStdString();
}
} // namespace

TEST(cPath, JoinReplacesAppendsOrSwapsTheLastPart)
{
    // The base's trailing slash decides the join: "/a/b/" plus "c" keeps b, while "/a/b" plus "c"
    // replaces it and gives "/a/c". A rooted second path discards the base altogether.
    struct
    {
        char const* base;
        char const* second;
        char const* joined;
    } const cases[] = {
        {"/a/b/", "c", "/a/b/c"}, {"/a/b", "c", "/a/c"}, {"/a/b/", "/x/y", "/x/y"},
        {"", "c", "c"},           {"a", "c", "c"},       {"/a/b/", "c/d/", "/a/b/c/d/"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(cPath(cPath(c.base), cPath(c.second)).text(), c.joined) << c.base << " + " << c.second;
}

TEST(cPath, ParentKeepsTheFolderForm)
{
    // A parent ends in a slash unless it is empty, so it can serve directly as the base of another
    // join. Both "/" and a single relative name have an empty parent, which ends an upward walk.
    struct
    {
        char const* path;
        char const* parent;
    } const cases[] = {{"/", ""}, {"a", ""}, {"/a", "/"}, {"/a/b/", "/a/"}, {"a/b", "a/"}, {"", ""}};
    for (auto const& c : cases)
        EXPECT_EQ(cPath(c.path).getParent().text(), c.parent) << c.path;
}

TEST(cPath, ComponentsAndLeadingComponents)
{
    // The root counts as a component of its own, so "/7/" gives two, and the trailing slash adds
    // none.
    auto components = cPath("/7/").getComponents();
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(text(components[0]), "/");
    EXPECT_EQ(text(components[1]), "7");
    EXPECT_EQ(cPath("/").getComponents().size(), 1u);
    EXPECT_EQ(text(cPath("/a/b/").getLastComponent()), "b");
    // The root is listed among the components, yet it is not reported as a first or last name.
    EXPECT_EQ(text(cPath("/").getLastComponent()), "");
    EXPECT_EQ(text(cPath("/a/b").getFirstComponent()), "a");
    EXPECT_EQ(text(cPath("").getFirstComponent()), "");

    // On a rooted path the first removal takes only the root and leaves a relative path. On
    // "a/b/c" the same count already takes a name.
    EXPECT_EQ(cPath("/a/b/c").removeLeadingComponents(1).text(), "a/b/c");
    EXPECT_EQ(cPath("/a/b/c").removeLeadingComponents(2).text(), "b/c");
    EXPECT_EQ(cPath("a/b/c").removeLeadingComponents(1).text(), "b/c");
    EXPECT_TRUE(cPath("/a").removeLeadingComponents(2).isEmpty());
}

TEST(cPath, AncestorsWalkUpFromTheParent)
{
    EXPECT_TRUE(cPath("/a/").isAncestorOf(cPath("/a/b/c")));
    EXPECT_TRUE(zopIO::rootPath().isAncestorOf(cPath("/a/")));
    // A path is not its own ancestor, because the walk begins at the parent.
    EXPECT_FALSE(cPath("/a/b/").isAncestorOf(cPath("/a/b/")));
    EXPECT_FALSE(cPath("/a/c/").isAncestorOf(cPath("/a/b/c")));
    EXPECT_TRUE(cPath("/").isRoot());
    EXPECT_TRUE(cPath("/a") != cPath("/a/"));
}

TEST(cPath, Normalisation)
{
    // A ".." above the root is dropped, but at the start of a relative path it has to stay. In
    // "a/../../x" the first ".." cancels a and the second remains, giving "../x".
    struct
    {
        char const* path;
        char const* normal;
    } const cases[] = {
        {"/a/./b/../c", "/a/c"}, {"a//b/", "a/b/"}, {"../x", "../x"}, {"/../x", "/x"},
        {"a/../../x", "../x"},   {"a/b/..", "a/"},  {"./", ""},       {"/", "/"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(cPath(c.path).normalized().text(), c.normal) << c.path;
}

TEST(cPath, ConfinementAcceptsOnlyNamesThatStayInside)
{
    cPath folder("/data/set/");
    EXPECT_EQ(zopIO::joinConfined(folder, "a/b")->text(), "/data/set/a/b");
    // The base counts as a folder even without its slash; a plain join would have replaced "set".
    EXPECT_EQ(zopIO::joinConfined(cPath("/data/set"), "a/./b")->text(), "/data/set/a/b");
    // The third name enters a, returns to the folder and then climbs out, so looking at its first
    // part alone would not catch it.
    for (char const* name : {"/etc/passwd", "../x", "a/../../x", ".."})
        EXPECT_FALSE(zopIO::joinConfined(folder, name)) << name;
    // Encoded names are decoded before they are confined.
    EXPECT_FALSE(zopIO::joinConfined(folder, zopIO::percentDecode("%2e%2e%2fx")));
    // The explicit length keeps the NUL and the b; built from the literal alone, the string would
    // end after a.
    EXPECT_FALSE(zopIO::joinConfined(folder, std::string("a\0b", 3)));
}

TEST(cFilename, ExtensionEdgeCases)
{
    // The split is at the last dot, so "a.b.c" has the extension "c". A name such as ".b" is all
    // extension with an empty base, and still joins back to its full text.
    struct
    {
        char const* name;
        char const* base;
        char const* extension;
        char const* whole;
    } const cases[] = {
        {"a", "a", "", "a"},
        {".b", "", "b", ".b"},
        {"a.b.c", "a.b", "c", "a.b.c"},
        {"", "", "", ""},
    };
    for (auto const& c : cases)
    {
        cFilename name{std::string(c.name)};
        EXPECT_EQ(text(name.getBaseName()), c.base) << c.name;
        EXPECT_EQ(text(name.extension()), c.extension) << c.name;
        EXPECT_EQ(text(name.toString()), c.whole) << c.name;
    }
    EXPECT_EQ(text(cPath("/x/model.obj").getFilename().getExtension()), "obj");
}

TEST(cUNCPath, ParsesHostsBackslashesAndFileAddresses)
{
    cUNCPath hosted("//server/share/a.txt");
    EXPECT_EQ(hosted.getHostText(), "server");
    EXPECT_EQ(hosted.getPath().text(), "/share/a.txt");
    EXPECT_EQ(text(hosted.toString()), "//server/share/a.txt");
    EXPECT_EQ(cUNCPath("dir\\file.txt").getPath().text(), "dir/file.txt");
    // Percent escapes are decoded when the text is a file address, and toURI encodes the space
    // again.
    EXPECT_EQ(text(cUNCPath("file:///tmp/a%20b.txt").toString()), "/tmp/a b.txt");
    EXPECT_EQ(text(cUNCPath("/tmp/a b.txt").toURI().toString()), "file:///tmp/a%20b.txt");
    EXPECT_TRUE(cUNCPath("/a/b/").isDirectoryPath());
    EXPECT_EQ(text(hosted.getParent().toString()), "//server/share/");
}

TEST(cUNCPath, BothJoinsFollowThePathRulesWithTheirHostRule)
{
    // The base names a file, so a relative join replaces b.txt. The base's host stays unless the
    // second path brings its own.
    cUNCPath base("//server/a/b.txt");
    EXPECT_EQ(text(cUNCPath(base, cPath("c.txt")).toString()), "//server/a/c.txt");
    EXPECT_EQ(text(cUNCPath(base, cPath("/x")).toString()), "//server/x");
    EXPECT_EQ(text(cUNCPath(cUNCPath("/a/"), cUNCPath("b")).toString()), "/a/b");
    EXPECT_EQ(text(cUNCPath(base, cUNCPath("//other/x")).toString()), "//other/x");
    EXPECT_EQ(text(cUNCPath(base, cUNCPath("y")).toString()), "//server/a/y");
    EXPECT_TRUE(cUNCPath("/a/") == cUNCPath(cPath("/a/")));
}
