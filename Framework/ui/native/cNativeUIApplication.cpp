#include "ui/native/cNativeUIApplication.h"

#include "core/cApplication.h"
#include "core/cSystem.h"
#include "core/cThreadBoundary.h"
#include "platform/foundation/SystemLog.h"
#include "platform/toolkit/Application.h"
#include "ui/cMenu.h"
#include "ui/cOptionPane.h"
#include "ui/cUIApplication.h"
#include "ui/cWindow.h"
#include "ui/native/GtkApplicationIcon.h"
#include "ui/native/GtkImages.h"
#include "ui/native/GtkOverlayThemeColors.h"
#include "ui/native/cDefaultMenus.h"
#include "ui/native/cGtkPasteboard.h"
#include "utilities/cFutureAction.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

namespace zopUI
{
namespace
{
cUIApplication* uiApplication()
{
    return dynamic_cast<cUIApplication*>(zopCore::cApplication::existingApplication().get());
}

// A scheme: a letter, then letters, digits, "+", "-" or ".", then ":". One
// letter is taken for a drive, not a scheme.
bool hasScheme(std::string const& value)
{
    auto const colon = value.find(':');
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(value[0])))
        return false;
    for (size_t i = 1; i < colon; ++i)
    {
        char const c = value[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// The absolute path of a command line's value, made in the directory given (the
// process's own when none is).
std::string pathIn(std::string const& directory, std::string const& value)
{
    std::filesystem::path const path(value);
    if (directory.empty() || path.is_absolute())
        return std::filesystem::absolute(path).string();
    return (std::filesystem::path(directory) / path).string();
}
} // namespace

cNativeUIApplication::cNativeUIApplication(std::string identifier)
    : mIdentifier(std::move(identifier)),
      mDefaultMenus(std::make_unique<cDefaultMenus>([this] { checkForUpdates(); }))
{
    zopCore::cApplication::getApplication();
    showApplicationIconOnWindows();
    if (auto* const application = uiApplication())
    {
        application->willQuit.connect(this, [this] { onQuit(); });
        application->mainWindowChanged.connect(
            this, [this](std::shared_ptr<cWindow> const& window, std::shared_ptr<cWindow> const& old)
            { mainWindowChanged(window, old); });
    }
}

cNativeUIApplication::~cNativeUIApplication()
{
    zopUtilities::cFutureAction::cancel(mMenuAction);
    auto* const application = uiApplication();
    if (!application)
        return;
    application->willQuit.disconnect(this);
    application->mainWindowChanged.disconnect(this);
    if (auto const main = application->getMainWindow())
        main->menuBarChanged.disconnect(this);
}

// The old main window's menu bar leaves the main menu; the new window's menu
// bar, now and whenever it is replaced, brings the default menus.
void cNativeUIApplication::mainWindowChanged(std::shared_ptr<cWindow> const& window,
                                             std::shared_ptr<cWindow> const& old)
{
    if (old)
    {
        old->menuBarChanged.disconnect(this);
        if (auto const bar = old->getMenuBar())
            bar->setDisplayable(false);
    }
    if (!window)
        return;
    window->menuBarChanged.connect(
        this,
        [this](std::shared_ptr<cMenuBar> const&, std::shared_ptr<cMenuBar> const& previous)
        {
            if (previous)
                previous->setDisplayable(false);
            initializeDefaultMenus();
        });
    initializeDefaultMenus();
}

void cNativeUIApplication::initializeDefaultMenus()
{
    if (mDefaultMenus->windowMenu())
        return;
    if (!zopCore::cSystem::isMainThread())
    {
        zopCore::cThreadBoundary::callAndWait([this] { mDefaultMenus->buildItemsAndWindowMenu(); });
        return;
    }
    zopUtilities::cFutureAction::cancel(mMenuAction);
    mMenuAction =
        zopUtilities::cFutureAction::schedule(0, [this] { mDefaultMenus->buildItemsAndWindowMenu(); });
}

void cNativeUIApplication::makeApplication() const
{
    if (!mApplication)
        mApplication = std::make_unique<platform::toolkit::Application>(
            mIdentifier, platform::toolkit::Application::kHandlesCommandLine);
}

std::vector<std::string> cNativeUIApplication::programArguments() const
{
    std::vector<std::string> arguments;
    if (auto const application = zopCore::cApplication::getApplication())
        for (auto const& argument : application->getArguments())
            arguments.push_back(argument.toStdString());
    if (arguments.empty())
        arguments.emplace_back("quoravex");
    return arguments;
}

bool cNativeUIApplication::isMultipleInstance() const
{
    // Without a display the toolkit cannot start the application; initialize
    // then says so.
    if (!platform::toolkit::Application::openDisplay())
        return false;
    makeApplication();
    if (!mApplication->runsElsewhere())
        return false;
    mApplication->run(programArguments());
    return true;
}

zopCore::ExitStatus cNativeUIApplication::initialize()
{
    // Without a display nothing can be shown, and the web engine and the views
    // would fail on the missing display: the start ends here, saying why.
    if (!platform::toolkit::Application::openDisplay())
    {
        platform::foundation::writeSystemLog(
            "The display cannot be opened (DISPLAY or WAYLAND_DISPLAY names none that answers): the "
            "application needs a desktop to show its windows.");
        return zopCore::kExitStatusFailure;
    }
    makeApplication();
    mApplication->setOnCommandLine([this](platform::toolkit::CommandLine const& commandLine)
                                   { return onCommandLine(commandLine); });
    installGtkOverlayThemeColors();
    cClipboard::setPasteboard(std::make_shared<cGtkPasteboard>());
    useDesktopSymbols();
    return zopCore::cNativeApplication::initialize();
}

zopCore::ExitStatus cNativeUIApplication::run()
{
    auto const application = zopCore::cApplication::getApplication();
    std::vector<std::string> const arguments = programArguments();
    // GTK's own option parsing drops the "--" separator, so the values are
    // taken from the program's arguments as given.
    mStartEvents = eventsForArguments(arguments);
    // The name the desktop shows for the program where no window title says more
    // (a message box's title bar); GLib takes it once a process.
    [[maybe_unused]] static bool const named =
        application && (g_set_application_name(application->getName().getUTF8()), true);
    mDefaultMenus->buildApplicationMenu();
    mApplication->run(arguments);
    if (mHeld)
        mApplication->release();
    mHeld = false;
    return application ? application->getExitStatus() : zopCore::kExitStatusFailure;
}

// The application stays up without a window while it starts; the events of
// the command line go to the UI application, the launched event last unless
// the initialization thread will post it when it ends. Another start's command
// line brings its own events, and the main window to the front.
int cNativeUIApplication::onCommandLine(platform::toolkit::CommandLine const& commandLine)
{
    if (commandLine.mRemote)
    {
        if (auto* const application = uiApplication())
            for (auto const& event : eventsForHandedArguments(commandLine.mArguments, commandLine.mDirectory))
                application->postApplicationEvent(event);
        activateApp();
        return 0;
    }
    if (!mHeld)
    {
        mApplication->hold();
        mHeld = true;
    }
    auto* const application = uiApplication();
    if (!application)
        return 0;
    for (auto const& event : std::exchange(mStartEvents, {}))
        application->postApplicationEvent(event);
    if (!application->getInitializationThread())
        application->postApplicationEvent(cApplicationEvent(kApplicationLaunched));
    return 0;
}

void cNativeUIApplication::onQuit()
{
    if (!mApplication)
        return;
    if (mHeld)
        mApplication->release();
    mHeld = false;
    mApplication->quit();
}

std::vector<cApplicationEvent>
cNativeUIApplication::eventsForArguments(std::vector<std::string> const& arguments,
                                         std::string const& directory)
{
    std::vector<cApplicationEvent> events;
    auto value = std::find(arguments.begin(), arguments.end(), std::string("--"));
    if (value == arguments.end())
        return events;
    for (++value; value != arguments.end(); ++value)
    {
        if (value->empty())
            continue;
        if (hasScheme(*value))
            events.emplace_back(kApplicationOpenURL,
                                std::vector<zopCore::cString>{"-url", zopCore::cString(value->c_str())});
        else
            events.emplace_back(kApplicationOpenFile, zopCore::cString(pathIn(directory, *value).c_str()));
    }
    return events;
}

std::vector<cApplicationEvent>
cNativeUIApplication::eventsForHandedArguments(std::vector<std::string> const& arguments,
                                               std::string const& directory)
{
    std::vector<cApplicationEvent> events;
    auto const separator = std::find(arguments.begin(), arguments.end(), std::string("--"));
    for (auto argument = arguments.begin(); argument != separator; ++argument)
    {
        if (argument == arguments.begin() || argument->empty())
            continue;
        if (zopCore::cString(argument->c_str()).equalsIgnoreCase(zopCore::cString("-url")))
        {
            // The link is every argument after "-url", joined.
            std::string link;
            for (auto part = argument + 1; part != arguments.end(); ++part)
                link += *part;
            events.emplace_back(kApplicationOpenURL,
                                std::vector<zopCore::cString>{"-url", zopCore::cString(link.c_str())});
            return events;
        }
        bool const archive = zopCore::cString(argument->c_str()).endsWithIgnoreCase(zopCore::cString(".qbm"));
        bool const afterOption = (argument - 1)->starts_with('-');
        if (argument->front() == '-' || (!archive && afterOption))
            continue;
        // The toolkit drops a "--" of the handed command line: a value that names
        // a URI scheme is taken as a link, as it is after "--".
        if (hasScheme(*argument))
            events.emplace_back(kApplicationOpenURL,
                                std::vector<zopCore::cString>{"-url", zopCore::cString(argument->c_str())});
        else
            events.emplace_back(kApplicationOpenFile, zopCore::cString(pathIn(directory, *argument).c_str()));
    }
    auto separated = eventsForArguments(arguments, directory);
    events.insert(events.end(), separated.begin(), separated.end());
    return events;
}

void cNativeUIApplication::applicationDidFinishLaunching()
{
    mSoftwareUpdateStarted = true;
}

void cNativeUIApplication::checkForUpdates()
{
    auto* const application = uiApplication();
    if (!application || !application->isSoftwareUpdateEnabled())
        return;
    cOptionPane::showOptionPane(application->getMainWindow(), "Software Update",
                                "Updates of this application come through the system's packages. Use the "
                                "system's software updater to install them.",
                                kMessageInformation, 4);
}

void cNativeUIApplication::activateApp()
{
    auto* const application = uiApplication();
    if (auto const window = application ? application->getMainWindow() : nullptr)
        window->toFront();
}

} // namespace zopUI
