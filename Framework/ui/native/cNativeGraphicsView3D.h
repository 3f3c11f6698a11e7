#pragma once

#include "platform/toolkit/GLView.h"
#include "ui/cNativeComponent.h"

#include <memory>

namespace zopUI
{

class cGraphicsView3D;

// The peer of a 3D view: a GL view that shows the frames the view's renderer
// draws. A repaint requests one frame; GTK's frame clock paces it and the
// frame is drawn at the widget's size times its scale. Pointer input goes to
// the view's mouse producers in its top-left coordinates.
class cNativeGraphicsView3D : public cNativeComponent
{
public:
    using cNativeComponent::cNativeComponent;

    float getBackingScaleFactor() const override;
    platform::toolkit::GLView* getGLView() const;

protected:
    std::unique_ptr<cNativeView> createView() override;

private:
    std::shared_ptr<cGraphicsView3D> getGraphicsView() const;
    bool drawFrame(uint32_t width, uint32_t height, platform::toolkit::sFrame& frame);
    void forwardPointer(platform::toolkit::sPointerEvent const& event);
    void forwardScroll(platform::toolkit::sScrollEvent const& event);
};

// The toolkit's modifier flags as the modifier bits of the input records.
int toMouseModifiers(unsigned flags);

} // namespace zopUI
