#pragma once

#include "app/views/ViewTypes.h"
#include "core/cConnectionSet.h"
#include "core/cString.h"

#include <functional>
#include <memory>
#include <vector>

namespace zopUI
{
class cMenuItem;
}

namespace Quoravex
{

class cColorMenu;
class cMenuItemDirectory;
class cToolManager;
class cUIManager;

// Gives the application's menu items their behaviour: the help and
// acknowledgements pages of the resources in the lesson pane, the maker's web
// site in the desktop's browser (a failure is told in a message), the label
// switch, the background colour menu, the tools, the standard views and the
// half turn of the 3D view, clearing the user's pins, quitting, update checks,
// full screen and stereo, and keeps their check marks in step with the state they
// show. Items the menus do not have are skipped. Everything it connects is keyed
// by the handler and removed by its destructor.
class cApplicationMenuHandler
{
public:
    // Opens an address in the default web browser; answers whether it started.
    using LinkOpener = std::function<bool(zopCore::cString const&)>;
    // Tells the user something, in a message that waits for nothing.
    using Notice = std::function<void(zopCore::cString const& title, zopCore::cString const& message)>;

    // The desktop's opener of addresses (xdg-open), started from an argument vector.
    static bool openInBrowser(zopCore::cString const& address);
    // A message box over the main window.
    static void tellInWindow(zopCore::cString const& title, zopCore::cString const& message);

    explicit cApplicationMenuHandler(std::shared_ptr<cMenuItemDirectory> menus,
                                     LinkOpener opener = openInBrowser, Notice notice = tellInWindow);
    ~cApplicationMenuHandler();
    cApplicationMenuHandler(cApplicationMenuHandler const&) = delete;
    cApplicationMenuHandler& operator=(cApplicationMenuHandler const&) = delete;

    // The first dataset of the catalogue, current in its initial state; one undo step.
    static void restoreFactoryState();
    void showHelp();
    void showWebsite();
    void showAcknowledgments();
    void clearPins();

private:
    std::shared_ptr<zopUI::cMenuItem> wire(char const* identifier);
    void onSelected(char const* identifier, std::function<void()> action);
    void wireShowLabels();
    std::shared_ptr<cColorMenu> backgroundColorMenu() const;
    void wireBackgroundColor();
    void wireFullscreen();
    // Once per tool manager published.
    void wireTools();
    // Checks the item of the tool, unchecks the other tool items.
    void showTool(ToolType current);
    // Once per UI manager published.
    void wireStereo();
    // Shows the resource page in the lesson pane, or tells under the title why it cannot.
    void showResourcePage(zopCore::cString const& name, zopCore::cString const& title);

    std::shared_ptr<cMenuItemDirectory> mMenus;
    LinkOpener mOpener;
    Notice mNotice;
    bool mFullscreenWired = false;
    std::weak_ptr<cToolManager> mToolSource;
    std::weak_ptr<cUIManager> mStereoSource;
    // Last, so that the listeners go before what they use: those on the menu
    // items, the colour menu and the main window, the tool manager's and the UI
    // manager's stereo event.
    zopCore::cConnectionSet mConnections;
    zopCore::cScopedConnection mToolConnection;
    zopCore::cScopedConnection mStereoConnection;
};

} // namespace Quoravex
