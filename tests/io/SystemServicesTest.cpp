/*
 * Checks tool launching, the refusals of the authenticated file class, the messages of the SQL
 * classes and the lookup of standard folders. The folder lookups depend on process-wide state:
 * environment variables and the application factory. The last test therefore asks once before the
 * factory is set, then sets both, and undoes them at its end.
 */
#include "TempFolder.h"
#include "core/cApplication.h"
#include "io/ToolLauncher.h"
#include "io/cAuthenticatedFile.h"
#include "io/cSQLCommand.h"
#include "io/cSQLConnection.h"
#include "io/cSQLDataReader.h"
#include "io/cSystemLocation.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

namespace
{
} // namespace

TEST(ToolLauncher, PassesArgumentsUnchangedWithoutAShell)
{
    // echo joins its arguments with single spaces, so quotes, $HOME and backticks come back
    // literally provided nothing expands or splits them on the way.
    auto output = zopIO::launchTool("/bin/echo", {"a b", "\"quoted\" 'single'", "$HOME;`id`"});
    ASSERT_TRUE(output);
    EXPECT_EQ(output->toStdString(), "a b \"quoted\" 'single' $HOME;`id`\n");
    EXPECT_FALSE(zopIO::launchTool("/no/such/tool", {}));
    // The shell prints "partial" and then exits with 3; the nonzero status discards the text
    // already collected.
    EXPECT_FALSE(zopIO::launchTool("/bin/sh", {"-c", "echo partial; exit 3"}))
        << "a failed run has no answer";
}

TEST(cAuthenticatedFile, RunsNothingAndAnswersFalse)
{
    zopIO::cAuthenticatedFile file(zopIO::cFile("/tmp/qrx-never-created/"));
    EXPECT_FALSE(file.createDirectories("755"));
    EXPECT_FALSE(file.takeOwnership());
    EXPECT_FALSE(zopIO::cFile("/tmp/qrx-never-created/").exists());
}

TEST(SQL, StandInsThrowTheirMessages)
{
    EXPECT_EQ(messageOf([] { zopIO::cSQLConnection c; }), "cSQLConnection not implemented on this platform.");
    EXPECT_EQ(messageOf([] { zopIO::cSQLCommand c(nullptr); }),
              "cSQLCommand not implemented on this platform.");
    EXPECT_EQ(messageOf([] { zopIO::cSQLCommand c(nullptr, "proc"); }),
              "cSQLCommand not implemented on this platform.");
    EXPECT_EQ(messageOf([] { zopIO::cSQLDataReader r; }), "cSQLDataReader not implemented on this platform.");
}

TEST(cSystemLocation, FoldersEndInASlash)
{
    EXPECT_TRUE(zopIO::cSystemLocation::getLocation(0).isEmpty());
    for (int kind : {6, 16})
        EXPECT_TRUE(zopIO::cSystemLocation::getLocation(kind).isDirectoryPath()) << kind;
    setenv("QRX_RESOURCES_DIR", QRX_RESOURCES_DIR, 1);
    EXPECT_EQ(zopIO::cSystemLocation::getLocation(16).getPath().text(), std::string(QRX_RESOURCES_DIR) + "/");
    EXPECT_TRUE(zopIO::cSystemLocation::getWorkingDirectory().isDirectoryPath());
}

TEST(cSystemLocation, ApplicationFoldersFollowTheNamesAndXDG)
{
    // No factory is set yet, so there are no company and application names to build the folder
    // from, and the answer is empty.
    EXPECT_TRUE(zopIO::cSystemLocation::getLocation(10).isEmpty());
    TempFolder data;
    setenv("XDG_DATA_HOME", data.path("user").c_str(), 1);
    // The relative first entry must be skipped: kind 9 is expected below "machine", the first
    // absolute entry.
    setenv("XDG_DATA_DIRS", ("relative:" + data.path("machine") + ":/usr/share").c_str(), 1);
    zopCore::cApplication::setFactory(
        []
        {
            auto application = std::make_shared<zopCore::cApplication>();
            application->setCompanyName("Maker");
            application->setApplicationName("Viewer");
            return application;
        });
    EXPECT_EQ(zopIO::cSystemLocation::getLocation(10).getPath().text(), data.path("user/Maker/Viewer/"));
    EXPECT_EQ(zopIO::cSystemLocation::getLocation(9).getPath().text(), data.path("machine/Maker/Viewer/"));
    data.write("user/Maker/Viewer/extra.txt", "x");
    // The bare name is found because the user folder of kind 10 is among the places searched.
    EXPECT_EQ(zopIO::cFile::findResource("extra.txt").getPath().getPath().text(),
              data.path("user/Maker/Viewer/extra.txt"));
    // Without these steps, later tests in the process would still see Maker and Viewer.
    zopCore::cApplication::destroyApplication();
    zopCore::cApplication::setFactory(nullptr);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
}
