#pragma once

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

// Gives the application's menu items their behaviour: help pages, the label
// switch, the background colour menu, clearing the user's pins, quitting, update
// checks and full screen, and
// keeps their check marks in step with the state they show. Items whose target
// the application does not have are left disabled. Everything it connects is
// keyed by the handler and removed by its destructor.
class cApplicationMenuHandler
{
public:
    // Opens an address in the default web browser; answers whether it started.
    using LinkOpener = std::function<bool(zopCore::cString const&)>;

    // The desktop's default handler for the address's scheme, started without a shell.
    static bool openInBrowser(zopCore::cString const& address);

    explicit cApplicationMenuHandler(std::shared_ptr<cMenuItemDirectory> menus,
                                     LinkOpener opener = openInBrowser);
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

    std::shared_ptr<cMenuItemDirectory> mMenus;
    LinkOpener mOpener;
    std::vector<std::weak_ptr<zopUI::cMenuItem>> mWired;
    bool mFullscreenWired = false;
};

} // namespace Quoravex
