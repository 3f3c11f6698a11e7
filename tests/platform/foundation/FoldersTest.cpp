/*
 * Checks how folders are found from the environment and how programs are started. The folder tests
 * change variables of the whole process, so each sets them again before it ends.
 */
#include "platform/foundation/Folders.h"
#include "platform/foundation/Spawn.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform::foundation;

TEST(FoldersTest, ExecutableAndResourceFolders)
{
    // Ties the test to the name of its own executable, so renaming the target means changing this
    // text.
    EXPECT_EQ(executablePath().substr(executablePath().rfind('/') + 1), "test_platform_foundation");
    EXPECT_EQ(executableFolder().back(), '/');
    // The variable takes precedence over the folder beside the executable, and the result gets a
    // closing slash.
    setenv("QRX_RESOURCES_DIR", QRX_RESOURCES_DIR, 1);
    EXPECT_EQ(resourcesFolder(), std::string(QRX_RESOURCES_DIR) + "/");
    unsetenv("QRX_RESOURCES_DIR"); // the build tree has no installed share folder
    EXPECT_EQ(resourcesFolder(), executableFolder() + "resources/");
    setenv("QRX_RESOURCES_DIR", QRX_RESOURCES_DIR, 1);
}

TEST(FoldersTest, UserApplicationFolderFollowsXDG)
{
    // Copied into strings because setenv may invalidate what getenv returned.
    std::string savedData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/tmp/data", 1);
    EXPECT_EQ(userApplicationFolder("Company", "Product"), "/tmp/data/Company/Product/");
    setenv("XDG_DATA_HOME", "relative", 1); // not absolute: ignored as XDG says
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(userApplicationFolder("Company", "Product"), "/home/someone/.local/share/Company/Product/");
    setenv("HOME", savedHome.c_str(), 1);
    if (savedData.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", savedData.c_str(), 1);
}

TEST(SpawnTest, SystemSpawnerStartsProgramsWithoutShell)
{
    EXPECT_TRUE(spawner()->spawn({"true"}, false));
    // A shell would split this at the semicolon and succeed through true. Taken as one program
    // name, it doesn't exist.
    EXPECT_FALSE(spawner()->spawn({"/nonexistent/program; true"}, false));
    EXPECT_FALSE(spawner()->spawn({}, false));
}
