/*
 * Checks that entries of a ZIP file on disk are found by name and opened by URI, and that a file
 * which can't be read as an archive behaves like an empty one. The tests write their files into
 * the temporary folder and open them through fileAt.
 */
#include "crypto/cZipFile.h"

#include "ZipTestSupport.h"
#include "cTempFolderTest.h"

#include <gtest/gtest.h>

using namespace zip_test;

class cZipFileTest : public cTempFolderTest
{
protected:
    zopIO::cFile fileAt(std::string const& name) const
    {
        return zopIO::cFile(zopCore::cString((mFolder / name).string()));
    }
};

TEST_F(cZipFileTest, FindsAndOpensEntriesByNameAndURI)
{
    writeFile(mFolder / "b.qbm", buildZip({sEntrySpec::deflated("bookmarks-v6.json", bytesOf("[1]")),
                                           sEntrySpec::stored("Thumbnails/1.PNG", bytesOf("png")),
                                           sEntrySpec::stored("a b.txt", bytesOf("spaced"))}));
    zopIO::cZipFile zip(fileAt("b.qbm"));
    ASSERT_EQ(zip.getEntries().size(), 3u);
    ASSERT_NE(zip.findEntry("1.png", "thumbnails"), nullptr);
    // An empty folder means the root and not any folder, so the thumbnail is not found.
    EXPECT_EQ(zip.findEntry("1.png", ""), nullptr);
    ASSERT_NE(zip.findEntry("BOOKMARKS-V6.JSON", ""), nullptr);

    auto read = [&](char const* uri)
    {
        auto stream = zip.open(zopIO::cURI(uri));
        return stream ? readAll(*stream) : bytesOf("(none)");
    };
    EXPECT_EQ(read("bookmarks-v6.json"), bytesOf("[1]"));
    EXPECT_EQ(read("thumbnails/1.png"), bytesOf("png"));
    EXPECT_EQ(read("/thumbnails/1.png"), bytesOf("png"));
    EXPECT_EQ(read("a%20b.txt"), bytesOf("spaced"));
    EXPECT_EQ(read("missing.json"), bytesOf("(none)"));
    EXPECT_EQ(read("../b.qbm"), bytesOf("(none)"));
    // Decoded, %2e%2e is '..'. The path would lead back to an entry that exists, yet it is refused
    // and not resolved.
    EXPECT_EQ(read("thumbnails/%2e%2e/bookmarks-v6.json"), bytesOf("(none)"));
    EXPECT_TRUE(zip.canOpen(zopIO::cURI("Thumbnails/1.png")));
}

TEST_F(cZipFileTest, UnreadableFilesHaveNoEntries)
{
    writeFile(mFolder / "not.zip", bytesOf("not an archive at all"));
    // Where cZipEntryCollection throws from its constructor, cZipFile does not: the collection
    // stays null, and the other calls must answer as if there were no entries.
    for (char const* name : {"not.zip", "missing.zip"})
    {
        zopIO::cZipFile zip(fileAt(name));
        EXPECT_TRUE(zip.getEntries().empty());
        EXPECT_EQ(zip.getCollection(), nullptr);
        EXPECT_EQ(zip.open(zopIO::cURI("x")), nullptr);
        EXPECT_EQ(zip.findEntry("x", ""), nullptr);
    }
}
