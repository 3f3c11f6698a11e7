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

// A command line the application received: its own, or that of another start of
// the same application, which handed it over and waits for its exit status.
struct CommandLine
{
    std::vector<std::string> mArguments; // the program's name first
    std::string mDirectory;              // where the start was made
    bool mRemote = false;                // another process's
};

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
    // Every command line; answers the exit status (of the start that made it).
    void setOnCommandLine(std::function<int(CommandLine const&)> handler)
    {
        mOnCommandLine = std::move(handler);
    }

    // Takes the application's identifier on the desktop's session bus, unless
    // the application is non-unique. True when another process holds it: run()
    // then hands the command line to that process and answers its status.
    // Without a session bus (none named, or none answering) the application
    // runs alone.
    bool runsElsewhere();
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
    std::function<int(CommandLine const&)> mOnCommandLine;
};

} // namespace platform::toolkit
