/*
 * Tests the application object in two roles: as a process-wide singleton made by a factory, and as
 * a plain local object that holds names, folders and the working directory. The singleton, its
 * factory, the environment and the current directory are shared by the whole process, so the tests
 * put back or clear what they set.
 */
#include "core/cApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace zopCore;

TEST(cApplicationTest, SingletonComesFromTheFactoryOnFirstUse)
{
    EXPECT_FALSE(cApplication::getApplication()); // no factory, no application
    int made = 0;
    cApplication::setFactory(
        [&]
        {
            ++made;
            return std::make_shared<cApplication>();
        });
    // Installing the factory creates nothing, and existingApplication only looks; the first
    // getApplication call makes the object.
    EXPECT_FALSE(cApplication::existingApplication());
    auto first = cApplication::getApplication();
    EXPECT_EQ(cApplication::instance(), first);
    EXPECT_EQ(cApplication::existingApplication(), first);
    EXPECT_EQ(made, 1);
    cApplication::destroyApplication();
    EXPECT_FALSE(cApplication::existingApplication());
    // Destroying the application keeps the factory, so the next request makes a second object.
    EXPECT_NE(cApplication::getApplication(), nullptr);
    EXPECT_EQ(made, 2);
    cApplication::destroyApplication();
    // Without this, the factory would keep a reference to the local counter after the test ends.
    cApplication::setFactory(nullptr);
}

TEST(cApplicationTest, NamesFoldersAndVersion)
{
    cApplication application;
    application.setCompanyName(cString("Company"));
    application.setApplicationName(cString("Product"));
    EXPECT_EQ(application.getName(), "Product");
    // Fixes the base folder, so the expected path does not depend on the user's home directory.
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    EXPECT_EQ(application.getUserApplicationFolder(), "/tmp/xdg-data/Company/Product/");
    unsetenv("XDG_DATA_HOME");

    std::string folder = application.getApplicationFolder().toStdString();
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "test_core"));
    EXPECT_FALSE(application.applicationVersion().isEmpty());
    EXPECT_EQ(application.getExitStatus(), kExitStatusOK);
    EXPECT_FALSE(application.threadException());
}

TEST(cApplicationTest, WorkingDirectory)
{
    // The directory applies to the whole process, so it is restored at the end for later tests.
    auto const saved = std::filesystem::current_path();
    auto const target = std::filesystem::temp_directory_path();
    cApplication application;
    application.setCurrentWorkingDirectoryString(cString(target.string()));
    // The temporary folder may be reached through a symbolic link, and canonical resolves it
    // before the comparison.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(target));
    application.setCurrentWorkingDirectoryString(cString("/nonexistent/folder")); // ignored
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(target));
    std::filesystem::current_path(saved);
}
