/*
 * Connects a cairo drawing view to its peer: redraws wrap the cairo context in a canvas for draw,
 * and input goes through forwardGtkInput with a filter that can claim a press for the context
 * menu.
 */
#include "ui/native/cGtkGraphicsView2D.h"

#include "platform/graphics2d/Canvas.h"
#include "platform/toolkit/CairoView.h"
#include "ui/cGraphicsView2D.h"
#include "ui/native/cGtkInput.h"
#include "ui/native/cGtkView.h"

#include <cmath>

namespace zopUI
{

std::unique_ptr<cNativeView> cGtkGraphicsView2D::createView()
{
    auto view = std::make_unique<platform::toolkit::CairoView>();
    std::weak_ptr<cNativeComponent> const weakSelf = weak_from_this();
    view->setDrawFunction(
        [this, weakSelf](cairo_t* context, int width, int height)
        {
            // The view may outlive the peer, so the weak pointer is tested before the captured
            // this is used.
            if (!weakSelf.expired())
                draw(std::make_shared<platform::graphics2d::cCanvas>(context, width, height));
        });
    sGtkInputOptions input;
    input.mPointerFilter = [this](platform::toolkit::sPointerEvent const& event)
    { return takeContextMenuPress(event); };
    forwardGtkInput(*view, *this, std::move(input));
    return std::make_unique<cGtkView>(std::move(view));
}

bool cGtkGraphicsView2D::takeContextMenuPress(platform::toolkit::sPointerEvent const& event)
{
    auto const view = getGraphicsView2D();
    if (!view || event.mKind != platform::toolkit::sPointerEvent::Kind::kDown ||
        !(event.mModifiers & kNativeControlFlag) || !view->getContextMenu())
        return false;
    // The y axis is flipped: at height 200, a press at (30.9, 50.7) opens the menu at (30, 149). A
    // false answer lets the press continue as a normal mouse event.
    return view->showContextMenu(
        {int(std::trunc(event.mX)), int(std::trunc(view->getBounds().height - event.mY))});
}

} // namespace zopUI
