/*
 * Creates the popup that belongs to a kind and tells whether classroom servers are known. Managers
 * are reached through weak pointers locked for each call, so one that has gone leads to a null
 * popup or to false, and callers of makePopup must be ready for null.
 */
#include "app/popups/cApplicationPopups.h"

#include "app/bookmarkviews/cFavoritesPopup.h"
#include "app/panels/cAnatomyView.h"
#include "app/popups/cClassroomPopup.h"
#include "app/popups/cDevelopPopup.h"
#include "app/popups/cHighlightColorPopup.h"
#include "app/popups/cPinOptionsPopup.h"
#include "app/sharing/cClassroomManager.h"
#include "app/state/cStateServices.h"
#include "app/uimanager/cUIManager.h"
#include "app/uimanager/cUIServices.h"
#include "app/views/cPlanesPopup.h"
#include "ui/cBorderLayoutManager.h"

namespace Quoravex
{

namespace
{
// Popup needs a default constructor and must convert to cPopupWindow. initialize runs only after
// the shared pointer owns the object.
template <class Popup>
std::shared_ptr<zopUI::cPopupWindow> makeInitialized()
{
    auto popup = std::make_shared<Popup>();
    popup->initialize();
    return popup;
}

// A plain popup around the UI manager's anatomy view, as large as the view's
// smallest size (the toolbar sets its insets).
std::shared_ptr<zopUI::cPopupWindow> makeAnatomyPopup()
{
    auto const manager = cUIServices::get().mUIManager.lock();
    auto const view = manager ? manager->getAnatomyView() : nullptr;
    // Tested before the window is made, so no empty popup results.
    if (!view)
        return nullptr;
    auto popup = zopUI::cPopupWindow::make(true, false, true);
    auto layout = std::make_shared<zopUI::cBorderLayoutManager>(0);
    popup->setLayoutManager(layout);
    // This is the manager's own view, not a copy, so each anatomy popup is given the view the
    // manager holds at that time.
    layout->addComponent(view, zopUI::kBorderCenter);
    return popup;
}
} // namespace

std::shared_ptr<zopUI::cPopupWindow> cApplicationPopups::makePopup(Kind kind)
{
    switch (kind)
    {
    case Kind::kAnatomy:
        return makeAnatomyPopup();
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
    // A kind without a case gives null, just as an anatomy popup without a view does.
    default:
        return nullptr;
    }
}

bool cApplicationPopups::hasClassroomServers() const
{
    auto const classrooms = cStateServices::get().mClassroomManager.lock();
    return classrooms && !classrooms->getServers().empty();
}

} // namespace Quoravex
