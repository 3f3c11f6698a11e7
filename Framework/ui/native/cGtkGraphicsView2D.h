#pragma once

#include "platform/toolkit/Input.h"
#include "ui/cNativeGraphicsView2D.h"

#include <memory>

namespace zopUI
{

// The desktop peer of a 2D graphics view: a drawing area whose redraws hand
// their cairo context (points, the display's scale applied) to the view's 2D
// surface. Pointer, scroll and key input go to the peer's native producers,
// the secondary button included; a press with Control (the Super key here) on
// a view with a context menu shows the menu instead.
class cGtkGraphicsView2D : public cNativeGraphicsView2D
{
public:
    using cNativeGraphicsView2D::cNativeGraphicsView2D;

protected:
    std::unique_ptr<cNativeView> createView() override;
    // The view's own pointer input takes the menu press.
    void offerContextMenu() override {}

private:
    bool takeContextMenuPress(platform::toolkit::sPointerEvent const& event);
};

} // namespace zopUI
