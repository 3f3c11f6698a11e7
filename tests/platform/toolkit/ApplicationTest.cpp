#include "platform/toolkit/Application.h"
#include "platform/foundation/MainLoop.h"
#include "platform/toolkit/Window.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace platform::toolkit;
using platform::foundation::MainLoop;

TEST(ApplicationTest, LaunchesActivateOrOpenAndRunsMainLoopTasksUntilQuit)
{
    ui_test::initToolkit();
    struct sCase
    {
        std::vector<std::string> arguments;
        std::string expected;
    };
    std::vector<sCase> const cases{{{"quoravex"}, "activate"},
                                   {{"quoravex", "/tmp/a b.qvx"}, "open /tmp/a b.qvx"}};
    for (sCase const& c : cases)
    {
        Application application("org.quoravex.ApplicationTest",
                                Application::kNonUnique | Application::kHandlesOpen);
        std::vector<std::string> log;
        auto quitSoon = [&]
        {
            // The main loop's tasks and timers run inside the application's run.
            MainLoop::main().post([&] { log.push_back("task"); });
            MainLoop::main().postAfter(std::chrono::milliseconds(10),
                                       [&]
                                       {
                                           log.push_back("timer");
                                           application.quit();
                                       });
        };
        application.setOnActivate(
            [&]
            {
                log.push_back("activate");
                quitSoon();
            });
        application.setOnOpen(
            [&](std::vector<std::string> const& paths)
            {
                log.push_back("open " + paths.at(0));
                quitSoon();
            });
        // Without a window, only a hold keeps the application running.
        application.hold();
        EXPECT_EQ(application.run(c.arguments), 0);
        EXPECT_EQ(log, (std::vector<std::string>{c.expected, "task", "timer"}));
    }
}

TEST(ApplicationTest, CommandLineGoesWholeToItsHandler)
{
    ui_test::initToolkit();
    Application application("org.quoravex.CommandLineTest",
                            Application::kNonUnique | Application::kHandlesCommandLine);
    std::vector<std::string> seen;
    application.setOnCommandLine(
        [&](std::vector<std::string> const& arguments)
        {
            seen = arguments;
            return 3;
        });
    EXPECT_EQ(application.run({"quoravex", "-url", "quoravex://open"}), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"quoravex", "-url", "quoravex://open"}));
}
