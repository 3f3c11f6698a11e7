#pragma once

#include "platform/toolkit/GLView.h"
#include "ui/cNativeComponent.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace zopUI
{

class cGraphicsView3D;

// The peer of a 3D view: a GL view that shows the frames the view's renderer
// draws, straight into GTK's framebuffer where the GPU device lives on the
// toolkit's context, else read back. A repaint requests one frame; GTK's frame
// clock paces it and the frame is drawn at the widget's size times its scale. Pointer input goes to
// the view's mouse producers in its top-left coordinates: a release within a
// point of its press is a click (a double click when it follows a click within
// 0.3 s and the view takes double clicks), and drags within a point of the
// press are not reported.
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
    bool drawFrameInto(uint32_t width, uint32_t height, unsigned framebuffer);
    void forwardPointer(platform::toolkit::sPointerEvent const& event);
    // The record type of a press, drag or release at the point; 0 for a drag
    // message that is not reported.
    int32_t buttonRecordType(platform::toolkit::sPointerEvent const& event, Location const& point);
    void forwardScroll(platform::toolkit::sScrollEvent const& event);

    Location mPressLocation;
    bool mDragged = false;
    // Time stamp (ms) of the last single click; empty after a double click.
    std::optional<uint32_t> mLastClickTime;
};

// The toolkit's modifier flags as the modifier bits of the input records.
int toMouseModifiers(unsigned flags);

} // namespace zopUI
