/*
 * Turns clicks on the cross-section menu items into actions on one area, and keeps the numbers
 * check item and its stored property equal. Area and menus are held weakly, so each use locks them
 * again and does nothing once they are gone. Handing over menus drops the old item connections,
 * then binds the new items. Saving runs from the item's selected event through the file dialog to
 * an image rendered with the scene's text regions hidden.
 */
#include "app/views/cCrossSectionAreaMenuHandler.h"

#include "app/base/QRXProperty.h"
#include "app/base/cMenuItemDirectory.h"
#include "app/state/cStateServices.h"
#include "app/views/ViewImageExport.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "graphics/cTextRegion.h"
#include "imaging/cImage.h"
#include "ui/cMenuItem.h"

#include <vector>

namespace Quoravex
{
namespace
{
using Store = QRXPropertyStore;
// The title of the image file dialog: the command's text.
constexpr int kSaveImageTitle = 109;
} // namespace

cCrossSectionAreaMenuHandler::cCrossSectionAreaMenuHandler(std::shared_ptr<cCrossSectionArea> const& area)
    : mArea(area)
{
    // Without an application menu directory this binds nothing; a later setMenus can still bind.
    setMenus(cStateServices::get().mMenuItemDirectory.lock());
}

cCrossSectionAreaMenuHandler::~cCrossSectionAreaMenuHandler()
{
    // The property listener is registered in the store under this pointer, outside
    // mItemConnections. Left there, it would call into a destroyed handler.
    Store::removeListeners(this);
    unbindMenus();
}

std::shared_ptr<zopUI::cMenuItem> cCrossSectionAreaMenuHandler::findMenuItem(char const* identifier) const
{
    auto const menus = mMenus.lock();
    return menus ? menus->findMenuItem(identifier) : nullptr;
}

void cCrossSectionAreaMenuHandler::setMenus(std::shared_ptr<cMenuItemDirectory> const& menus)
{
    unbindMenus();
    mMenus = menus;
    bindMenus();
}

// Ends the item connections alone. The property listener stays, which works because it looks its
// item up through mMenus at each call and finds none when the menus are gone.
void cCrossSectionAreaMenuHandler::unbindMenus()
{
    mItemConnections.clear();
}

char const* cCrossSectionAreaMenuHandler::saveItemIdentifier(uint32_t axis)
{
    switch (axis)
    {
    case 0:
        return "Save Cross Section Image As Sagittal";
    case 1:
        return "Save Cross Section Image As Coronal";
    case 2:
        return "Save Cross Section Image As Axial";
    default:
        return "";
    }
}

void cCrossSectionAreaMenuHandler::bindMenus()
{
    if (mMenus.expired())
        return;
    auto const area = mArea.lock();
    if (!area)
        return;
    // The save item is bound just for an area showing colour volume 0, and while image export is
    // switched on. The numbers item below does not depend on either condition.
    if (Store::getBoolProperty(QRXProperty::kExportImages) &&
        area->getCrossSectionView()->getCrossSectionScene()->getColorVolumeIndex() == 0)
        if (auto const item = findMenuItem(saveItemIdentifier(area->getAxis())))
        {
            mItemConnections.connect(item, item->selected,
                                     [this](zopUI::cMenuItem const&) { saveCrossSectionImage(); });
            mItemConnections.connect(item, item->update,
                                     [this](bool& enabled, zopCore::cString&)
                                     {
                                         // When the area is gone, the enabled flag keeps the value
                                         // it came with.
                                         if (auto const owner = mArea.lock())
                                             enabled = owner->getCrossSectionView()->isOnscreen();
                                     });
        }
    followNumbersProperty();
}

void cCrossSectionAreaMenuHandler::followNumbersProperty()
{
    auto const item = findMenuItem(kShowNumbersItem);
    if (!item)
        return;
    // Menus handed again rebind: the old listeners go first.
    Store::getPropertyEvent(QRXProperty::kShowCrossSectionNumbers).disconnect(this);
    // The link runs both ways: a click writes the property, and a property change from elsewhere
    // toggles the item.
    mItemConnections.connect(item, item->checkedChanged,
                             [](bool checked)
                             { Store::setProperty(QRXProperty::kShowCrossSectionNumbers, checked); });
    Store::addPropertyListener(QRXProperty::kShowCrossSectionNumbers, this,
                               [this](QRXProperty, boost::any const&)
                               {
                                   if (auto const numbers = findMenuItem(kShowNumbersItem))
                                       numbers->setToggled(
                                           Store::getBoolProperty(QRXProperty::kShowCrossSectionNumbers));
                               });
    // The listener reports later changes, so the item takes the present value here.
    item->setToggled(Store::getBoolProperty(QRXProperty::kShowCrossSectionNumbers));
}

void cCrossSectionAreaMenuHandler::saveCrossSectionImage()
{
    zopCore::cString const path = chooseViewImageFile(kSaveImageTitle);
    if (!path.isEmpty())
        saveCrossSectionImage(path);
}

bool cCrossSectionAreaMenuHandler::saveCrossSectionImage(zopCore::cString const& path)
{
    auto const area = mArea.lock();
    if (!area)
        return false;
    auto const& view = area->getCrossSectionView();
    // The picture never carries the section numbers: hidden while it renders.
    std::vector<std::pair<std::shared_ptr<zopGraphics::cTextRegion>, bool>> shown;
    for (auto const& region : view->getCrossSectionScene()->getTextRegions())
    {
        // The earlier visibility is kept for each region, so that one already hidden stays hidden
        // after the save.
        shown.emplace_back(region, region->isVisible());
        region->setVisible(false);
    }
    auto const image = renderViewImage(*view, isPngImagePath(path));
    for (auto const& [region, visible] : shown)
        region->setVisible(visible);
    return writeViewImage(image.get(), path, *this);
}

} // namespace Quoravex
