#pragma once

// Helpers of the scenarios that drive the section planes: the cross-section
// view of an axis, points of a section in its view and the planes popover.
// Included after ScenarioSupport.h.

#include "app/uimanager/cUIManager.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cPlanesPopup.h"
#include "ui/cToolbarButton.h"
#include "volumeapp/cCrossSectionScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace scenario
{

inline std::shared_ptr<Quoravex::cCrossSectionView> sectionView(int axis)
{
    return Quoravex::cUIManager::getPublished()->getCrossSectionArea(axis)->getCrossSectionView();
}

// Where a point of the section plane shows in the scene's view (points from
// the top left corner): the inverse of the scene's own mapping.
inline zopMath::Vector2<float> viewPointOf(zopVolumeApp::cCrossSectionScene const& scene,
                                           zopMath::Vector2<float> const& section)
{
    zopMath::Vector2<float> const origin = scene.viewToSection({0, 0});
    zopMath::Vector2<float> const across = scene.viewToSection({1, 0}) - origin;
    zopMath::Vector2<float> const down = scene.viewToSection({0, 1}) - origin;
    zopMath::Vector2<float> const d = section - origin;
    float const det = across.x * down.y - across.y * down.x;
    return {(d.x * down.y - d.y * down.x) / det, (across.x * d.y - across.y * d.x) / det};
}

// Opens the planes popover with a click on its toolbar button; the popover is
// null when it did not show.
inline std::pair<std::shared_ptr<Quoravex::cPlanesPopup>, GtkWidget*>
openPlanesPopover(std::shared_ptr<zopUI::cToolbarPopupWindowButton> const& button)
{
    if (!button)
        return {nullptr, nullptr};
    auto const popup = std::static_pointer_cast<Quoravex::cPlanesPopup>(button->popupWindow());
    click(toolbarPeer().itemWidget(*button));
    return {popup, shownPopover(*popup)};
}

} // namespace scenario
