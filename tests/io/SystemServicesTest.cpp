#include "io/ToolLauncher.h"
#include "io/cAuthenticatedFile.h"
#include "io/cSQLCommand.h"
#include "io/cSQLConnection.h"
#include "io/cSQLDataReader.h"
#include "io/cSystemLocation.h"

#include <gtest/gtest.h>

namespace
{
template <typename Action>
std::string messageOf(Action action)
{
    try
    {
        action();
    }
    catch (zopCore::cExceptionBase const& e)
    {
        return e.getMessage().toStdString();
    }
    return "no exception";
}
} // namespace

TEST(ToolLauncher, PassesArgumentsUnchangedWithoutAShell)
{
    auto output = zopIO::launchTool("/bin/echo", {"a b", "\"quoted\" 'single'", "$HOME;`id`"});
    ASSERT_TRUE(output);
    EXPECT_EQ(output->toStdString(), "a b \"quoted\" 'single' $HOME;`id`\n");
    EXPECT_FALSE(zopIO::launchTool("/no/such/tool", {}));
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
