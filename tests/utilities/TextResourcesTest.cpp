/*
 * Checks that text resources are found by name and group under the folder that QRX_RESOURCES_DIR
 * names, and that a plain file path is read only on request. The fixture builds that folder before
 * the test and removes it afterwards.
 */
#include "utilities/TextResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace zopUtilities;
namespace fs = std::filesystem;

namespace
{

// A resource folder of its own, named by QRX_RESOURCES_DIR for the test.
class TextResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char const* saved = std::getenv("QRX_RESOURCES_DIR");
        // Copied at once, because the setenv below may invalidate the pointer that getenv gave.
        mSaved = saved ? saved : "";
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        mFolder = fs::temp_directory_path() / ("qrx-resources-" + std::to_string(::getpid()));
        fs::create_directories(mFolder / "zopGraphics");
        // The file starts with a UTF-8 byte order mark, which the loaded text must not contain.
        std::ofstream(mFolder / "zopGraphics" / "shader.txt", std::ios::binary) << "\xEF\xBB\xBFvoid main();";
        std::ofstream(mFolder / "plain.txt") << "plain";
        // Opening and closing the stream is enough to create a file of zero bytes.
        std::ofstream(mFolder / "empty.txt");
        setenv("QRX_RESOURCES_DIR", mFolder.c_str(), 1);
    }
    void TearDown() override
    {
        setenv("QRX_RESOURCES_DIR", mSaved.c_str(), 1);
        fs::remove_all(mFolder);
    }

    fs::path mFolder;
    std::string mSaved;
};

} // namespace

TEST_F(TextResourcesTest, LoadsResourcesByGroupAndFallsBackToFiles)
{
    zopCore::cString encoding;
    EXPECT_EQ(loadTextResource("shader.txt", "zopGraphics", false, &encoding), "void main();");
    EXPECT_EQ(encoding, "UTF-8");
    EXPECT_EQ(readResourceText("plain.txt"), "plain");

    // Missing or empty: the empty text, nothing thrown.
    EXPECT_TRUE(loadTextResource("missing.txt", "zopGraphics").isEmpty());
    EXPECT_TRUE(readResourceText("empty.txt").isEmpty());
    // A name that climbs out of the resource folder gives the empty text too.
    EXPECT_TRUE(readResourceText("../escape.txt").isEmpty());

    // Only with the flag is a file path read.
    zopCore::cString path((mFolder / "plain.txt").string());
    EXPECT_TRUE(loadTextResource(path, {}, false).isEmpty());
    EXPECT_EQ(loadTextResource(path, {}, true), "plain");
    EXPECT_TRUE(loadTextResource("/no/such/file", {}, true).isEmpty());
}
