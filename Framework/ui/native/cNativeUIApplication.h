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
}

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
class cNativeUIApplication : public zopCore::cNativeApplication, public cNativeUIApplicationBase
{
public:
    explicit cNativeUIApplication(std::string identifier = "org.quoravex.Quoravex");
    ~cNativeUIApplication() override;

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
    static std::vector<cApplicationEvent> eventsForArguments(std::vector<std::string> const& arguments);

private:
    int onCommandLine(std::vector<std::string> const& arguments);
    void onQuit();
    void mainWindowChanged(std::shared_ptr<cWindow> const& window, std::shared_ptr<cWindow> const& old);

    std::string mIdentifier;
    std::unique_ptr<platform::toolkit::Application> mApplication;
    bool mSoftwareUpdateStarted = false;
    bool mHeld = false;
    std::vector<cApplicationEvent> mStartEvents;
    std::unique_ptr<cDefaultMenus> mDefaultMenus;
    // The pending build of the default menus.
    uint64_t mMenuAction = 0;
};

} // namespace zopUI
