/*
 * Exercises file and folder operations on real trees, mostly built inside a temporary folder, and
 * checks the results through the standard library or by reading the files back. The tests for the
 * trash and for temporary files redirect XDG_DATA_HOME or TMPDIR, which are shared by the whole
 * process, and unset them again before they end. The last two tests need a second process, because
 * temporary files are cleaned up when a program exits.
 */
#include "io/cFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using zopIO::cFile;

namespace
{
std::string text(zopCore::cString const& s)
{
    return s.toStdString();
}
} // namespace

TEST(cFile, AttributesOfFilesFoldersAndMissingPaths)
{
    TempFolder folder;
    folder.write("a.txt", "12345");
    folder.write(".hidden", "");
    cFile file(folder.path("a.txt").c_str());
    EXPECT_TRUE(file.exists());
    EXPECT_TRUE(file.isFile());
    EXPECT_TRUE(file.isReadable());
    EXPECT_EQ(file.getSize(), 5);
    EXPECT_FALSE(file.isHidden());
    EXPECT_TRUE(cFile(folder.path(".hidden").c_str()).isHidden());
    EXPECT_TRUE(cFile(folder.path().c_str()).isDirectory());
    EXPECT_FALSE(cFile(folder.path().c_str()).isFile());
    // A missing path counts as a file; callers test exists as well.
    cFile missing(folder.path("missing").c_str());
    EXPECT_FALSE(missing.exists());
    EXPECT_TRUE(missing.isFile());
    EXPECT_EQ(missing.getSize(), 0);
    EXPECT_EQ(text(file.toURI().toString()), "file://" + folder.path("a.txt"));
}

TEST(cFile, RelativePathsAreTakenBelowTheWorkingDirectory)
{
    cFile file("some/name.txt");
    EXPECT_EQ(text(file.getPath().toString()), "some/name.txt");
    EXPECT_TRUE(file.getAbsolutePath().isAbsolute());
    EXPECT_TRUE(file.getAbsolutePath().getPath().text().ends_with("/some/name.txt"));
    // Two steps up remove "name.txt" and "some", leaving the working directory with its closing
    // slash. Equality therefore holds between a relative and an absolute spelling of one path.
    EXPECT_TRUE(cFile("x") == cFile(file.getAbsolutePath().getParent().getParent().toString() + "x"));
}

TEST(cFile, CopyRenameAndMoveRefuseAnExistingTarget)
{
    TempFolder folder;
    folder.write("a.txt", "A");
    folder.write("b.txt", "B");
    folder.write("sub/keep", "");
    cFile a(folder.path("a.txt").c_str());

    EXPECT_FALSE(a.copyTo(cFile(folder.path("b.txt").c_str())));
    EXPECT_EQ(folder.read("b.txt"), "B");
    // The closing slash marks the target as a folder, so the copy goes inside it under the
    // source's own name.
    EXPECT_TRUE(a.copyTo(cFile(folder.path("sub/").c_str())));
    EXPECT_EQ(folder.read("sub/a.txt"), "A");
    EXPECT_FALSE(cFile(folder.path("none").c_str()).copyTo(cFile(folder.path("c").c_str())));

    EXPECT_FALSE(a.rename("b.txt"));
    // A new name may not lead into another folder.
    EXPECT_FALSE(a.rename("../escape"));
    EXPECT_TRUE(a.rename("c.txt"));
    // A successful rename also changes the object: a now stands for c.txt, and the move below
    // starts from there.
    EXPECT_EQ(text(a.getPath().getPath().getLastComponent()), "c.txt");
    EXPECT_EQ(folder.read("c.txt"), "A");

    EXPECT_FALSE(a.moveTo(cFile(folder.path("b.txt").c_str())));
    // A folder moves with its contents, to a name that must not exist yet.
    EXPECT_TRUE(cFile(folder.path("sub/").c_str()).moveTo(cFile(folder.path("moved").c_str())));
    EXPECT_TRUE(std::filesystem::exists(folder.path("moved/keep")));
    EXPECT_FALSE(cFile(folder.path("gone").c_str()).moveTo(cFile(folder.path("x").c_str())));
}

TEST(cFile, RecursiveRemoveLeavesALinkedOutsideFolderIntact)
{
    TempFolder folder;
    TempFolder outside;
    outside.write("precious", "keep");
    folder.write("tree/inner/file", "x");
    // Removal has to delete the link itself. Following it would empty the outside folder.
    std::filesystem::create_directory_symlink(outside.path(), folder.path("tree/link"));
    cFile tree(folder.path("tree/").c_str());
    // The second argument chooses between deleting outright, as here, and moving to the trash.
    EXPECT_TRUE(cFile::removeDirectory(tree, false));
    EXPECT_FALSE(tree.exists());
    EXPECT_EQ(outside.read("precious"), "keep");
    // Deleting what is not there counts as success, whereas removing a folder is refused when the
    // path is a plain file.
    EXPECT_TRUE(cFile(folder.path("missing").c_str()).deleteFile());
    EXPECT_FALSE(cFile::removeDirectory(cFile(outside.path("precious").c_str()), false));
}

