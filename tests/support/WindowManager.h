#pragma once

// A window manager on the test's X server, as a desktop has one: the one that
// already manages the screen, else openbox started for the test (and ended
// with it). Openbox composites nothing: windows and popovers show on the
// screen as they draw themselves.

#include "UiTest.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>

extern char** environ;

namespace ui_test
{

class WindowManager
{
public:
    WindowManager()
    {
        if (windowManagerRuns())
            return;
        char const* const arguments[] = {"openbox", "--sm-disable", nullptr};
        if (posix_spawnp(&mPid, "openbox", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0)
            mPid = 0;
    }
    ~WindowManager()
    {
        if (mPid <= 0)
            return;
        kill(mPid, SIGTERM);
        waitpid(mPid, nullptr, 0);
    }
    WindowManager(WindowManager const&) = delete;
    WindowManager& operator=(WindowManager const&) = delete;

    // True once a window manager manages the screen.
    bool waitUntilRunning() const
    {
        return waitUntil([] { return windowManagerRuns(); }, std::chrono::seconds(20));
    }

private:
    pid_t mPid = 0;
};

} // namespace ui_test
