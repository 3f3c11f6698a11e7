/*
 * Forwards a GtkDrawingArea's draw callback to a replaceable draw function; without one, nothing
 * is painted.
 */
#include "platform/toolkit/CairoView.h"

#include <gtk/gtk.h>

namespace platform::toolkit
{

CairoView::CairoView() : View(gtk_drawing_area_new())
{
    gtk_drawing_area_set_draw_func(
        GTK_DRAWING_AREA(widget()),
        [](GtkDrawingArea*, cairo_t* context, int width, int height, gpointer data)
        {
            auto* self = static_cast<CairoView*>(data);
            if (self->mDraw)
                self->mDraw(context, width, height);
        },
        this, nullptr);
}

CairoView::~CairoView()
{
    // The callback holds a raw pointer to this object, and the widget may outlive it if something
    // else still references it.
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(widget()), nullptr, nullptr, nullptr);
}

void CairoView::setDrawFunction(DrawFunction draw)
{
    mDraw = std::move(draw);
    setNeedsDisplay();
}

} // namespace platform::toolkit
