#pragma once

#include "platform/toolkit/MainLoopSource.h"
#include "platform/toolkit/ObjectRef.h"

#include <functional>
#include <string>
#include <vector>

typedef struct _GtkApplication GtkApplication;

namespace platform::toolkit
{

class Window;

// The desktop application object. While it exists, the process's main loop is
// driven by GLib's (MainLoopSource), so the loop's tasks and timers run during
// run() and nested runs keep the windows alive.
class Application
{
public:
    enum Flag : unsigned
    {
        // Another instance does not take over the command line of this one.
        kNonUnique = 1,
        // Files named on the command line are opened (setOnOpen).
        kHandlesOpen = 2,
        // The whole command line goes to setOnCommandLine instead.
        kHandlesCommandLine = 4,
    };

    Application(std::string const& identifier, unsigned flags);
    ~Application();
    // Opens the desktop's display (GTK's initialisation, done once); false when
    // none can be reached.
    static bool openDisplay();
    Application(Application const&) = delete;
    Application& operator=(Application const&) = delete;

    GtkApplication* gtkApplication() const;

    // Launched without files.
    void setOnActivate(std::function<void()> handler) { mOnActivate = std::move(handler); }
    // Launched with files: their absolute paths.
    void setOnOpen(std::function<void(std::vector<std::string> const&)> handler)
    {
        mOnOpen = std::move(handler);
    }
    // The arguments (the program's name first); answers the exit status.
    void setOnCommandLine(std::function<int(std::vector<std::string> const&)> handler)
    {
        mOnCommandLine = std::move(handler);
    }

    // Runs until quit(), or until no window and no hold is left; answers the
    // exit status.
    int run(std::vector<std::string> const& arguments);
    void quit();
    // Keeps the application running without a window (paired calls).
    void hold();
    void release();
    // The window counts as one of the application's while it is shown.
    void addWindow(Window& window);

private:
    MainLoopSource mLoopSource;
    ObjectRef<GtkApplication> mApplication;
    std::function<void()> mOnActivate;
    std::function<void(std::vector<std::string> const&)> mOnOpen;
    std::function<int(std::vector<std::string> const&)> mOnCommandLine;
};

} // namespace platform::toolkit
