/*
 * Keeps toolkit menus in step with the model's menus and menu bar. A menu's peer puts its submenu
 * item into the toolkit menu of its parent's peer when it becomes displayable and takes it out
 * when it stops being so. The menu bar's peer shares the application's main menu and rebuilds its
 * host when the bar's or window's displayability changes, or when the bar moves to another window.
 */
#include "ui/native/cNativeMenu.h"

#include "platform/toolkit/Menus.h"
#include "ui/NativeMenuRules.h"
#include "ui/cMenu.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkMenuBarHost.h"
#include "ui/native/cGtkWindow.h"
#include "ui/native/cNativeMenuItem.h"

#include <gtk/gtk.h>

namespace zopUI
{

cNativeMenu::cNativeMenu(std::shared_ptr<cMenu> const& menu) : cNativeMenuContainer(menu)
{
    // A menu that was displayable before its peer existed is attached here, without waiting for a
    // change.
    if (menu->displayable())
        attach();
}

cNativeMenu::~cNativeMenu()
{
    // The parent's toolkit menu holds the item too, so it is taken out before this peer goes.
    if (mMenuItem && mMenuItem->menu())
        mMenuItem->menu()->removeItem(mMenuItem.get());
}

void cNativeMenu::displayableChanged(bool displayable)
{
    if (displayable)
        attach();
    else
        detach();
}

void cNativeMenu::attach()
{
    auto const menu = getMenuComponent();
    if (!menu)
        return;
    // The menu is made before the parent is looked up: a context menu may have no parent, yet
    // popUpContextMenu needs mMenu.
    if (!mMenu)
        mMenu = std::make_shared<platform::toolkit::Menu>(macTitle().toStdString());
    auto const parent = menu->parentMenu();
    platform::toolkit::Menu* const parentMenu = parent ? platformMenuOf(*parent) : nullptr;
    if (!parentMenu)
        return;
    if (!mMenuItem)
    {
        mMenuItem = platform::toolkit::MenuItem::create(macTitle().toStdString());
        mMenuItem->setSubmenu(mMenu);
    }
    size_t const index = parent->indexOfMenuComponent(menu.get());
    size_t const count = parentMenu->numberOfItems();
    auto const bar = std::dynamic_pointer_cast<cMenuBar>(parent);
    // The main menu may hold items the model does not know, so mainMenuIndex gets both the
    // toolkit's and the model's count. Under other parents the model's index is used as it is.
    bool const inMainMenu = bar && parentMenu == platform::toolkit::Menu::mainMenu().get();
    parentMenu->insertItem(mMenuItem, inMainMenu
                                          ? mainMenuIndex(index, count, parent->menuComponents().size(),
                                                          bar->windowMenuLocation())
                                          : index);
}

void cNativeMenu::detach()
{
    if (mMenuItem && mMenuItem->menu())
        mMenuItem->menu()->removeItem(mMenuItem.get());
}

void cNativeMenu::popUpContextMenu(void* nativeView, Location const& location)
{
    auto const menu = getMenuComponent();
    if (!menu || !nativeView)
        return;
    // mMenu is null until the menu first becomes displayable, so this comes before the pop-up.
    menu->setDisplayable(true);
    if (mMenu)
        mMenu->popUp(static_cast<GtkWidget*>(nativeView), location.x, location.y);
}

void cNativeMenu::titleChanged()
{
    if (mMenuItem)
        mMenuItem->setTitle(macTitle().toStdString());
}

cNativeMenuBar::cNativeMenuBar(std::shared_ptr<cMenuBar> const& bar) : cNativeMenuContainer(bar)
{
    // mMenu is set first, since showInWindow, which followWindow calls, makes no host without it.
    if (bar->displayable())
        displayableChanged(true);
    bar->windowChanged.connect(this, [this](cWindow* window) { followWindow(window); });
    followWindow(bar->window());
}

cNativeMenuBar::~cNativeMenuBar()
{
    if (auto const bar = std::dynamic_pointer_cast<cMenuBar>(getMenuComponent()))
        bar->windowChanged.disconnect(this);
    // Following no window drops the connection to the last one and the host in it.
    followWindow(nullptr);
}

void cNativeMenuBar::displayableChanged(bool displayable)
{
    if (displayable && !mMenu)
    {
        mMenu = platform::toolkit::Menu::mainMenu();
        if (!mMenu)
        {
            mMenu = std::make_shared<platform::toolkit::Menu>();
            platform::toolkit::Menu::setMainMenu(mMenu);
        }
    }
    showInWindow();
}

GtkWidget* cNativeMenuBar::windowMenuBar() const
{
    return mHost ? mHost->menuBarWidget() : nullptr;
}

void cNativeMenuBar::followWindow(cWindow* window)
{
    if (auto const previous = mWindow.lock())
        previous->displayableChanged.disconnect(this);
    mWindow.reset();
    if (window)
    {
        mWindow = window->weak_from_this();
        window->displayableChanged.connect(this, [this](bool) { showInWindow(); });
    }
    showInWindow();
}

// The window's toolkit window exists while the window is displayable.
void cNativeMenuBar::showInWindow()
{
    // The old host goes first, so the early return below leaves no menu bar shown and two hosts of
    // this peer never stand side by side.
    mHost.reset();
    auto const bar = getMenuComponent();
    auto const window = mWindow.lock();
    if (!mMenu || !bar || !bar->displayable() || !window || !window->isDisplayable())
        return;
    auto const peer = std::dynamic_pointer_cast<cGtkWindow>(window->getNativeComponent());
    if (peer && peer->getToolkitWindow())
        mHost = std::make_unique<cGtkMenuBarHost>(peer->getToolkitWindow()->gtkWindow(), mMenu);
}

} // namespace zopUI
