#pragma once

#include "ui/overlay/cOverlayControlContainer.h"

#include <memory>

namespace zopUI
{

class cOverlayController;

// A rounded framed panel shown on its own as its controller's exclusive
// control, optionally kept in the middle of its parent. Hiding takes effect
// one turn of the main loop later.
class cOverlayControlWindow : public cOverlayControlContainer
{
public:
    explicit cOverlayControlWindow(std::shared_ptr<cOverlayController> controller);
    cOverlayControlWindow(Rect const& bounds, std::shared_ptr<cOverlayController> const& controller);
    ~cOverlayControlWindow() override;

    void draw(cOverlayControlRenderer& renderer) override;
    void parentContainerChanged(std::shared_ptr<cOverlayControlContainer> const& parent,
                                std::shared_ptr<cOverlayControlContainer> const& oldParent) override;
    void boundsChanged(Rect const& now, Rect const& old) override;
    virtual void show();
    virtual void showIn(std::shared_ptr<cOverlayController> controller);
    virtual void hide();

    bool getDrawFrame() const { return mDrawFrame; }
    void setDrawFrame(bool draw) { mDrawFrame = draw; }
    bool isCentered() const { return mCentered; }
    void setCentered(bool centered);
    void center();

private:
    // Weak: the controller holds the window while it is shown.
    std::weak_ptr<cOverlayController> mOverlayController;
    bool mDrawFrame = true;
    bool mCentered = false;
    std::weak_ptr<cOverlayControlContainer> mWatchedParent;
};

} // namespace zopUI
