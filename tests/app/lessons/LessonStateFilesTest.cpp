// A lesson state file that cannot be shown: the problem is told in the
// student's words, with the system's reason for a file that cannot be read,
// and the view is left as it was.
#include "TempFolder.h"
#include "WithoutFileModeOverride.h"
#include "app/lessons/LessonAdapters.h"
#include "io/cFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace
{

std::optional<std::string> problemOfStateFile(std::string const& path)
{
    std::optional<std::string> told;
    Quoravex::cLessonStateFiles files;
    files.applyStateFile(zopIO::cFile(path.c_str()),
                         [&told](zopCore::cString const& problem) { told = problem.toStdString(); });
    return told;
}

} // namespace

TEST(LessonStateFiles, AStateThatCannotBeReadIsToldInTheStudentsWords)
{
    TempFolder folder;
    folder.write("damaged.qst", "{\"version\": ");
    folder.write("list.qst", "[1, 2]");
    folder.write("locked.qst", "{}");
    std::filesystem::create_directories(folder.path("folder.qst"));
    std::filesystem::permissions(folder.path("locked.qst"), std::filesystem::perms::none);
    std::string const damaged = "The file is damaged, or it is not a lesson state. The view is as it was.";
    struct
    {
        char const* mName;
        std::string mProblem;
    } const cases[] = {
        {"damaged.qst", damaged},
        {"list.qst", "It holds no state that this version of Quoravex can show."},
        {"locked.qst", "The file could not be read: Permission denied. The view is as it was."},
        {"folder.qst", "The file could not be read: Is a directory. The view is as it was."},
        {"missing.qst", "There is no such file."},
    };
    cWithoutFileModeOverride const asStudent;
    for (auto const& c : cases)
        EXPECT_EQ(problemOfStateFile(folder.path(c.mName)), c.mProblem) << c.mName;
}
