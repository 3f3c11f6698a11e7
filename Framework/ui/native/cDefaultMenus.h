#pragma once

#include <functional>
#include <memory>

namespace platform::toolkit
{
class Menu;
}

namespace zopUI
{

// The menus the desktop application puts into its main menu itself: the
// application menu, always first (About, Check for Updates while updates are
// on, Quit), and the Window menu (Minimize, Zoom and the main window), placed
// where the main window's menu bar asks. Each is made once and never taken
// down. The desktop has no hiding of applications, so the menu offers none.
class cDefaultMenus
{
public:
    // The update check the application menu's item starts.
    explicit cDefaultMenus(std::function<void()> checkForUpdates);
    ~cDefaultMenus();
    cDefaultMenus(cDefaultMenus const&) = delete;
    cDefaultMenus& operator=(cDefaultMenus const&) = delete;

    // Gives the application a main menu when it has none and puts the
    // application menu at its start.
    void buildApplicationMenu();
    // The application menu's items, then the Window menu; nothing without a
    // main window or once the Window menu exists.
    void buildItemsAndWindowMenu();

    std::shared_ptr<platform::toolkit::Menu> const& applicationMenu() const { return mApplicationMenu; }
    std::shared_ptr<platform::toolkit::Menu> const& windowMenu() const { return mWindowMenu; }

private:
    void addApplicationMenuItems();
    void buildWindowMenu();

    std::function<void()> mCheckForUpdates;
    std::shared_ptr<platform::toolkit::Menu> mApplicationMenu;
    std::shared_ptr<platform::toolkit::Menu> mWindowMenu;
};

} // namespace zopUI
