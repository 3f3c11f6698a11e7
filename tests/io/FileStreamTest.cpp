/*
 * Runs the reading, writing and replacing file streams against a real temporary folder and real
 * devices, so the expected errors are the ones the operating system gives. Failures are compared
 * as complete messages through messageOf. The table of opening failures sends each row through
 * open twice, once for its text and once for its error number. Tests that need /dev/full or a
 * mount namespace skip themselves where the machine has none, and the read-only case does its
 * mounting in a forked child.
 */
#include "TempFolder.h"
#include "io/cAtomicFileOutputStream.h"
#include "io/cFileInputStream.h"
#include "io/cFileOutputStream.h"

#include "ExceptionMessage.h"
#include "WithoutFileModeOverride.h"
#include "io/cFileError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

using zopIO::cFile;

namespace
{
// Collects the rest of a stream in pieces of three bytes. The loop stops only on a count of 0, so
// it relies on the stream reporting its end that way. Three does not divide the 4-byte buffer used
// below, so pieces also fall across the buffer's edge.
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
    // The braces matter: with parentheses, in(cFile()) would declare a function and nothing would
    // be opened.
    EXPECT_EQ(messageOf([] { zopIO::cFileInputStream in{cFile()}; }),
              "A file stream cannot be opened on empty path.");
    // On Linux a plain read-only open of a folder succeeds, so this refusal cannot come from that
    // call alone.
    EXPECT_EQ(messageOf([&] { zopIO::cFileInputStream in{cFile(folder.path().c_str())}; }),
              "Cannot open the file \"" + folder.path() + "\" for reading: Is a directory.");
    EXPECT_EQ(messageOf([&] { zopIO::cFileInputStream in{cFile(folder.path("none").c_str())}; }),
              "Cannot open the file \"" + folder.path("none") + "\" for reading: No such file or directory.");
}

// A FIFO or a device in place of a file is refused at once instead of blocking
// the reader for ever.
TEST(cFileInputStream, OnlyRegularFilesAreOpened)
{
    TempFolder folder;
    std::string const fifo = folder.path("fifo");
    // The FIFO has no writer, so an ordinary blocking open for reading would hang the test here
    // instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The device is reached through a link, so the check has to judge what the link points to.
    // /dev/zero has no end, and reading it whole would never finish.
    std::filesystem::create_symlink("/dev/zero", folder.path("device"));
    for (std::string const& path : {fifo, folder.path("device")})
        EXPECT_EQ(messageOf([&] { zopIO::cFileInputStream in{cFile(path.c_str())}; }),
                  "Cannot open the file \"" + path + "\" for reading: Not a regular file.");
}

TEST(cFileInputStream, ReadsSeeksAndEndsWithZero)
{
    TempFolder folder;
    folder.write("data", "0123456789");
    // The same results are expected without a buffer, with one smaller than the ten bytes and with
    // one that holds them all.
    for (int bufferSize : {0, 4, 65536})
    {
        zopIO::cFileInputStream in(cFile(folder.path("data").c_str()), bufferSize);
        // Counts what is left in the whole file, not what is buffered: with a 4-byte buffer it is
        // still 10.
        EXPECT_EQ(in.available(), 10);
        EXPECT_EQ(in.getSize(), 10);
        char two[2];
        EXPECT_EQ(in.read(two, 2), 2);
        // A read at a position leaves the stream and its buffer where they were.
        char tail[5];
        // Five bytes from position 7 would run to 12, past the end at 10, so only three come back.
        EXPECT_EQ(in.readAt(7, tail, 5), 3);
        EXPECT_EQ(std::string(tail, 3), "789");
        EXPECT_EQ(in.getPosition(), 2);
        // The skip starts from position 2, where the first read stopped, and ends at 5, leaving 10
        // - 5 = 5 bytes.
        EXPECT_EQ(in.skip(3), 3);
        EXPECT_EQ(in.getPosition(), 5);
        EXPECT_EQ(in.available(), 5);
        EXPECT_EQ(readAll(in), "56789");
        EXPECT_TRUE(in.isAtEnd());
        EXPECT_EQ(in.read(two, 2), 0);
        // Going back to the start must also work after the end was reached, and must drop whatever
        // the buffer still holds from there.
        EXPECT_TRUE(in.reset());
        EXPECT_EQ(readAll(in), "0123456789");
        // A closed stream answers like one at its end, with 0 rather than an exception.
        in.close();
        EXPECT_EQ(in.available(), 0);
        EXPECT_EQ(in.read(two, 2), 0);
    }
}

