#pragma once

// Helpers of the scenarios that drive the views of the running application:
// the GTK widget of a view, its next frame, its pixels and points of the scene
// on screen. Included after RunningApplication.h.

#include "app/uimanager/cUIManager.h"
#include "app/views/cModelSceneView.h"
#include "graphics/cCamera.h"
#include "platform/toolkit/GLView.h"
#include "platform/toolkit/Snapshot.h"
#include "ui/cGraphicsView3D.h"
#include "ui/native/cNativeGraphicsView3D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace app_test
{

inline platform::toolkit::GLView* glViewOf(zopUI::cComponent& view)
{
    auto const peer = std::dynamic_pointer_cast<zopUI::cNativeGraphicsView3D>(view.getNativeComponent());
    return peer ? peer->getGLView() : nullptr;
}

inline GtkWidget* widgetOf(zopUI::cComponent& view)
{
    platform::toolkit::GLView* const gl = glViewOf(view);
    return gl ? gl->widget() : nullptr;
}

// Asks the view for a frame and waits until its window shows it.
inline bool drawNewFrame(zopUI::cComponent& view)
{
    platform::toolkit::GLView* const gl = glViewOf(view);
    if (!gl)
        return false;
    uint64_t const shown = gl->framesShown();
    view.repaint();
    return ui_test::waitUntil([&] { return gl->framesShown() > shown; }) &&
           ui_test::waitUntilDrawn(gl->widget());
}

// Waits until the view rests after a drag or the wheel, so that its frames are
// whole again, and then for a new frame: the picture a person sees once the
// movement has stopped.
inline bool drawStillFrame(zopUI::cGraphicsView3D& view)
{
    return ui_test::waitUntil([&] { return !view.isMoving(); }) && drawNewFrame(view);
}

// Lets a few turns of the main loop pass (input arriving, events handed on).
inline void settle(std::chrono::milliseconds time = std::chrono::milliseconds(200))
{
    ui_test::waitUntil([] { return false; }, time);
}

// Presses the button at the start, moves to the end in steps, lets go.
inline void drag(GtkWidget* widget, double fromX, double fromY, double toX, double toY)
{
    ui_test::XInput input;
    input.moveTo(widget, fromX, fromY);
    settle(std::chrono::milliseconds(50));
    input.button(1, true);
    constexpr int kSteps = 12;
    for (int step = 1; step <= kSteps; ++step)
    {
        input.moveTo(widget, fromX + (toX - fromX) * step / kSteps, fromY + (toY - fromY) * step / kSteps);
        settle(std::chrono::milliseconds(30));
    }
    input.button(1, false);
    settle();
}

struct sPixels
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mBytes;

    uint8_t const* at(int x, int y) const { return mBytes.data() + (size_t(y) * mWidth + x) * 4; }
};

inline sPixels pixelsOf(GtkWidget* widget)
{
    sPixels pixels;
    auto texture = platform::toolkit::snapshotWidget(widget);
    if (!texture)
        return pixels;
    pixels.mWidth = gdk_texture_get_width(texture.get());
    pixels.mHeight = gdk_texture_get_height(texture.get());
    pixels.mBytes.resize(size_t(pixels.mWidth) * pixels.mHeight * 4);
    gdk_texture_download(texture.get(), pixels.mBytes.data(), size_t(pixels.mWidth) * 4);
    return pixels;
}

// The share of pixels whose colour differs by more than the tolerance (summed
// over the three channels); 1 when the sizes differ.
inline double differingShare(sPixels const& a, sPixels const& b, int tolerance = 24)
{
    if (a.mWidth != b.mWidth || a.mHeight != b.mHeight || a.mBytes.empty())
        return 1.0;
    size_t count = 0;
    for (size_t i = 0; i + 3 < a.mBytes.size(); i += 4)
        count += std::abs(int(a.mBytes[i]) - int(b.mBytes[i])) +
                     std::abs(int(a.mBytes[i + 1]) - int(b.mBytes[i + 1])) +
                     std::abs(int(a.mBytes[i + 2]) - int(b.mBytes[i + 2])) >
                 tolerance;
    return double(count) / double(a.mBytes.size() / 4);
}

// Draws frames until the view's picture differs from the one given (work that
// workers finish shows a few frames later); false when it stays within 10 s.
inline bool drawsDifferently(zopUI::cComponent& view, sPixels const& before, double share = 0.005)
{
    GtkWidget* const widget = widgetOf(view);
    auto const limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limit)
    {
        if (!drawNewFrame(view))
            return false;
        if (differingShare(before, pixelsOf(widget)) > share)
            return true;
        settle();
    }
    return false;
}

// Where a point of the scene shows in the 3D view (view coordinates).
inline zopMath::Vector3<float> projectInView(Quoravex::cModelSceneView const& view,
                                             zopMath::Vector3<float> const& point)
{
    auto const& camera = *view.getCamera();
    return camera.projectToViewport(camera.getTransform().inverse().transformPoint(point),
                                    {view.getBounds().width, view.getBounds().height});
}

// Runs the step as the main loop runs the application's tasks: with the
// toolkit's GL context let go before and the application's after.
inline void asMainLoopTask(std::function<void()> const& step)
{
    gdk_gl_context_clear_current();
    platform::toolkit::releaseForeignGLContext();
    step();
    platform::toolkit::releaseForeignGLContext();
}

} // namespace app_test
