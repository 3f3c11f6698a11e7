/*
 * Draws a framed panel with clipped children and keeps it in the middle of its parent when asked.
 * Centring runs again whenever the window's own bounds, its parent or the parent's bounds change.
 * Showing and hiding go through a weakly held controller, and both do nothing once that controller
 * is gone.
 */
#include "ui/overlay/cOverlayControlWindow.h"

#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayController.h"
#include "utilities/cFutureAction.h"

namespace zopUI
{

namespace
{
constexpr float kFrameRadius = 16.0f;
}

cOverlayControlWindow::cOverlayControlWindow(std::shared_ptr<cOverlayController> controller)
    : cOverlayControlWindow(Rect{0, 0, 10, 10}, controller)
{
}

cOverlayControlWindow::cOverlayControlWindow(Rect const& bounds,
                                             std::shared_ptr<cOverlayController> const& controller)
    : cOverlayControlContainer(bounds), mOverlayController(controller)
{
}

cOverlayControlWindow::~cOverlayControlWindow()
{
    // The parent's listener captures this window's bare pointer, so it must be gone before the
    // window is. The parent may already have been destroyed, hence the weak pointer.
    if (auto parent = mWatchedParent.lock())
        parent->mBoundsChanged.disconnect(this);
}

void cOverlayControlWindow::draw(cOverlayControlRenderer& renderer)
{
    int const w = getBounds().width, h = getBounds().height;
    if (mDrawFrame)
    {
        renderer.setColor(getColor(51));
        renderer.fillRect(0, 0, w, h, kFrameRadius, false);
        renderer.setColor(getColor(52));
        renderer.drawRect(0, 0, w, h, 2, kFrameRadius, false);
    }
    // The clip takes the translation explicitly, while the frame above is drawn in local
    // coordinates. For a width of 100 the children may paint from 2 up to 97, which keeps them off
    // the border.
    Point const t = renderer.getTranslation();
    renderer.clip(t.x + 2, t.y + 2, w - 5, h - 5, kFrameRadius, false);
    cOverlayControlContainer::draw(renderer);
    renderer.endClip();
}

void cOverlayControlWindow::parentContainerChanged(std::shared_ptr<cOverlayControlContainer> const& parent,
                                                   std::shared_ptr<cOverlayControlContainer> const& oldParent)
{
    // Without this a former parent would go on moving the window each time its own bounds changed.
    if (oldParent)
        oldParent->mBoundsChanged.disconnect(this);
    mWatchedParent = parent;
    if (parent)
        parent->mBoundsChanged.connect(this,
                                       [this](Rect const&, Rect const&)
                                       {
                                           if (mCentered)
                                               center();
                                       });
    if (mCentered)
        center();
}

void cOverlayControlWindow::boundsChanged(Rect const& now, Rect const& old)
{
    // Centring sets the position and may lead back here. The target depends only on the two sizes,
    // so a second pass arrives at the same position.
    cOverlayControlContainer::boundsChanged(now, old);
    if (mCentered)
        center();
}

void cOverlayControlWindow::setCentered(bool centered)
{
    if (centered == mCentered)
        return;
    mCentered = centered;
    if (centered)
        center();
}

void cOverlayControlWindow::center()
{
    auto parent = getParentContainer();
    if (!parent)
        return;
    Rect const& p = parent->getBounds();
    // The position is relative to the parent, so the parent's own x and y play no part. Each half
    // is an integer division: a parent 101 wide and a window 50 wide give 50 - 25 = 25.
    setPosition({p.width / 2 - getBounds().width / 2, p.height / 2 - getBounds().height / 2});
}

void cOverlayControlWindow::show()
{
    auto controller = mOverlayController.lock();
    if (!controller)
        return;
    // shared_from_this needs the window to be owned by a shared pointer already, so show cannot be
    // called from a constructor.
    controller->setExclusiveControl(shared_from_this(), false);
    controller->addOverlayControl(shared_from_this());
}

void cOverlayControlWindow::showIn(std::shared_ptr<cOverlayController> controller)
{
    mOverlayController = controller;
    show();
}

void cOverlayControlWindow::hide()
{
    // The captured pointer keeps the window alive until the scheduled action has run, even if its
    // last other owner lets go in the meantime.
    auto self = std::static_pointer_cast<cOverlayControlWindow>(shared_from_this());
    zopUtilities::cFutureAction::schedule(
        [self]
        {
            auto controller = self->mOverlayController.lock();
            if (!controller)
                return;
            controller->setExclusiveControl(nullptr, false);
            controller->removeOverlayControl(self);
        });
}

} // namespace zopUI