TEST(cFileOutputStream, AppendsTruncatesAndCreatesFolders)
{
    TempFolder folder;
    // Neither new nor deeper exists yet; opening the stream has to create both.
    cFile file(folder.path("new/deeper/out.txt").c_str());
    {
        zopIO::cFileOutputStream out(file, zopIO::cFileOutputStream::kTruncate, 4);
        // Five bytes do not fit the 4-byte buffer, yet the count returned covers them all.
        EXPECT_EQ(out.write("hello", 5), 5);
        out.close();
    }
    {
        // This block ends without a close, so the bytes must have reached the file by the time the
        // destructor is done.
        zopIO::cFileOutputStream out(file, zopIO::cFileOutputStream::kAppend);
        out.write(" world", 6);
    }
    EXPECT_EQ(folder.read("new/deeper/out.txt"), "hello world");
    {
        // Truncation shows in the result: writing over the start of the old text would leave
        // "xello world" instead of "x".
        zopIO::cFileOutputStream out(file, zopIO::cFileOutputStream::kTruncate);
        out.write("x", 1);
    }
    EXPECT_EQ(folder.read("new/deeper/out.txt"), "x");
    // A plain file standing where the path needs a folder makes the opening fail, even for root.
    folder.write("blocker", "");
    EXPECT_EQ(messageOf([&] { zopIO::cFileOutputStream out(cFile(folder.path("blocker/f").c_str()), 1); }),
              "Cannot open the file \"" + folder.path("blocker/f") + "\" for writing: Not a directory.");
    // The comparison above covers the text only; this one fixes the exception type that callers
    // catch.
    auto thrown = [&] { zopIO::cFileOutputStream out(cFile(folder.path("blocker/f").c_str()), 1); };
    EXPECT_THROW(thrown(), zopIO::cOutputStreamException);
}

TEST(cFileOutputStream, AFullDiskIsReportedNotSwallowed)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // /dev/full can be opened but refuses written data. The three bytes fit the 16-byte buffer, so
    // write reports success and close is the first to meet the refusal.
    zopIO::cFileOutputStream out(cFile("/dev/full"), zopIO::cFileOutputStream::kAppend, 16);
    EXPECT_EQ(out.write("abc", 3), 3);
    EXPECT_THROW(out.close(), zopIO::cOutputStreamException);
    // Without a buffer size the write itself meets the refusal, which shows as a short count and
    // not as an exception.
    zopIO::cFileOutputStream direct(cFile("/dev/full"), zopIO::cFileOutputStream::kAppend);
    EXPECT_LT(direct.write("abc", 3), 3);
    // A caller that missed the short count learns of it when it closes.
    EXPECT_THROW(direct.close(), zopIO::cOutputStreamException);
}

