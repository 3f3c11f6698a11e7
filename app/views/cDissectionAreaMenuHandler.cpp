/*
 * Connects one menu item to a picture of the 3D view. Selecting the item asks for a path and,
 * unless that comes back empty, renders the view and writes the file, while the item's update
 * event sets its enabled flag. The area is held weakly, so each use locks it anew and the binding
 * does not keep it alive.
 */
#include "app/views/cDissectionAreaMenuHandler.h"

#include "app/base/cMenuItemDirectory.h"
#include "app/state/cStateServices.h"
#include "app/views/ViewImageExport.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cModelSceneView.h"
#include "imaging/cImage.h"
#include "ui/cMenuItem.h"

namespace Quoravex
{
namespace
{
// The title of the image file dialog: the command's text.
constexpr int kSaveImageTitle = 108;
} // namespace

cDissectionAreaMenuHandler::cDissectionAreaMenuHandler(std::shared_ptr<cDissectionArea> const& area)
    : mArea(area)
{
    setMenus(cStateServices::get().mMenuItemDirectory.lock());
}

cDissectionAreaMenuHandler::~cDissectionAreaMenuHandler() = default;

void cDissectionAreaMenuHandler::setMenus(std::shared_ptr<cMenuItemDirectory> const& menus)
{
    // The listeners on the former item go first, so a repeated call leaves one pair of them, and
    // null menus or a missing item leave none.
    mItemConnections.clear();
    auto const item = menus ? menus->findMenuItem(kSaveItem) : nullptr;
    if (!item)
        return;
    mItemConnections.emplace_back(item, item->selected,
                                  [this](zopUI::cMenuItem const&) { saveDissectionImage(); });
    mItemConnections.emplace_back(item, item->update,
                                  [this](bool& enabled, zopCore::cString&)
                                  {
                                      // Once the area is gone, the flag keeps the value it came in
                                      // with.
                                      if (auto const area = mArea.lock())
                                          enabled = area->getModelSceneView()->isOnscreen();
                                  });
}

void cDissectionAreaMenuHandler::saveDissectionImage()
{
    zopCore::cString const path = chooseViewImageFile(kSaveImageTitle);
    if (!path.isEmpty())
        saveDissectionImage(path);
}

bool cDissectionAreaMenuHandler::saveDissectionImage(zopCore::cString const& path)
{
    auto const area = mArea.lock();
    if (!area)
        return false;
    auto const image = renderViewImage(*area->getModelSceneView(), isPngImagePath(path));
    return writeViewImage(image.get(), path, *this);
}

} // namespace Quoravex
