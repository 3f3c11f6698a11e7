#include "platform/toolkit/Snapshot.h"

#include <gtk/gtk.h>

#include <stdexcept>

namespace platform::toolkit
{

namespace
{
// The widget's picture as its window last drew it; null while a redraw it
// asked for is pending.
GskRenderNode* drawnNode(GtkWidget* widget, int width, int height)
{
    auto paintable = ObjectRef<GdkPaintable>::adopt(gtk_widget_paintable_new(widget));
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable.get(), snapshot, width, height);
    return gtk_snapshot_free_to_node(snapshot);
}

// Runs the main context until the widget's window has painted once more (at
// most about a second).
void awaitPaint(GtkWidget* widget)
{
    GdkFrameClock* const clock = gtk_widget_get_frame_clock(widget);
    if (!clock)
        return;
    bool painted = false;
    gulong const handler = g_signal_connect_swapped(clock, "after-paint",
                                                    G_CALLBACK(+[](bool* done) { *done = true; }), &painted);
    gtk_widget_queue_draw(widget);
    gint64 const deadline = g_get_monotonic_time() + 1000000;
    while (!painted && g_get_monotonic_time() < deadline)
        if (!g_main_context_iteration(nullptr, FALSE))
            g_usleep(1000);
    g_signal_handler_disconnect(clock, handler);
}
} // namespace

ObjectRef<GdkTexture> snapshotWidget(GtkWidget* widget)
{
    return snapshotWidget(widget, gtk_widget_get_width(widget), gtk_widget_get_height(widget));
}

ObjectRef<GdkTexture> snapshotWidget(GtkWidget* widget, int width, int height)
{
    GtkNative* native = gtk_widget_get_native(widget);
    if (!native || !gtk_widget_get_mapped(widget) || width <= 0 || height <= 0 ||
        gtk_widget_get_width(widget) <= 0 || gtk_widget_get_height(widget) <= 0)
        return {};
    // Views that draw often (GL areas) leave the picture pending between frames.
    GskRenderNode* node = drawnNode(widget, width, height);
    for (int attempt = 0; !node && attempt < 3; ++attempt)
    {
        awaitPaint(widget);
        node = drawnNode(widget, width, height);
    }
    if (!node)
        return {};
    graphene_rect_t const bounds = GRAPHENE_RECT_INIT(0, 0, float(width), float(height));
    GdkTexture* texture = gsk_renderer_render_texture(gtk_native_get_renderer(native), node, &bounds);
    gsk_render_node_unref(node);
    return ObjectRef<GdkTexture>::adopt(texture);
}

void saveTexturePng(GdkTexture* texture, std::string const& path)
{
    if (!texture || !gdk_texture_save_to_png(texture, path.c_str()))
        throw std::runtime_error("Could not write the PNG file " + path);
}

} // namespace platform::toolkit
