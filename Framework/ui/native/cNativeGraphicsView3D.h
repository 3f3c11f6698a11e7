#pragma once

#include "platform/toolkit/GLView.h"
#include "ui/cNativeComponent.h"

#include <cstdint>
#include <memory>

namespace zopUI
{

class cGraphicsView3D;

// The peer of a 3D view: a GL view that shows the frames the view's renderer
// draws, straight into GTK's framebuffer where the GPU device lives on the
// toolkit's context, else read back. A repaint requests one frame; GTK's frame
// clock paces it and the frame is drawn at the widget's size times its scale.
// Pointer, scroll and key input go to the peer's native producers
// (cNativeMouseEventProducer, cNativeKeyEventProducer); a view with a context
// menu keeps the secondary button for it.
class cNativeGraphicsView3D : public cNativeComponent
{
public:
    using cNativeComponent::cNativeComponent;

    float getBackingScaleFactor() const override;
    platform::toolkit::GLView* getGLView() const;

protected:
    std::unique_ptr<cNativeView> createView() override;
    // The view's own pointer input takes the menu press.
    void offerContextMenu() override {}

private:
    std::shared_ptr<cGraphicsView3D> getGraphicsView() const;
    bool drawFrame(uint32_t width, uint32_t height, platform::toolkit::sFrame& frame);
    bool drawFrameInto(uint32_t width, uint32_t height, unsigned framebuffer);
    // Takes the secondary button's events while the view has a context menu,
    // showing the menu on the press.
    bool takeContextMenuButton(platform::toolkit::sPointerEvent const& event);
};

} // namespace zopUI
