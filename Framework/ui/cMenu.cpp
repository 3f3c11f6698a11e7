/*
 * Connects menus and menu bars to peers from the native component factory, and keeps a bar and its
 * window naming each other. setWindow drives the window's setMenuBar, and its early return for an
 * unchanged window ends a call that comes back.
 */
#include "ui/cMenu.h"

#include "ui/cMenuItem.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cNativeMenuComponent.h"
#include "ui/cWindow.h"

namespace zopUI
{

cMenu::cMenu(zopCore::cString title) : cMenuContainer(std::move(title)) {}

void cMenu::addSeparator()
{
    addMenuComponent(std::make_shared<cMenuItem>(kMenuItemNormal));
}

std::shared_ptr<cNativeMenuComponent> cMenu::createNativeMenuComponent()
{
    return cNativeComponentFactory::get().createMenu(std::static_pointer_cast<cMenu>(shared_from_this()));
}

void cMenuBar::setWindow(cWindow* window)
{
    if (window == mWindow)
        return;
    // An expired weak pointer locks to null where shared_from_this would throw, so a bar without a
    // shared owner still stores the link and fires the event.
    auto const self = std::static_pointer_cast<cMenuBar>(weak_from_this().lock());
    auto const previous = std::dynamic_pointer_cast<cWindow>(mWindowRef.lock());
    // The link changes first, so that the windows' calls back find it made.
    mWindow = window;
    mWindowRef = window ? window->weak_from_this() : std::weak_ptr<cComponent>();
    // A previous window that already names another bar keeps that one.
    if (previous && self && previous->getMenuBar() == self)
        previous->setMenuBar(nullptr);
    if (window && self)
        window->setMenuBar(self);
    windowChanged.fire(window);
}

std::shared_ptr<cNativeMenuComponent> cMenuBar::createNativeMenuComponent()
{
    return cNativeComponentFactory::get().createMenuBar(
        std::static_pointer_cast<cMenuBar>(shared_from_this()));
}

} // namespace zopUI
