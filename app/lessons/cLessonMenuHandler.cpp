#include "app/lessons/cLessonMenuHandler.h"

#include "app/base/cMenuItemDirectory.h"
#include "app/lessons/cLessonView.h"
#include "platform/foundation/SystemLog.h"
#include "ui/cMenuItem.h"

namespace Quoravex
{

cLessonMenuHandler::cLessonMenuHandler(std::shared_ptr<cLessonView> const& view) : mView(view)
{
    QRXPropertyStore::addPropertyListener(QRXProperty::kMenuManager, this,
                                          [this](QRXProperty, boost::any const& value)
                                          { onMenuManager(value); });
}

cLessonMenuHandler::~cLessonMenuHandler()
{
    QRXPropertyStore::removeListeners(this);
    if (auto const item = mItem.lock())
        item->selected.disconnect(this);
}

void cLessonMenuHandler::onMenuManager(boost::any const& value)
{
    if (auto const previous = mItem.lock())
        previous->selected.disconnect(this);
    mItem.reset();
    if (value.empty())
        return;
    auto const* menus = boost::any_cast<std::shared_ptr<cMenuItemDirectory>>(&value);
    if (!menus || !*menus)
    {
        platform::foundation::writeSystemLog("Lessons: the menu manager offers no menu items by identifier");
        return;
    }
    auto const item = (*menus)->findMenuItem(kOpenLessonItem);
    if (!item)
        return;
    mItem = item;
    item->selected.connect(this,
                           [this](zopUI::cMenuItem const&)
                           {
                               if (auto const view = mView.lock())
                                   view->openLessonFile();
                           });
}

} // namespace Quoravex
