/*
 * Lets a table row that has no parent container find its root, its controller and a taker for
 * requests through its table pane, and passes new payloads on to the subclass.
 */
#include "ui/overlay/cOverlayControlTableItem.h"

#include "ui/overlay/cOverlayControlTablePane.h"

namespace zopUI
{

std::shared_ptr<cOverlayControlContainer> cOverlayControlTableItem::getRootContainer()
{
    if (auto pane = getTablePane())
        return pane->getRootContainer();
    return cOverlayControlContainer::getRootContainer();
}

bool cOverlayControlTableItem::handleRequest(std::shared_ptr<void> object, Point const& location)
{
    if (cOverlayControlContainer::handleRequest(object, location))
        return true;
    auto pane = getTablePane();
    if (!pane)
        return false;
    // The location is relative to the item: (5, 10) in an item at (0, 80) reaches the pane as (5,
    // 90).
    Rect const b = pane->getBoundsOf(std::static_pointer_cast<cOverlayControl>(shared_from_this()));
    return pane->handleRequest(std::move(object), {location.x + b.x, location.y + b.y});
}

std::shared_ptr<cOverlayController> cOverlayControlTableItem::getOverlayController()
{
    if (auto controller = cOverlayControlContainer::getOverlayController())
        return controller;
    auto pane = getTablePane();
    return pane ? pane->getOverlayController() : nullptr;
}

void cOverlayControlTableItem::setPayload(boost::any const& payload)
{
    // Stored first, so that payloadChanged overrides read the new value.
    mPayload = payload;
    payloadChanged();
    setNeedsLayout();
}

} // namespace zopUI
