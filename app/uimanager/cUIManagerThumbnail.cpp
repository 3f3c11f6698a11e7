// The UI manager's picture of the screen for bookmarks and shared states.
#include "app/uimanager/StateThumbnail.h"
#include "app/uimanager/cTouchViewTemplate.h"
#include "app/uimanager/cUIManager.h"
#include "app/uimanager/cUIServices.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cProsectionSceneView.h"
#include "imaging/cImage.h"
#include "platform/toolkit/GLView.h"

namespace Quoravex
{

std::unique_ptr<zopImaging::cImage> cUIManager::createStateThumbnail()
{
    if (!QRXPropertyStore::getBoolProperty(QRXProperty::kThumbnails))
        return nullptr;
    auto const manager = cUIServices::get().mUIManager.lock();
    return manager ? manager->makeStateThumbnail() : nullptr;
}

std::unique_ptr<zopImaging::cImage> cUIManager::makeStateThumbnail()
{
    sThumbnailArrangement arrangement;
    TemplatePtr const current = getCurrentViewTemplate();
    if (current)
        arrangement.mKind = current->getKind();
    if (auto const touch = std::dynamic_pointer_cast<cTouchViewTemplate>(current))
        arrangement.mViewFlags = touch->getViewFlags();
    arrangement.mProsection = hasActiveProsection();
    arrangement.mExpandedArea = getAreaId(cTouchViewTemplate::getExpandedArea());

    // In the order of the template's members; the prosection view takes the
    // sagittal rectangle in the arrangements where it replaces the sections.
    std::vector<sThumbnailView> views{{"dissection", getModelSceneView()}};
    char const* const sections[] = {"axial", "coronal", "sagittal", "auxAxial", "auxCoronal", "auxSagittal"};
    for (int id = kAreaAxial; id <= kAreaAuxSagittal; ++id)
        if (auto const area = getCrossSectionAreaById(id))
            views.push_back({sections[id - kAreaAxial], area->getCrossSectionView()});
    views.push_back({"sagittal", getProsectionSceneView()});

    bool const axes = areAxesVisible();
    setAxesVisible(false);
    // Asked for from a click or a menu, where the toolkit's GL context may be current.
    std::unique_ptr<zopImaging::cImage> thumbnail;
    platform::toolkit::runOutsideToolkitGL(
        [&]
        {
            thumbnail = composeThumbnail(getThumbnailTemplateName(arrangement), views);
            return true;
        });
    setAxesVisible(axes);
    return thumbnail;
}

} // namespace Quoravex
