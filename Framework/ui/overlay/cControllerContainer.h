/*
 * Fires an event for a hit-test or popup request, with the arguments unchanged, and does no
 * further work, so the effect depends on what is connected at that moment. The way back to the
 * controller is a weak pointer that setOverlayController has to supply first.
 */
#pragma once

#include "ui/overlay/cOverlayControlContainer.h"

#include <memory>

namespace zopUI
{

class cOverlayController;

// The root of a controller's control tree: requests that climb the tree end
// here and become events that the controller listens to.
class cControllerContainer : public cOverlayControlContainer
{
public:
    cControllerContainer() = default;

    zopCore::EventBase<> mUpdateHitTestRequested;
    zopCore::EventBase<std::shared_ptr<cOverlayControlContainer>, std::shared_ptr<cOverlayControl>, int32_t>
        mShowPopupRequested;
    zopCore::EventBase<std::shared_ptr<cOverlayControl>> mHidePopupRequested;

    // Null until a controller is set and again once it has been destroyed, so callers must check
    // the result.
    std::shared_ptr<cOverlayController> getOverlayController() override { return mOverlayController.lock(); }
    void updateHitTest() override { mUpdateHitTestRequested.fire(); }
    void hidePopup(std::shared_ptr<cOverlayControl> const& popup) override
    {
        mHidePopupRequested.fire(popup);
    }
    void showPopup(std::shared_ptr<cOverlayControlContainer> const& container,
                   std::shared_ptr<cOverlayControl> const& popup, int32_t behavior) override
    {
        mShowPopupRequested.fire(container, popup, behavior);
    }
    using cOverlayControlContainer::showPopup;

    void setOverlayController(std::weak_ptr<cOverlayController> controller)
    {
        mOverlayController = std::move(controller);
    }

private:
    std::weak_ptr<cOverlayController> mOverlayController;
};

} // namespace zopUI
