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
cDissectionAreaMenuHandler::cDissectionAreaMenuHandler(std::shared_ptr<cDissectionArea> const& area)
    : mArea(area)
{
    setMenus(cStateServices::get().mMenuItemDirectory.lock());
}

cDissectionAreaMenuHandler::~cDissectionAreaMenuHandler()
{
    if (auto const item = mItem.lock())
    {
        item->selected.disconnect(this);
        item->update.disconnect(this);
    }
}

void cDissectionAreaMenuHandler::setMenus(std::shared_ptr<cMenuItemDirectory> const& menus)
{
    if (auto const previous = mItem.lock())
    {
        previous->selected.disconnect(this);
        previous->update.disconnect(this);
    }
    auto const item = menus ? menus->findMenuItem(kSaveItem) : nullptr;
    mItem = item;
    if (!item)
        return;
    item->selected.connect(this, [this](zopUI::cMenuItem const&) { saveDissectionImage(); });
    item->update.connect(this,
                         [this](bool& enabled, zopCore::cString&)
                         {
                             if (auto const area = mArea.lock())
                                 enabled = area->getModelSceneView()->isOnscreen();
                         });
}

void cDissectionAreaMenuHandler::saveDissectionImage()
{
    zopCore::cString const path = chooseViewImageFile();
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
