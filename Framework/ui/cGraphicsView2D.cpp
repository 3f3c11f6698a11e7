/*
 * Paints black by default and obtains its peer and drawing surface through the native component
 * factory.
 */
#include "ui/cGraphicsView2D.h"

#include "graphics/cMacQuartzGraphics2D.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cNativeGraphicsView2D.h"
#include "ui/overlay/cOverlayControlRenderer.h"

namespace zopUI
{

void cGraphicsView2D::paint(zopGraphics::cGraphics2D& graphics)
{
    graphics.setColor(zopGraphics::cGraphics2D::Color::kBlack);
    graphics.clear();
}

std::shared_ptr<cOverlayControlRenderer> cGraphicsView2D::createOverlayControlRenderer()
{
    return std::make_shared<cOverlayControlRenderer>(getGraphics2D());
}

std::shared_ptr<cNativeComponent> cGraphicsView2D::createNativeComponent()
{
    return cNativeComponentFactory::get().createGraphicsView2D(*this);
}

std::shared_ptr<zopGraphics::cMacQuartzGraphics2D> cGraphicsView2D::getGraphics2D() const
{
    auto const peer = std::dynamic_pointer_cast<cNativeGraphicsView2D>(getNativeComponent());
    // The cast fails for no peer as well as for a peer of another kind, so callers must be ready
    // for an empty surface in both cases.
    return peer ? peer->getGraphics2D() : nullptr;
}

} // namespace zopUI