TEST(cFile, RemoveIfEmptyNeverRemovesAFolderWithContents)
{
    TempFolder folder;
    folder.write("full/data", "x");
    folder.write("finder/.DS_Store", "x");
    std::filesystem::create_directory(folder.path("empty"));
    EXPECT_FALSE(cFile::removeIfEmptyDirectory(cFile(folder.path("full/").c_str())));
    EXPECT_EQ(folder.read("full/data"), "x");
    // A .DS_Store file, which the macOS Finder leaves behind, does not count as contents and goes
    // with the folder.
    EXPECT_TRUE(cFile::removeIfEmptyDirectory(cFile(folder.path("finder/").c_str())));
    EXPECT_TRUE(cFile::removeIfEmptyDirectory(cFile(folder.path("empty").c_str())));
    EXPECT_FALSE(std::filesystem::exists(folder.path("empty")));
}

TEST(cFile, TrashKeepsTheFolderAndItsOrigin)
{
    TempFolder folder;
    TempFolder data;
    // The trash lies below this folder, so the test does not touch the user's own.
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    folder.write("doomed/file", "x");
    EXPECT_TRUE(cFile::removeDirectory(cFile(folder.path("doomed").c_str()), true));
    unsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(std::filesystem::exists(folder.path("doomed")));
    EXPECT_EQ(data.read("Trash/files/doomed/file"), "x");
    // The trash keeps a pair for each item: the data below "files" and a record below "info" with
    // the original path, which is needed to restore it.
    EXPECT_NE(data.read("Trash/info/doomed.trashinfo").find("Path=" + folder.path("doomed")),
              std::string::npos);
}

TEST(cFile, CreateMakesFoldersAndKeepsExistingContent)
{
    TempFolder folder;
    cFile deep(folder.path("a/b/c.txt").c_str());
    // Without leave to make parents the call fails, since a/b does not exist yet.
    EXPECT_FALSE(deep.create(false));
    EXPECT_TRUE(deep.create(true));
    EXPECT_TRUE(deep.exists());
    folder.write("a/b/c.txt", "content");
    // Creating a file that already exists succeeds without truncating it.
    EXPECT_TRUE(deep.create(true));
    EXPECT_EQ(folder.read("a/b/c.txt"), "content");
    EXPECT_TRUE(cFile(folder.path("x/y/").c_str()).createDirectories());
    // Without a closing slash the last part is taken for a file name, so p and q are made but
    // "file" is not. With the slash, as in "x/y/", the last part is a folder too.
    EXPECT_TRUE(cFile(folder.path("p/q/file").c_str()).createDirectories());
    EXPECT_TRUE(std::filesystem::is_directory(folder.path("p/q")));
}

TEST(cFile, ListFilesHonoursTheFlagsAndTheFilter)
{
    TempFolder folder;
    folder.write("a.json", "");
    folder.write("sub/b.json", "");
    folder.write("sub/c.txt", "");
    // Cuts off the common folder prefix and collects into a set, because the order in which a
    // directory is enumerated is not defined.
    auto names = [&](std::vector<cFile> const& files)
    {
        std::set<std::string> out;
        for (auto const& f : files)
            out.insert(f.getPath().getPath().text().substr(folder.path().size()));
        return out;
    };
    cFile root(folder.path().c_str());
    // The first flag descends into subfolders, the second lists folders as well, shown with a
    // closing slash. A folder that is listed is not entered unless the first flag is set.
    EXPECT_EQ(names(root.listFiles(false, false)), (std::set<std::string>{"a.json"}));
    EXPECT_EQ(names(root.listFiles(false, true)), (std::set<std::string>{"a.json", "sub/"}));
    EXPECT_EQ(names(root.listFiles(true, false)),
              (std::set<std::string>{"a.json", "sub/b.json", "sub/c.txt"}));
    auto json = [](cFile const& f) { return f.getPath().getPath().getFilename().getExtension() == "json"; };
    // The filter decides what is listed, not where to search: "sub" has no json extension, yet its
    // b.json is found.
    EXPECT_EQ(names(root.listFiles(true, false, json)), (std::set<std::string>{"a.json", "sub/b.json"}));
    // Listing a plain file gives that file alone.
    EXPECT_EQ(names(cFile(folder.path("a.json").c_str()).listFiles(false, false)),
              (std::set<std::string>{"a.json"}));
}

TEST(cFile, AnUnreadableSubfolderDoesNotEndTheListing)
{
    // Permission bits do not stop root, so the locked folder would be read and the count would
    // differ.
    if (::geteuid() == 0)
        GTEST_SKIP() << "every folder is readable for root";
    TempFolder folder;
    // Whatever the enumeration order, some readable files come after the locked folder.
    for (char const* name : {"a", "b", "c", "d", "e", "f"})
        folder.write(std::string(name) + "/file", "");
    folder.write("locked/x", "");
    std::filesystem::permissions(folder.path("locked"), std::filesystem::perms::none);
    auto files = cFile(folder.path().c_str()).listFiles(true, false);
    // Restored before the check, as the contents of a folder without permissions cannot be removed
    // afterwards.
    std::filesystem::permissions(folder.path("locked"), std::filesystem::perms::owner_all);
    // One file from each of the folders a to f; locked/x is missing without ending the walk.
    EXPECT_EQ(files.size(), 6u);
}

