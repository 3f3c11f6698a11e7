#pragma once

#include "ui/cNativeComponent.h"

#include <memory>

typedef struct _cairo cairo_t;

namespace zopGraphics
{
class cMacQuartzGraphics2D;
}

namespace zopUI
{

class cImageViewer;

// The peer of an image viewer: a drawing area that, on each redraw, lets the
// viewer paint its picture onto a 2D surface of the view's size in device
// pixels and shows the result.
class cNativeImageViewer : public cNativeComponent
{
public:
    explicit cNativeImageViewer(cComponent& viewer);
    ~cNativeImageViewer() override;

protected:
    std::unique_ptr<cNativeView> createView() override;

private:
    void draw(cairo_t* context, int width, int height, int scale);

    std::weak_ptr<cImageViewer> mViewer;
    std::unique_ptr<zopGraphics::cMacQuartzGraphics2D> mSurface;
};

} // namespace zopUI
