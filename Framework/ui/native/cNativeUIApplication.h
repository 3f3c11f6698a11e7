#pragma once

#include "core/cNativeApplication.h"
#include "ui/cApplicationEvent.h"
#include "ui/cNativeUIApplicationBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::toolkit
{
class Application;
struct CommandLine;
} // namespace platform::toolkit

namespace zopUI
{

class cDefaultMenus;
class cMenuBar;
class cWindow;

// The desktop application: the GTK application object under the run sequence.
// Its command line becomes application events for the UI application (open a
// link, open a file, then launched), which queues them while the
// initialization thread runs; the UI application's quit ends the loop.
//
// The main menu starts with the application menu once the loop runs; the
// application's items and the Window menu follow the first main window.
//
// Links and files are taken only after "--" on the command line (the desktop
// entry passes them so), and only as values: nothing there is read as an
// option.
//
// On the desktop's session bus the application is unique under its identifier:
// a later start hands its command line to the running process and ends with
// status 0; there its link ("-url") and files become open events, as the
// desktop's own opens do.
class cNativeUIApplication : public zopCore::cNativeApplication, public cNativeUIApplicationBase
{
public:
    explicit cNativeUIApplication(std::string identifier = "org.quoravex.Quoravex");
    ~cNativeUIApplication() override;

    // True when another process of the application runs on the session bus:
    // the command line has then been handed to it.
    bool isMultipleInstance() const override;
    zopCore::ExitStatus initialize() override;
    zopCore::ExitStatus run() override;
    // The launched event is being dispatched: the update service would start
    // here; on this system updates come through the system's packages.
    void applicationDidFinishLaunching() override;
    // Tells the user where updates come from.
    void checkForUpdates() override;
    void activateApp() override;
    // Builds the application menu's items and the Window menu once: on the
    // main thread after the event being handled, from another thread at once
    // on the main thread, waiting for it.
    void initializeDefaultMenus();
    cDefaultMenus const& defaultMenus() const { return *mDefaultMenus; }

    bool isSoftwareUpdateStarted() const { return mSoftwareUpdateStarted; }
    platform::toolkit::Application* getToolkitApplication() const { return mApplication.get(); }

    // The events of a command line (program name first): ("-url", link) for
    // each value after "--" that names a URI scheme, the absolute path for
    // every other value there.
    static std::vector<cApplicationEvent> eventsForArguments(std::vector<std::string> const& arguments,
                                                             std::string const& directory = {});
    // The events of another start's command line, made in the directory given:
    // its link after "-url", the links (values naming a URI scheme) and files it
    // names (values that follow no option, or bookmark archives), then those of
    // eventsForArguments.
    static std::vector<cApplicationEvent> eventsForHandedArguments(std::vector<std::string> const& arguments,
                                                                   std::string const& directory);

private:
    int onCommandLine(platform::toolkit::CommandLine const& commandLine);
    void makeApplication() const;
    std::vector<std::string> programArguments() const;
    void onQuit();
    void mainWindowChanged(std::shared_ptr<cWindow> const& window, std::shared_ptr<cWindow> const& old);

    std::string mIdentifier;
    // Made by the check for another process (a question that needs it), else
    // by initialize.
    mutable std::unique_ptr<platform::toolkit::Application> mApplication;
    bool mSoftwareUpdateStarted = false;
    bool mHeld = false;
    std::vector<cApplicationEvent> mStartEvents;
    std::unique_ptr<cDefaultMenus> mDefaultMenus;
    // The pending build of the default menus.
    uint64_t mMenuAction = 0;
};

} // namespace zopUI
