/*
 * Runs real Application objects and checks where a start ends up: in the activate handler, in the
 * open handler with its paths, or whole in the command-line handler. Handlers are set before run,
 * and the tests that wait for a quit take a hold first. The last two tests check how software
 * renderers are recognised by name and that windows then paint with cairo.
 */
#include "platform/toolkit/Application.h"
#include "platform/foundation/MainLoop.h"
#include "platform/toolkit/SharedGLContext.h"
#include "platform/toolkit/Window.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
    // The first argument is the program's name, so alone it means activate, and a second one
    // arrives as a path. The space in that path must survive.
    std::vector<sCase> const cases{{{"quoravex"}, "activate"},
                                   {{"quoravex", "/tmp/a b.qvx"}, "open /tmp/a b.qvx"}};
    for (sCase const& c : cases)
    {
        Application application("org.quoravex.ApplicationTest",
                                Application::kNonUnique | Application::kHandlesOpen);
        std::vector<std::string> log;
        // The task is due at once and the timer after 10 ms, which fixes the end of the log as
        // "task", "timer". Quitting from the timer makes sure that both have run before run
        // returns.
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
    CommandLine seen;
    application.setOnCommandLine(
        [&](CommandLine const& commandLine)
        {
            seen = commandLine;
            // A value other than 0 shows that run hands the handler's result back to its caller.
            return 3;
        });
    EXPECT_EQ(application.run({"quoravex", "-url", "quoravex://open"}), 3);
    EXPECT_EQ(seen.mArguments, (std::vector<std::string>{"quoravex", "-url", "quoravex://open"}));
    // The process that was started handles its own command line, so nothing was forwarded from
    // another one.
    EXPECT_FALSE(seen.mRemote);
    EXPECT_FALSE(seen.mDirectory.empty());
}

TEST(ApplicationTest, NamesSoftwareRasterizers)
{
    struct sCase
    {
        char const* renderer;
        bool software;
    };
    // Letter case does not matter, as LLVMPIPE shows. The word LLVM alone is not enough, since the
    // radeonsi name contains it too, and an empty name does not count as software.
    for (sCase const& c :
         {sCase{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, sCase{"softpipe", true},
          sCase{"Software Rasterizer", true}, sCase{"LLVMPIPE", true},
          sCase{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
          sCase{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false}, sCase{"", false}})
        EXPECT_EQ(isSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}

// On a software rasteriser (the test machine's Mesa) the windows an application
// makes paint their widgets with cairo; a renderer the user chose stays.
TEST(ApplicationTest, WindowsPaintWithCairoOnASoftwareRasterizer)
{
    ui_test::initToolkit();
    // A renderer named in the environment is the user's choice, so the function must decline. The
    // variable has to go again before the window below is realized, or it would decide that
    // window's renderer.
    setenv("GSK_RENDERER", "gl", 1);
    EXPECT_FALSE(paintWidgetsWithCairoOnSoftwareGL());
    unsetenv("GSK_RENDERER");

    Application application("org.quoravex.RendererTest", Application::kNonUnique);
    std::string renderer;
    GtkWidget* window = nullptr;
    application.setOnActivate(
        [&]
        {
            window = gtk_window_new();
            // Realizing is enough to give the window its renderer, so it is not shown. The type
            // name is copied for the check after run.
            gtk_widget_realize(window);
            renderer = G_OBJECT_TYPE_NAME(gtk_native_get_renderer(GTK_NATIVE(window)));
            application.quit();
        });
    application.hold();
    EXPECT_EQ(application.run({"quoravex"}), 0);
    ASSERT_TRUE(window);
    gtk_window_destroy(GTK_WINDOW(window));
    auto const shared = SharedGLContext::get();
    ASSERT_TRUE(shared);
    // The cairo expectation holds only where GL is drawn in software, so a machine with hardware
    // GL stops here and not at the next line.
    ASSERT_TRUE(isSoftwareRasterizer(shared->renderer())) << shared->renderer();
    EXPECT_EQ(renderer, "GskCairoRenderer");
}