TEST(cAtomicFileOutputStream, ReplacesOnCloseOnly)
{
    TempFolder folder;
    folder.write("prefs.json", "old");
    // Sets mode 0600, which the check after the successful close expects to find on the
    // replacement.
    std::filesystem::permissions(folder.path("prefs.json"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    cFile target(folder.path("prefs.json").c_str());
    {
        zopIO::cAtomicFileOutputStream out(target);
        out.write("new content", 11);
        // Flushing must not publish anything: readers of the target see the old content until
        // close.
        out.flush();
        EXPECT_EQ(folder.read("prefs.json"), "old");
    }
    // Abandoned without close: the old file is intact and no temporary remains.
    EXPECT_EQ(folder.read("prefs.json"), "old");
    // The one entry is prefs.json; a temporary left behind would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    // Leaving by an exception destroys the stream during unwinding, and that must discard the
    // half-written content just as leaving the block does.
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
    // The mask keeps only the nine permission bits, so the comparison is exactly with 0600.
    EXPECT_EQ(std::filesystem::status(folder.path("prefs.json")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The temporary must be gone after a successful close as well.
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

    // Here there is no old file to replace and no folder sub, so both have to come into being.
    zopIO::cAtomicFileOutputStream fresh(cFile(folder.path("sub/new.txt").c_str()));
    fresh.write("n", 1);
    fresh.close();
    EXPECT_EQ(folder.read("sub/new.txt"), "n");
}

namespace
{

// How a stream meets the file, and the message it gives for a reason.
enum class Use
{
    kRead,
    kWrite,
    kReplace
};

// Constructs the stream and destroys it at once, so what matters is whether the constructor
// throws. Nothing is written and close is not called, which means that kReplace would leave its
// target alone even if the opening succeeded.
void open(Use use, std::string const& path)
{
    cFile const file(path.c_str());
    if (use == Use::kRead)
        zopIO::cFileInputStream in{file};
    else if (use == Use::kWrite)
        zopIO::cFileOutputStream out(file, zopIO::cFileOutputStream::kTruncate);
    else
        zopIO::cAtomicFileOutputStream out(file);
}

// Builds the complete text expected from a failed opening. kWrite and kReplace both say "for
// writing", so a caller cannot tell from the message which of the two streams failed.
std::string openingMessage(Use use, std::string const& path, std::string const& reason)
{
    return "Cannot open the file \"" + path + "\" for " + (use == Use::kRead ? "reading" : "writing") + ": " +
           reason + ".";
}

// The error number the stream's failure carries; -1 when it threw no file error.
int errorNumberOf(std::function<void()> const& action)
{
    try
    {
        action();
    }
    catch (zopIO::cFileError const& error)
    {
        return error.errorNumber();
    }
    catch (...)
    {
    }
    // Also reached when the action succeeds. Error numbers are positive, so -1 matches no row of
    // the table.
    return -1;
}

} // namespace

// Every failure to open a file names it and gives the system's reason, for
// reading, writing in place and replacing alike; root is held to the file
// modes as a user is.
TEST(FileStreams, FailuresToOpenGiveTheSystemsReason)
{
    TempFolder folder;
    folder.write("secret", "s");
    folder.write("blocker", "");
    std::filesystem::create_directories(folder.path("locked"));
    std::filesystem::create_directories(folder.path("folder"));
    std::filesystem::permissions(folder.path("secret"), std::filesystem::perms::none);
    // Read and execute without write: names inside can be looked up and listed, but nothing can be
    // created. The final two checks depend on that access.
    std::filesystem::permissions(folder.path("locked"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::string const missing = "No such file or directory";
    std::string const denied = "Permission denied";
    std::string const isFolder = "Is a directory";
    std::string const underFile = "Not a directory";
    // Each row states one failure twice, as error number and as system text, and the two must
    // agree. The paths with gone lack their parent folder too: reading reports it missing, while
    // writing below locked fails with the denial.
    struct
    {
        Use mUse;
        std::string mPath;
        int mError;
        std::string mReason;
    } const cases[] = {
        {Use::kRead, folder.path("none"), ENOENT, missing},
        {Use::kRead, folder.path("gone/none"), ENOENT, missing},
        {Use::kRead, folder.path("secret"), EACCES, denied},
        {Use::kRead, folder.path("folder"), EISDIR, isFolder},
        {Use::kRead, folder.path("blocker/f"), ENOTDIR, underFile},
        {Use::kWrite, folder.path("secret"), EACCES, denied},
        {Use::kWrite, folder.path("locked/new"), EACCES, denied},
        {Use::kWrite, folder.path("locked/gone/new"), EACCES, denied},
        {Use::kWrite, folder.path("folder"), EISDIR, isFolder},
        {Use::kWrite, folder.path("blocker/f"), ENOTDIR, underFile},
        {Use::kReplace, folder.path("locked/new"), EACCES, denied},
        {Use::kReplace, folder.path("locked/gone/new"), EACCES, denied},
        {Use::kReplace, folder.path("folder"), EISDIR, isFolder},
        {Use::kReplace, folder.path("blocker/f"), ENOTDIR, underFile},
    };
    // Must come before the loop and live through it: root ignores file modes, and the rows
    // expecting EACCES would otherwise open.
    cWithoutFileModeOverride const asUser;
    for (auto const& c : cases)
    {
        // Opening the same path twice is sound only because a refused opening changes nothing that
        // the second attempt would meet.
        EXPECT_EQ(messageOf([&] { open(c.mUse, c.mPath); }), openingMessage(c.mUse, c.mPath, c.mReason));
        EXPECT_EQ(errorNumberOf([&] { open(c.mUse, c.mPath); }), c.mError) << c.mPath;
    }
    // Creating the parent folder is part of the opening, so the refused attempts must not leave
    // one behind.
    EXPECT_FALSE(std::filesystem::exists(folder.path("locked/gone")));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path("locked")));
}

// A write the disk refuses is reported with the reason, at the flush or close
// that finds it, also to a caller that missed the short count.
TEST(FileStreams, AFullDiskIsToldWithItsReason)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    std::string const full = "Cannot write the file \"/dev/full\": No space left on device.";
    zopIO::cFileOutputStream buffered(cFile("/dev/full"), zopIO::cFileOutputStream::kAppend, 16);
    // Three bytes stay in the 16-byte buffer, so the device is first met by the flush.
    buffered.write("abc", 3);
    EXPECT_EQ(messageOf([&] { buffered.flush(); }), full);
    zopIO::cFileOutputStream direct(cFile("/dev/full"), zopIO::cFileOutputStream::kAppend);
    EXPECT_LT(direct.write("abc", 3), 3);
    // The write already met the refusal but returned only a count; the stream has to keep the
    // reason until close can tell it.
    EXPECT_EQ(messageOf([&] { direct.close(); }), full);
}

// A read-only file system refuses a new file and the replacement of an old
// one; the file stays as it was. Run in a child process with a mount
// namespace of its own, where a read-only folder can be made.
TEST(FileStreams, AReadOnlyFileSystemIsToldWithItsReason)
{
    TempFolder folder;
    folder.write("kept", "old");
    std::string const mounted = folder.path("mounted");
    std::filesystem::create_directories(mounted);
    // Assertions failing in the child would not reach this process, so the child answers by exit
    // status: 0 for success, 1 for a wrong message, 77 when the mounts cannot be made. It leaves
    // through _exit, which skips the destructor of its copy of folder while the parent still uses
    // the original.
    pid_t const child = ::fork();
    if (child == 0)
    {
        // A new mount namespace alone needs privileges; where that is refused, a user namespace
        // made together with it can supply them.
        bool const isolated = ::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
        // The order matters. Mounts are first made private so that nothing spreads outside, then
        // the folder is bound onto its own subfolder, and only the remount makes it read-only,
        // because the kernel does not apply that flag during the bind itself.
        if (!isolated || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(folder.path().c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, mounted.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            ::_exit(77);
        int failures = 0;
        for (auto const& [use, name] : {std::pair{Use::kWrite, "new"}, std::pair{Use::kReplace, "kept"},
                                        std::pair{Use::kWrite, "kept"}})
        {
            std::string const path = mounted + "/" + name;
            // A C++17 lambda cannot capture a structured binding, so use is copied into a capture
            // of its own.
            std::string const told = messageOf([&, use = use] { open(use, path); });
            if (told != openingMessage(use, path, "Read-only file system"))
            {
                std::cerr << told << "\n";
                ++failures;
            }
        }
        ::_exit(failures == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read, so a crash fails the test here.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no mount namespace can be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Read through the ordinary path, since the read-only mount exists only in the child's
    // namespace.
    EXPECT_EQ(folder.read("kept"), "old");
}
