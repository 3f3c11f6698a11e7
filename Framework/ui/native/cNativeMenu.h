#pragma once

#include "ui/cNativeMenuComponent.h"

#include <memory>

typedef struct _GtkWidget GtkWidget;

namespace platform::toolkit
{
class Menu;
class MenuItem;
} // namespace platform::toolkit

namespace zopUI
{

class cComponent;
class cGtkMenuBarHost;
class cMenu;
class cMenuBar;
class cWindow;

// The peer of a menu: its platform menu and, under a parent, the platform
// item that carries it as a submenu. Both are made when the menu first becomes
// displayable; each time it becomes displayable again the item goes back into
// the parent's menu at the menu's current place, and it is taken out when the
// menu stops being displayable.
class cNativeMenu : public cNativeMenuContainer
{
public:
    explicit cNativeMenu(std::shared_ptr<cMenu> const& menu);
    ~cNativeMenu() override;

    void* getNativeMenuItem() const override { return mMenuItem.get(); }
    void* getNativeMenu() const override { return mMenu.get(); }
    void displayableChanged(bool displayable) override;
    // Makes the menu displayable when it is not, then pops it up.
    void popUpContextMenu(void* nativeView, Location const& location) override;

protected:
    void titleChanged() override;

private:
    void attach();
    void detach();

    std::shared_ptr<platform::toolkit::Menu> mMenu;
    std::shared_ptr<platform::toolkit::MenuItem> mMenuItem;
};

// The peer of a menu bar: the application's main menu, adopted when there is
// one and made otherwise. The bar never takes the main menu away. While the
// bar is displayable and its window is shown, the window's title bar shows the
// main menu.
class cNativeMenuBar : public cNativeMenuContainer
{
public:
    explicit cNativeMenuBar(std::shared_ptr<cMenuBar> const& bar);
    ~cNativeMenuBar() override;

    void* getNativeMenu() const override { return mMenu.get(); }
    void displayableChanged(bool displayable) override;
    // The menu bar widget in the window; null while none is shown.
    GtkWidget* windowMenuBar() const;

private:
    void followWindow(cWindow* window);
    void showInWindow();

    std::shared_ptr<platform::toolkit::Menu> mMenu;
    std::weak_ptr<cComponent> mWindow;
    std::unique_ptr<cGtkMenuBarHost> mHost;
};

} // namespace zopUI
