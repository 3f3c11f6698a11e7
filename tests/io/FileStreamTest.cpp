#include "TempFolder.h"
#include "io/cAtomicFileOutputStream.h"
#include "io/cFileInputStream.h"
#include "io/cFileOutputStream.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

using zopIO::cFile;

namespace
{
std::string readAll(zopIO::cInputStream& in)
{
    std::string out;
    char piece[3];
    while (int got = in.read(piece, sizeof piece))
        out.append(piece, got);
    return out;
}
} // namespace

TEST(cFileInputStream, OpenFailuresCarryTheirMessages)
{
    TempFolder folder;
    EXPECT_EQ(messageOf([] { zopIO::cFileInputStream in{cFile()}; }),
              "A file stream cannot be opened on empty path.");
    EXPECT_EQ(messageOf([&] { zopIO::cFileInputStream in{cFile(folder.path().c_str())}; }),
              "A file stream cannot be opened on a directory: " + folder.path());
    EXPECT_EQ(messageOf([&] { zopIO::cFileInputStream in{cFile(folder.path("none").c_str())}; }),
              "Could not open file '" + folder.path("none") + "' for read.");
}

// A FIFO or a device in place of a file is refused at once instead of blocking
// the reader for ever.
TEST(cFileInputStream, OnlyRegularFilesAreOpened)
{
    TempFolder folder;
    std::string const fifo = folder.path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.path("device"));
    for (std::string const& path : {fifo, folder.path("device")})
        EXPECT_EQ(messageOf([&] { zopIO::cFileInputStream in{cFile(path.c_str())}; }),
                  "'" + path + "' is not a regular file.");
}

TEST(cFileInputStream, ReadsSeeksAndEndsWithZero)
{
    TempFolder folder;
    folder.write("data", "0123456789");
    for (int bufferSize : {0, 4, 65536})
    {
        zopIO::cFileInputStream in(cFile(folder.path("data").c_str()), bufferSize);
        EXPECT_EQ(in.available(), 10);
        EXPECT_EQ(in.getSize(), 10);
        char two[2];
        EXPECT_EQ(in.read(two, 2), 2);
        // A read at a position leaves the stream and its buffer where they were.
        char tail[5];
        EXPECT_EQ(in.readAt(7, tail, 5), 3);
        EXPECT_EQ(std::string(tail, 3), "789");
        EXPECT_EQ(in.getPosition(), 2);
        EXPECT_EQ(in.skip(3), 3);
        EXPECT_EQ(in.getPosition(), 5);
        EXPECT_EQ(in.available(), 5);
        EXPECT_EQ(readAll(in), "56789");
        EXPECT_TRUE(in.isAtEnd());
        EXPECT_EQ(in.read(two, 2), 0);
        EXPECT_TRUE(in.reset());
        EXPECT_EQ(readAll(in), "0123456789");
        in.close();
        EXPECT_EQ(in.available(), 0);
        EXPECT_EQ(in.read(two, 2), 0);
    }
}

TEST(cFileOutputStream, AppendsTruncatesAndCreatesFolders)
{
    TempFolder folder;
    cFile file(folder.path("new/deeper/out.txt").c_str());
    {
        zopIO::cFileOutputStream out(file, zopIO::cFileOutputStream::kTruncate, 4);
        EXPECT_EQ(out.write("hello", 5), 5);
        out.close();
    }
    {
        zopIO::cFileOutputStream out(file, zopIO::cFileOutputStream::kAppend);
        out.write(" world", 6);
    }
    EXPECT_EQ(folder.read("new/deeper/out.txt"), "hello world");
    {
        zopIO::cFileOutputStream out(file, zopIO::cFileOutputStream::kTruncate);
        out.write("x", 1);
    }
    EXPECT_EQ(folder.read("new/deeper/out.txt"), "x");
    folder.write("blocker", "");
    EXPECT_EQ(messageOf([&] { zopIO::cFileOutputStream out(cFile(folder.path("blocker/f").c_str()), 1); }),
              "Can not open file for write: " + folder.path("blocker/f"));
    auto thrown = [&] { zopIO::cFileOutputStream out(cFile(folder.path("blocker/f").c_str()), 1); };
    EXPECT_THROW(thrown(), zopIO::cOutputStreamException);
}

TEST(cFileOutputStream, AFullDiskIsReportedNotSwallowed)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    zopIO::cFileOutputStream out(cFile("/dev/full"), zopIO::cFileOutputStream::kAppend, 16);
    EXPECT_EQ(out.write("abc", 3), 3);
    EXPECT_THROW(out.close(), zopIO::cOutputStreamException);
    zopIO::cFileOutputStream direct(cFile("/dev/full"), zopIO::cFileOutputStream::kAppend);
    EXPECT_LT(direct.write("abc", 3), 3);
    // A caller that missed the short count learns of it when it closes.
    EXPECT_THROW(direct.close(), zopIO::cOutputStreamException);
}

TEST(cAtomicFileOutputStream, ReplacesOnCloseOnly)
{
    TempFolder folder;
    folder.write("prefs.json", "old");
    std::filesystem::permissions(folder.path("prefs.json"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    cFile target(folder.path("prefs.json").c_str());
    {
        zopIO::cAtomicFileOutputStream out(target);
        out.write("new content", 11);
        out.flush();
        EXPECT_EQ(folder.read("prefs.json"), "old");
    }
    // Abandoned without close: the old file is intact and no temporary remains.
    EXPECT_EQ(folder.read("prefs.json"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    try
    {
        zopIO::cAtomicFileOutputStream out(target);
        out.write("half", 4);
        throw std::runtime_error("interrupted");
    }
    catch (std::runtime_error const&)
    {
    }
    EXPECT_EQ(folder.read("prefs.json"), "old");

    zopIO::cAtomicFileOutputStream out(target);
    out.write("new", 3);
    out.close();
    EXPECT_EQ(folder.read("prefs.json"), "new");
    EXPECT_EQ(std::filesystem::status(folder.path("prefs.json")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    // A target that is a link is replaced by the new file; the file the link
    // pointed to is never written through it.
    std::filesystem::create_symlink(folder.path("prefs.json"), folder.path("link.json"));
    zopIO::cAtomicFileOutputStream overLink(cFile(folder.path("link.json").c_str()));
    overLink.write("linked", 6);
    overLink.close();
    EXPECT_FALSE(std::filesystem::is_symlink(folder.path("link.json")));
    EXPECT_EQ(folder.read("link.json"), "linked");
    EXPECT_EQ(folder.read("prefs.json"), "new");

    zopIO::cAtomicFileOutputStream fresh(cFile(folder.path("sub/new.txt").c_str()));
    fresh.write("n", 1);
    fresh.close();
    EXPECT_EQ(folder.read("sub/new.txt"), "n");
}
