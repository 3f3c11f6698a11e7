#include "ui/native/cNativeMenu.h"

#include "platform/toolkit/Menus.h"
#include "ui/NativeMenuRules.h"
#include "ui/cMenu.h"
#include "ui/native/cNativeMenuItem.h"

#include <gtk/gtk.h>

namespace zopUI
{

cNativeMenu::cNativeMenu(std::shared_ptr<cMenu> const& menu) : cNativeMenuContainer(menu)
{
    if (menu->displayable())
        attach();
}

cNativeMenu::~cNativeMenu()
{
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
    if (bar->displayable())
        displayableChanged(true);
}

void cNativeMenuBar::displayableChanged(bool displayable)
{
    if (!displayable || mMenu)
        return;
    mMenu = platform::toolkit::Menu::mainMenu();
    if (!mMenu)
    {
        mMenu = std::make_shared<platform::toolkit::Menu>();
        platform::toolkit::Menu::setMainMenu(mMenu);
    }
}

} // namespace zopUI
