#include "app/popups/cApplicationPopups.h"

#include "app/popups/cClassroomPopup.h"
#include "app/popups/cDevelopPopup.h"
#include "app/popups/cHighlightColorPopup.h"
#include "app/popups/cPinOptionsPopup.h"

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

} // namespace Quoravex
