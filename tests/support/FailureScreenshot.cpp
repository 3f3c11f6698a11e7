// Linked into every window test program: at a test's first failed assertion the
// whole screen of its X server is saved as <build>/screenshots/failed-<suite>.<test>.png
// (slashes as "-"), so that a failure seen only once (in CI, or under load) shows what
// was on screen.

#include <gtest/gtest.h>

#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace
{

class cFailureScreenshot : public testing::EmptyTestEventListener
{
    // The name is taken here: during a result GoogleTest holds the lock that
    // current_test_info() takes.
    void OnTestStart(testing::TestInfo const& test) override
    {
        mName = std::string(test.test_suite_name()) + "." + test.name();
        // A parameterised test's name holds slashes: one file of the folder.
        std::replace(mName.begin(), mName.end(), '/', '-');
        mTaken = false;
    }

    void OnTestPartResult(testing::TestPartResult const& result) override
    {
        if (!result.failed() || mTaken || !g_getenv("DISPLAY"))
            return;
        mTaken = true;
        std::filesystem::create_directories(QRX_SCREENSHOT_DIR);
        std::string const path = std::string(QRX_SCREENSHOT_DIR) + "/failed-" + mName + ".png";
        // ImageMagick's import reads the root window with what every window draws,
        // 32-bit ones included (xwd -root drops them).
        char const* argv[] = {"import", "-window", "root", path.c_str(), nullptr};
        gint status = 0;
        if (g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                         nullptr, nullptr, &status, nullptr) &&
            g_spawn_check_wait_status(status, nullptr))
            printf("The screen at the failure: %s\n", path.c_str());
    }

    std::string mName = "outside-a-test";
    bool mTaken = false;
};

bool const kRegistered = []
{
    testing::UnitTest::GetInstance()->listeners().Append(new cFailureScreenshot);
    return true;
}();

} // namespace
