#pragma once

#include "ui/cNativeComponent.h"

#include <memory>

namespace platform::graphics2d
{
class cCanvas;
}

namespace zopGraphics
{
class cMacQuartzGraphics2D;
}

namespace zopUI
{

class cGraphicsView;
class cGraphicsView2D;

// The peer base of the graphics views.
class cNativeGraphicsView : public cNativeComponent
{
public:
    using cNativeComponent::cNativeComponent;
};

// The peer of a 2D graphics view. It owns the view's 2D surface, kept at the
// component's size in points (the platform's drawing context carries the
// display's scale), and draws by pointing the surface at the context of one
// redraw, letting the view paint and pointing it at nothing again. The base
// makes the headless view; the desktop's peer makes a drawing area.
class cNativeGraphicsView2D : public cNativeGraphicsView
{
public:
    explicit cNativeGraphicsView2D(cComponent& view);
    ~cNativeGraphicsView2D() override;

    std::shared_ptr<zopGraphics::cMacQuartzGraphics2D> const& getGraphics2D() const { return mGraphics2D; }

    // One redraw into the context; nothing once the view is gone.
    void draw(std::shared_ptr<platform::graphics2d::cCanvas> context);

protected:
    void boundsChanged(Bounds const& bounds, Bounds const& old) override;
    std::shared_ptr<cGraphicsView2D> getGraphicsView2D() const;

private:
    std::shared_ptr<zopGraphics::cMacQuartzGraphics2D> mGraphics2D;
};

} // namespace zopUI
