#include "ui/cNativeGraphicsView2D.h"

#include "graphics/cMacQuartzGraphics2D.h"
#include "ui/cGraphicsView2D.h"

namespace zopUI
{

cNativeGraphicsView2D::cNativeGraphicsView2D(cComponent& view)
    : cNativeGraphicsView(view),
      mGraphics2D(std::make_shared<zopGraphics::cMacQuartzGraphics2D>(
          zopGraphics::cGraphics2D::Size{view.getBounds().width, view.getBounds().height}, false))
{
}

cNativeGraphicsView2D::~cNativeGraphicsView2D() = default;

std::shared_ptr<cGraphicsView2D> cNativeGraphicsView2D::getGraphicsView2D() const
{
    return std::dynamic_pointer_cast<cGraphicsView2D>(getComponent());
}

void cNativeGraphicsView2D::boundsChanged(Bounds const& bounds, Bounds const& old)
{
    cNativeGraphicsView::boundsChanged(bounds, old);
    mGraphics2D->setSize({bounds.width, bounds.height});
}

void cNativeGraphicsView2D::draw(std::shared_ptr<platform::graphics2d::cCanvas> context)
{
    mGraphics2D->setContext(std::move(context));
    if (auto const view = getGraphicsView2D())
    {
        zopGraphics::cGraphics2D::Size const size = mGraphics2D->getSize();
        mGraphics2D->beginDraw({0, 0, size.width, size.height});
        view->paint(*mGraphics2D);
        mGraphics2D->endDraw();
    }
    // The surface keeps no context between redraws.
    mGraphics2D->setContext(nullptr);
}

} // namespace zopUI