TEST(cFile, TemporaryFilesAreCreatedPrivatelyAndNeverReused)
{
    TempFolder folder;
    setenv("TMPDIR", folder.path().c_str(), 1);
    cFile first = cFile::createTemporaryFile("json");
    cFile second = cFile::createTempFileWithExtension("json");
    cFile third = cFile::makeTemporaryFile();
    unsetenv("TMPDIR");
    EXPECT_TRUE(first.exists());
    EXPECT_TRUE(second.exists());
    EXPECT_TRUE(third.exists());
    EXPECT_NE(first, second);
    EXPECT_EQ(text(first.getPath().getPath().getFilename().getExtension()), "json");
    // Owner read and write, nothing for group or others. The mask leaves out special bits such as
    // setuid.
    EXPECT_EQ(std::filesystem::status(first.localPath()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The file lies in a folder of its own below TMPDIR, which is closed to other users as well.
    auto folderPerms = std::filesystem::status(first.getPath().getParent().getPath().text()).permissions();
    EXPECT_EQ(folderPerms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

// Two instances of the program share the private folder: the one that ends
// first leaves the other's files, also one under a name it made and deleted
// before, and a forked child leaves its parent's.
TEST(cFile, AnEndingInstanceLeavesTheFilesOfAnother)
{
    TempFolder folder;
    setenv("TMPDIR", folder.path().c_str(), 1);
    // Made before the fork, so the child inherits whatever this process remembers about it and
    // must still not delete it.
    std::string const before = cFile::createTemporaryFile("png").localPath();
    // Two pipes fix the order. On "made" the child reports that its file has come and gone; on
    // "taken" the parent reports that its own file exists.
    int made[2], taken[2];
    ASSERT_EQ(::pipe(made), 0);
    ASSERT_EQ(::pipe(taken), 0);
    pid_t const child = ::fork();
    if (child == 0)
    {
        // The other instance: it makes a file, deletes it and ends normally
        // once this one has made its own.
        cFile::createTemporaryFile("png").deleteFile();
        char signal = 0;
        // The read blocks until the parent has made its file, possibly under the name just freed,
        // so the child's cleanup runs while that file exists.
        bool const told = ::write(made[1], "m", 1) == 1 && ::read(taken[0], &signal, 1) == 1;
        // std::exit runs the exit handlers and so the cleanup under test, which _exit would skip.
        std::exit(told ? 0 : 1);
    }
    char signal = 0;
    ASSERT_EQ(::read(made[0], &signal, 1), 1);
    std::string const mine = cFile::createTemporaryFile("png").localPath();
    ASSERT_EQ(::write(taken[1], "t", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    unsetenv("TMPDIR");
    for (int end : {made[0], made[1], taken[0], taken[1]})
        ::close(end);
    // A zero status proves that the child got through the handshake and ended normally; otherwise
    // the two checks below would say nothing about its cleanup.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(mine)) << "the file made while the other instance ran is left";
    EXPECT_TRUE(std::filesystem::exists(before)) << "the file made before the fork is left";
}

// A program that ends normally leaves neither its temporary files nor, when
// nothing else is left in it, its private temporary folder.
TEST(cFileDeathTest, TemporaryFilesGoWhenTheProgramEnds)
{
    // The fast style forks at the statement. The threadsafe style would run the test again in a
    // new process, with a different temporary folder.
    GTEST_FLAG_SET(death_test_style, "fast"); // the child uses this folder
    // The first round leaves the private folder empty at exit, the second puts a foreign file in
    // it that must survive.
    for (bool otherInstance : {false, true})
    {
        TempFolder folder;
        // The child ends with 0 if its temporary file exists and other.png exists in the second
        // round alone. std::exit does not destroy local objects, so the child leaves the test's
        // folder for the parent to inspect.
        EXPECT_EXIT(
            {
                setenv("TMPDIR", folder.path().c_str(), 1);
                cFile made = cFile::createTemporaryFile("png");
                if (otherInstance)
                    std::ofstream(std::filesystem::path(made.localPath()).parent_path() / "other.png") << "x";
                std::exit(made.exists() && std::filesystem::exists(
                                               std::filesystem::path(made.localPath()).parent_path() /
                                               "other.png") == otherInstance
                              ? 0
                              : 1);
            },
            testing::ExitedWithCode(0), "");
        std::vector<std::string> left;
        for (auto const& entry : std::filesystem::recursive_directory_iterator(folder.path()))
            left.push_back(entry.path().filename().string());
        if (otherInstance)
        {
            // The private folder and other.png remain; the program's own file is gone.
            ASSERT_EQ(left.size(), 2u);
            EXPECT_TRUE(left[0] == "other.png" || left[1] == "other.png");
        }
        else
            EXPECT_TRUE(left.empty());
    }
}
