/*
 * Opens a lesson file when the menu item is selected. The item is looked up once, at construction,
 * and the connection made there calls the view for as long as the handler lives.
 */
#include "app/lessons/cLessonMenuHandler.h"

#include "app/base/cMenuItemDirectory.h"
#include "app/lessons/cLessonView.h"
#include "app/state/cStateServices.h"
#include "ui/cMenuItem.h"

namespace Quoravex
{

cLessonMenuHandler::cLessonMenuHandler(std::shared_ptr<cLessonView> const& view) : mView(view)
{
    connectMenuItem(cStateServices::get().mMenuItemDirectory.lock());
}

cLessonMenuHandler::~cLessonMenuHandler() = default;

void cLessonMenuHandler::connectMenuItem(std::shared_ptr<cMenuItemDirectory> const& menus)
{
    // Without the directory or the item nothing is connected, and no later attempt is made.
    if (!menus)
        return;
    auto const item = menus->findMenuItem(kOpenLessonItem);
    if (!item)
        return;
    mItemConnection = zopCore::cScopedConnection(item, item->selected,
                                                 [this](zopUI::cMenuItem const&)
                                                 {
                                                     // Locked at each selection; once the view is gone
                                                     // the item does nothing.
                                                     if (auto const view = mView.lock())
                                                         view->openLessonFile();
                                                 });
}

} // namespace Quoravex
