#pragma once

#include "ui/cGraphicsView.h"

#include <memory>

namespace zopGraphics
{
class cGraphics2D;
class cMacQuartzGraphics2D;
} // namespace zopGraphics

namespace zopUI
{

class cOverlayControlRenderer;

// A graphics view that draws with a 2D surface: its peer
// (cNativeGraphicsView2D) owns a surface of the view's size in points and, on
// each redraw, points it at the platform's drawing context and lets the view
// paint. The base paints the whole view black.
class cGraphicsView2D : public virtual cGraphicsView
{
public:
    cGraphicsView2D() = default;
    ~cGraphicsView2D() override = default;

    virtual void paint(zopGraphics::cGraphics2D& graphics);
    // A renderer for overlay controls on this view's surface (an empty surface
    // without a 2D peer: such a renderer must not be asked to draw).
    virtual std::shared_ptr<cOverlayControlRenderer> createOverlayControlRenderer();
    std::shared_ptr<cNativeComponent> createNativeComponent() override;

    // The peer's surface; empty without a 2D peer.
    std::shared_ptr<zopGraphics::cMacQuartzGraphics2D> getGraphics2D() const;
};

} // namespace zopUI
