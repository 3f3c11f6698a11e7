#pragma once

#include "platform/toolkit/View.h"

#include <functional>

typedef struct _cairo cairo_t;

namespace platform::toolkit
{

// The surface of a 2D view: each redraw hands a cairo context for the view's
// area (top-left origin, points; the scale already applied) to the draw function.
class CairoView : public View
{
public:
    using DrawFunction = std::function<void(cairo_t* context, int width, int height)>;

    CairoView();
    ~CairoView() override;

    void setDrawFunction(DrawFunction draw);

private:
    DrawFunction mDraw;
};

} // namespace platform::toolkit
