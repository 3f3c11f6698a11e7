#include "app/popups/cApplicationPopups.h"

#include "app/bookmarks/cFavoritesPopup.h"
#include "app/popups/cClassroomPopup.h"
#include "app/popups/cDevelopPopup.h"
#include "app/popups/cHighlightColorPopup.h"
#include "app/popups/cPinOptionsPopup.h"
#include "app/sharing/cClassroomManager.h"
#include "app/shell/QRXProperty.h"
#include "app/views/cPlanesPopup.h"

namespace Quoravex
{

namespace
{
template <class Popup>
std::shared_ptr<zopUI::cPopupWindow> makeInitialized()
{
    auto popup = std::make_shared<Popup>();
    popup->initialize();
    return popup;
}
} // namespace

std::shared_ptr<zopUI::cPopupWindow> cApplicationPopups::makePopup(Kind kind)
{
    switch (kind)
    {
    case Kind::kPlanes:
        return cPlanesPopup::create();
    case Kind::kBookmarks:
        return cFavoritesPopup::create();
    case Kind::kHighlightColor:
        return cHighlightColorPopup::create();
    case Kind::kPinOptions:
        return cPinOptionsPopup::create();
    case Kind::kClassroom:
        return makeInitialized<cClassroomPopup>();
    case Kind::kDevelop:
        return makeInitialized<cDevelopPopup>();
    default:
        return nullptr;
    }
}

bool cApplicationPopups::hasClassroomServers() const
{
    auto const classrooms =
        QRXPropertyStore::getProperty<std::shared_ptr<cClassroomManager>>(QRXProperty::kClassroomManager);
    return classrooms && !classrooms->getServers().empty();
}

} // namespace Quoravex
