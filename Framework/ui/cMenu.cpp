#include "ui/cMenu.h"

#include "ui/cMenuItem.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cNativeMenuComponent.h"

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
    mWindow = window;
    windowChanged.fire(window);
}

std::shared_ptr<cNativeMenuComponent> cMenuBar::createNativeMenuComponent()
{
    return cNativeComponentFactory::get().createMenuBar(
        std::static_pointer_cast<cMenuBar>(shared_from_this()));
}

} // namespace zopUI
